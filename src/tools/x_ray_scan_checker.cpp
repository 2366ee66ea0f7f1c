/*
 * Each update sweeps a box from the scan centre along the line from the camera, then turns the
 * hits into a progress change. Update decides between filling and emptying and picks the tracked
 * collider, while AddProgress clamps the value, refreshes the image and fires completion. Both
 * share _progress and _hitCollider.
 */
#include "src/tools/x_ray_scan_checker.h"

#include <algorithm>
#include <vector>

#include "engine/math/float_math.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"

namespace {

// Progress above 0.9999 counts as full.
constexpr float kFullSlack = 1e-4f;

}  // namespace

void XRayScanChecker::Update() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!world || !boxCastCenter || !_cameraTrans) {
        return;
    }
    const engine::Vector3 center = boxCastCenter->Position();
    const engine::Vector3 direction = center - _cameraTrans->Position();
    const engine::Vector3 half{boxCastHalfWidth, boxCastHalfWidth, boxCastHalfWidth};
    const std::vector<engine::RaycastHit> hits =
        world->BoxCast(center, half, engine::Quaternion::Identity(), direction, castDis, castLayerMask);
    if (hits.empty()) {
        // Progress lies within 0 to 1, so -1 always empties it. The tracked collider is kept, and
        // hitting it again starts filling from zero.
        AddProgress(-1);
        return;
    }
    // The tracked collider may be anywhere in the hit list, so another object in the sweep does
    // not interrupt the scan.
    const bool tracked =
        _hitCollider && std::any_of(hits.begin(), hits.end(), [&](const engine::RaycastHit& hit) {
            return hit.collider.Get() == _hitCollider.Get();
        });
    if (tracked) {
        AddProgress(engine::Time::DeltaTime() * kFillPerSecond);
        return;
    }
    // The progress is emptied before the new collider is stored, so nothing gained on the old one
    // carries over; filling starts on the next update that hits the new one.
    AddProgress(-1);
    _hitCollider = hits.front().collider;
}

void XRayScanChecker::AddProgress(float value) {
    _progress = engine::Clamp(_progress + value, 0.0f, 1.0f);
    // Frame times summed in float fall a hair short of 1 after exactly two seconds.
    if (_progress > 1.0f - kFullSlack) {
        _progress = 1.0f;
    }
    if (progressImg) {
        progressImg->SetFillAmount(_progress);
    }
    if (_progress < 1.0f || !_hitCollider) {
        return;
    }
    // Destruction waits for the end of the frame, so the collider outlives both handlers.
    engine::Collider& scanned = *_hitCollider;
    // Disabled before the handlers run, so they already see the collider switched off.
    scanned.SetEnabled(false);
    onScanComplete.Invoke();
    onScanCompleteWithCollider.Invoke(scanned);
}
