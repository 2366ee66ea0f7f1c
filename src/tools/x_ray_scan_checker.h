#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "src/core/delegate_list.h"

// Told the collider whose scan completed.
using ScanCompleteEvent = VellFramework::DelegateList<void(engine::Collider&)>;

// Scans what a viewer looks at: while a box swept from the scan centre away from the viewer keeps
// hitting the same collider, the progress fills (full after 2 seconds); any frame without it empties the
// progress and tracks that frame's first hit instead. A completed collider is disabled and announced.
class XRayScanChecker : public engine::Behaviour {
public:
    static constexpr float kFillPerSecond = 0.5f;

    engine::Ref<engine::Collider> _hitCollider;
    engine::Ref<engine::Transform> _cameraTrans;
    float _progress = 0;
    engine::Ref<engine::Image> progressImg;
    engine::Ref<engine::Transform> boxCastCenter;
    float boxCastHalfWidth = 0;
    float castDis = 100;
    std::uint32_t castLayerMask = engine::PhysicsWorld::kAllLayers;
    ScanCompleteEvent onScanCompleteWithCollider;
    VellFramework::DelegateList<void()> onScanComplete;

protected:
    void Update() override;

private:
    void AddProgress(float value);
};
