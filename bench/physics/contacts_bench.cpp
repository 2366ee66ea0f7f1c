#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "bench/support/paired_run.h"
#include "engine/app/app.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider_frame.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/virtual_time_source.h"

namespace {

constexpr float kStep = 0.02f;
// Props stand in three lanes, one row every two units, so every track is equally crowded around the
// runner; only the number of props far away grows.
constexpr int kLanes = 3;
constexpr float kLaneWidth = 1.5f;
constexpr float kRowSpacing = 2.0f;
// The runner covers the same stretch on every track (4 units per second), then starts over.
constexpr float kRunnerSpeed = 4.0f;
constexpr float kStretch = 60.0f;

// Counts contacts so that the work cannot be skipped.
class ContactCounter : public engine::Behaviour {
public:
    int contacts = 0;

protected:
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
};

engine::AppSettings BenchSettings(const std::filesystem::path& data) {
    engine::AppSettings settings;
    settings.platform.dataFolder = data;
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    return settings;
}

// A track of static trigger props and a runner: a kinematic body with a trigger box in the middle lane.
class Track {
public:
    explicit Track(int props)
        : data_(std::filesystem::temp_directory_path() /
                ("room-runner-bench-physics-" + std::to_string(::getpid()))),
          app_(BenchSettings(data_), std::make_unique<engine::VirtualTimeSource>()),
          scope_(world_),
          stretch_(std::min(kStretch, static_cast<float>(props / kLanes) * kRowSpacing)) {
        engine::Scene& scene = app_.GetScene();
        engine::SceneObject& track = scene.CreateObject("Track");
        track.AddComponent<engine::ColliderFrame>();  // as the game's sliding track carries its props
        track_ = &track.GetTransform();
        for (int i = 0; i < props; ++i) {
            engine::SceneObject& prop = scene.CreateObject("Prop", &track.GetTransform());
            prop.GetTransform().SetPosition({(static_cast<float>(i % kLanes) - 1.0f) * kLaneWidth, 0.5f,
                                             static_cast<float>(i / kLanes) * kRowSpacing});
            auto& box = prop.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            box.size = {1.0f, 1.0f, 0.4f};
        }
        engine::SceneObject& runner = scene.CreateObject("Runner");
        runner.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& shape = runner.AddComponent<engine::BoxCollider>();
        shape.isTrigger = true;
        shape.size = {0.6f, 1.8f, 0.6f};
        counter_ = &runner.AddComponent<ContactCounter>();
        runner_ = &runner.GetTransform();

        // A second body resting on a prop of the first row, switched on and off by ToggleBody.
        toggled_ = &scene.CreateObject("Toggled");
        toggled_->GetTransform().SetPosition({kLaneWidth, 0.5f, 0.0f});
        toggled_->AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& toggledShape = toggled_->AddComponent<engine::BoxCollider>();
        toggledShape.isTrigger = true;
        toggledShape.size = {0.5f, 0.5f, 0.5f};
        toggledCounter_ = &toggled_->AddComponent<ContactCounter>();

        app_.StepFrame();
        world_.Step(kStep);  // every prop is filed once
    }
    ~Track() {
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    void MoveRunner() {
        z_ += kRunnerSpeed * kStep;
        if (z_ > stretch_) {
            z_ = 0.0f;
        }
        runner_->SetPosition({0.2f, 0.9f, z_});
    }
    // Slides the whole track a little towards the runner standing still, as the game moves its level,
    // so that every prop moves every step; it starts over once the stretch has gone by.
    void SlideTrack() {
        slid_ += kRunnerSpeed * kStep;
        if (slid_ > stretch_) {
            slid_ = 0.0f;
        }
        track_->SetPosition({0.0f, 0.0f, -slid_});
    }
    // Deactivates the second body, or activates it again: it leaves or joins the world with its collider.
    void ToggleBody() { toggled_->SetActive(!toggled_->ActiveSelf()); }
    engine::Scene& Scene() { return app_.GetScene(); }
    engine::PhysicsWorld& World() { return world_; }
    int Contacts() const { return counter_->contacts; }
    int ToggledContacts() const { return toggledCounter_->contacts; }

private:
    std::filesystem::path data_;
    engine::App app_;
    engine::PhysicsWorld world_;
    engine::PhysicsWorld::Scope scope_;
    float stretch_;
    float z_ = 0.0f;
    float slid_ = 0.0f;
    engine::Transform* track_ = nullptr;
    engine::Transform* runner_ = nullptr;
    engine::SceneObject* toggled_ = nullptr;
    const ContactCounter* counter_ = nullptr;
    const ContactCounter* toggledCounter_ = nullptr;
};

void Report(benchmark::State& state, const Track& track) {
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(track.Contacts()), benchmark::Counter::kAvgIterations);
}

// The physics step alone: the runner moves a little, then the world steps.
void StepAmongProps(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        track.MoveRunner();
        track.World().Step(kStep);
    }
    Report(state, track);
}

// The physics step on a sliding track: the track moves under a runner that stays put, so every prop is
// carried along between two steps.
void StepOnSlidingTrack(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        track.SlideTrack();
        track.World().Step(kStep);
    }
    Report(state, track);
}

// The physics step in frames where a body joins or leaves the world: the moving runner, and a second
// body switched off and on again in turns.
void StepTogglingABody(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        track.ToggleBody();
        track.MoveRunner();
        track.World().Step(kStep);
    }
    Report(state, track);
    // Half a contact a step: the body touches its prop anew each time it comes back.
    state.counters["toggled_contacts_per_step"] =
        benchmark::Counter(static_cast<double>(track.ToggledContacts()), benchmark::Counter::kAvgIterations);
}

// The whole fixed step as the frame runs it: the behaviours' fixed-step callbacks (colliders are not
// behaviours, so the props add none), then the physics step.
void FixedStepAmongProps(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        track.MoveRunner();
        track.Scene().RunFixedUpdate();
        track.World().Step(kStep);
    }
    Report(state, track);
}

BENCHMARK(StepAmongProps)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(StepOnSlidingTrack)->Arg(100)->Arg(1000);
BENCHMARK(StepTogglingABody)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(FixedStepAmongProps)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(
        argc, argv,
        {{"10000 props / 100 props", "StepAmongProps/10000", "StepAmongProps/100", Ratio::Goal::AtMost, 4.0},
         {"10000 props / 100 props, one body toggled a step", "StepTogglingABody/10000",
          "StepTogglingABody/100", Ratio::Goal::AtMost, 2.0},
         {"1000 props / 100 props, the track sliding", "StepOnSlidingTrack/1000", "StepOnSlidingTrack/100",
          Ratio::Goal::AtMost, 2.0}});
}
