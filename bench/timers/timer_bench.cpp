#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/paired_run.h"
#include "engine/app/app.h"
#include "engine/time/virtual_time_source.h"
#include "src/timers/timer_manager.h"

namespace {

// Every allocation of the program, so that a pass can be shown to allocate nothing once warm.
std::size_t allocations = 0;

constexpr int kTimers = 10000;
constexpr float kNeverDue = 1e9f;
constexpr float kFrame = 1.0f / 60.0f;

// The floor: the least a pass over countdowns can do.
struct Countdown {
    float remaining;
    std::function<void()> onDue;
};

void CountdownFloor(benchmark::State& state) {
    int fired = 0;
    std::vector<Countdown> countdowns;
    countdowns.reserve(kTimers);
    for (int i = 0; i < kTimers; ++i) {
        countdowns.push_back({kNeverDue, [&fired] { ++fired; }});
    }
    for (auto _ : state) {
        for (Countdown& countdown : countdowns) {
            countdown.remaining -= kFrame;
            if (countdown.remaining <= 0) {
                countdown.onDue();
            }
        }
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

BENCHMARK(CountdownFloor);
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
         {"timer manager, owned timers / floor", "OwnedTimerManagerPass", "CountdownFloor",
          Ratio::Goal::AtMost, 2.0}});
}
