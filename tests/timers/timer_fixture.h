#pragma once

#include <functional>

#include "engine/scene/behaviour.h"
#include "src/core/mono_singleton.h"
#include "src/plain_pools/class_object_pool_manager.h"
#include "src/timers/timer_manager.h"
#include "tests/support/app_fixture.h"

namespace timer_tests {

// A component to own timers.
class Owner : public engine::Behaviour {};

// A fresh timer manager and a fresh plain-object pool for every test, also when all tests share one
// process.
class TimerFixture : public test_support::AppFixture {
protected:
    void SetUp() override {
        VellFramework::MonoSingletonRegistry::ResetAll();
        ClassObjectPoolManager::VInstance()->Dispose();
    }

    VellFramework::TimerManager& Manager() { return *VellFramework::TimerManager::VInstance(); }

    Owner& MakeOwner() { return Scene().CreateObject("Owner").AddComponent<Owner>(); }

    // Steps frames until `done` holds; returns how many it took, or -1 after `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int frames = 1; frames <= limit; ++frames) {
            StepFrames(1);
            if (done()) {
                return frames;
            }
        }
        return -1;
    }
};

}  // namespace timer_tests
