#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/app_fixture.h"

namespace physics_test {

// Writes every contact it hears of as "<tag> trigger <other>" or "<tag> collision <other>", keeps the
// collision records, and can run extra code on each.
class ContactRecorder : public engine::Behaviour {
public:
    ContactRecorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    std::function<void(engine::Collider&)> onTrigger;
    std::vector<engine::Collision> collisions;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        log_.push_back(tag_ + " trigger " + other.Object().Name());
        if (onTrigger) {
            onTrigger(other);
        }
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        log_.push_back(tag_ + " collision " + collision.collider->Object().Name());
        collisions.push_back(collision);
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

// A headless app: its fixed steps step its physics world.
class PhysicsFixture : public test_support::AppFixture {
protected:
    engine::SceneObject& Object(const std::string& name, engine::Vector3 position,
                                engine::Transform* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    engine::BoxCollider& AddBox(engine::SceneObject& object, engine::Vector3 size, bool trigger) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }

    engine::Rigidbody& AddBody(engine::SceneObject& object, bool kinematic) {
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.isKinematic = kinematic;
        return body;
    }

    ContactRecorder& Record(engine::SceneObject& object, const std::string& tag) {
        return object.AddComponent<ContactRecorder>(log, tag);
    }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Steps until at least one more physics step has run (the first frame of a run has none).
    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            const float fixedTime = Clock().FixedTime();
            while (Clock().FixedTime() == fixedTime) {
                StepFrames(1);
            }
        }
    }

    engine::PhysicsWorld& world = App().GetPhysics();
    std::vector<std::string> log;
};

}  // namespace physics_test
