#include "src/gameplay/ground_move.h"

#include "engine/physics/collider_frame.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "src/level/level_manager.h"

void GroundMove::Awake() {
    moveSpeed = 4.0f;
    // The props ride on the track: filed in its space, they cost the physics step nothing as it slides.
    if (!GetComponent<engine::ColliderFrame>()) {
        Object().AddComponent<engine::ColliderFrame>();
    }
}

void GroundMove::Update() {
    const auto* levelManager = VellFramework::LevelManager::VInstance();
    if (!levelManager || !levelManager->Playing()) {
        return;
    }
    engine::Transform& transform = GetTransform();
    transform.Translate(-transform.Forward() * engine::Time::DeltaTime() * moveSpeed, engine::Space::Self);
}
