#include "src/gameplay/follow.h"

void Follow::Update() {
    if (!connectedBody) {
        return;
    }
    connectedBodyRoa = connectedBody->Rotation();
    connectedBodyPos = connectedBody->Position() + engine::Vector3{0, yOffset, 0};
    engine::Transform& transform = GetTransform();
    // A per-frame factor, not per second: the lag is counted in frames.
    transform.SetPosition(
        engine::Vector3::Lerp(transform.Position(), connectedBodyPos, 1.0f / (height + 1.0f)));
    transform.SetRotation(connectedBodyRoa);
}
