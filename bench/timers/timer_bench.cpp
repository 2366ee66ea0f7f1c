#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/paired_run.h"
#include "engine/app/app.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/time/virtual_time_source.h"
#include "src/timers/timer_manager.h"

namespace {

// Every allocation of the program, so that a pass can be shown to allocate nothing once warm.
std::size_t allocations = 0;

constexpr int kTimers = 10000;
constexpr float kNeverDue = 1e9f;
constexpr float kFrame = 1.0f / 60.0f;

// The floor: what any pass over repeatable, owned countdowns has to do for each of them, in the plainest
// fast form. Per timer and pass: the owner check (a weak handle, as the manager's), then the due check; a
// due timer runs its callback and does its repeat bookkeeping (count the completion, start the next run
// or end). What every pass reads (fire time, owner) is kept apart from what only a due timer needs, so
// the floor is as cache-friendly as a pass can be. The passes measured find none due, as most passes
// over the game's timers do.
struct Countdowns {
    std::vector<float> fireAt;                           // infinity once done
    std::vector<engine::Ref<engine::Component>> owners;  // empty for timers without owner
    std::vector<float> durations;
    std::vector<int> loops;  // -1: without end
    std::vector<int> completions;
    std::vector<std::function<void()>> onDue;
};

template <bool Owned>
void PassOverCountdowns(Countdowns& countdowns, float now) {
    constexpr float kDone = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0, count = countdowns.fireAt.size(); i < count; ++i) {
        float& fireAt = countdowns.fireAt[i];
        if (Owned && fireAt != kDone && !countdowns.owners[i]) {
            fireAt = kDone;
            continue;
        }
        if (now < fireAt) {
            continue;
        }
        countdowns.onDue[i]();
        const int loops = countdowns.loops[i];
        fireAt = loops == -1 || ++countdowns.completions[i] < loops ? now + countdowns.durations[i] : kDone;
    }
}

template <bool Owned>
void CountdownFloor(benchmark::State& state) {
    engine::Scene scene;
    engine::Component* owner = Owned ? &scene.CreateObject("Owner").GetTransform() : nullptr;
    int fired = 0;
    Countdowns countdowns;
    for (int i = 0; i < kTimers; ++i) {
        countdowns.fireAt.push_back(kNeverDue);
        countdowns.owners.emplace_back(owner);
        countdowns.durations.push_back(kNeverDue);
        countdowns.loops.push_back(1);
        countdowns.completions.push_back(0);
        countdowns.onDue.emplace_back([&fired] { ++fired; });
    }
    float now = 0;
    for (auto _ : state) {
        now += kFrame;
        PassOverCountdowns<Owned>(countdowns, now);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(fired);
}

engine::AppSettings BenchSettings(const std::filesystem::path& data) {
    engine::AppSettings settings;
    settings.platform.dataFolder = data;
    return settings;
}

// 10,000 running timers, none due; owned ones (the usual form in the game) all share one owner.
void RunPasses(benchmark::State& state, bool owned) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("room-runner-bench-timers-" + std::to_string(::getpid()));
    {
        // The framework runs this function more than once; each run starts a new world.
        VellFramework::MonoSingletonRegistry::ResetAll();
        engine::App app(BenchSettings(data), std::make_unique<engine::VirtualTimeSource>());
        VellFramework::TimerManager* manager = VellFramework::TimerManager::VInstance();
        engine::Component* owner = owned ? &app.GetScene().CreateObject("Owner").GetTransform() : nullptr;
        int fired = 0;
        for (int i = 0; i < kTimers; ++i) {
            manager->RegisterTimer(
                kNeverDue, [&fired] { ++fired; }, owner);
        }
        app.StepFrame();  // the timers join and the manager's per-frame work is warm
        manager->Tick();

        const std::size_t before = allocations;
        for (auto _ : state) {
            manager->Tick();
            benchmark::ClobberMemory();
        }
        state.counters["allocs_per_pass"] =
            static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
        benchmark::DoNotOptimize(fired);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

void TimerManagerPass(benchmark::State& state) {
    RunPasses(state, false);
}

void OwnedTimerManagerPass(benchmark::State& state) {
    RunPasses(state, true);
}

BENCHMARK(CountdownFloor<false>)->Name("CountdownFloor");
BENCHMARK(CountdownFloor<true>)->Name("OwnedCountdownFloor");
BENCHMARK(TimerManagerPass);
BENCHMARK(OwnedTimerManagerPass);

}  // namespace

// Kept out of line, all three: g++ warns when it sees malloc and free meet across an inlined new and
// delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(
        argc, argv,
        {{"timer manager / floor", "TimerManagerPass", "CountdownFloor", Ratio::Goal::AtMost, 2.0},
         {"timer manager, owned timers / floor with owner check", "OwnedTimerManagerPass",
          "OwnedCountdownFloor", Ratio::Goal::AtMost, 2.0}});
}
