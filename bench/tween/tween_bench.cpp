#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>
#include <vector>

#include "bench/support/paired_run.h"
#include "engine/math/vector3.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace {

constexpr int kTweens = 10000;
// The peer counts time in whole milliseconds (at most 65535 per tween), so both sides use 16 ms frames.
constexpr std::int32_t kFrameMilliseconds = 16;
constexpr float kFrameSeconds = kFrameMilliseconds / 1000.0f;
constexpr std::int32_t kDurationMilliseconds = 60000;

engine::Vector3 From(int i) {
    return {static_cast<float>(i % 100), 0.5f * static_cast<float>(i % 7), -2.0f};
}
engine::Vector3 To(int i) {
    return {static_cast<float>(i % 13) - 6.0f, 4.0f, static_cast<float>(i % 50)};
}

// Position tweens on transforms, advanced by the manager one frame at a time.
void EnginePositionTweens(benchmark::State& state) {
    engine::Scene scene;
    engine::TweenManager manager;
    const engine::TweenManager::Scope scope(manager);
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& target = scene.CreateObject("Target").GetTransform();
        target.SetPosition(From(i));
        // Endless, so that no run of the benchmark reaches the end of the tweens.
        engine::tween::MoveTo(target, To(i), kDurationMilliseconds / 1000.0f).SetLoops(-1);
    }
    manager.Advance(kFrameSeconds, kFrameSeconds);  // start values are captured in the first advance
    for (auto _ : state) {
        manager.Advance(kFrameSeconds, kFrameSeconds);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// The same values and ease in the peer, its results stored as the transforms store theirs.
void PeerPositionTweens(benchmark::State& state) {
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        const engine::Vector3 from = From(i);
        const engine::Vector3 to = To(i);
        tweens.push_back(tweeny::from(from.x, from.y, from.z)
                             .to(to.x, to.y, to.z)
                             .during(kDurationMilliseconds)
                             .via(tweeny::easing::quadraticOut));
    }
    std::vector<engine::Vector3> positions(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            const auto& values = tweens[i].step(kFrameMilliseconds);
            positions[i] = {values[0], values[1], values[2]};
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// The floor: a plain loop doing the same work for the same transforms: advance each tween's clock by the
// frame, wrap it as an endless loop does, ease the fraction (OutQuad, written out), blend the two
// positions and write the result into the transform.
void PlainLoopPositionTweens(benchmark::State& state) {
    struct Plain {
        engine::Transform* target;
        engine::Vector3 from;
        engine::Vector3 to;
        float elapsed;
    };
    constexpr float kDuration = kDurationMilliseconds / 1000.0f;
    engine::Scene scene;
    std::vector<Plain> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& target = scene.CreateObject("Target").GetTransform();
        target.SetPosition(From(i));
        tweens.push_back({&target, From(i), To(i), 0.0f});
    }
    for (auto _ : state) {
        for (Plain& tween : tweens) {
            tween.elapsed += kFrameSeconds;
            if (tween.elapsed >= kDuration) {
                tween.elapsed -= kDuration;
            }
            const float t = tween.elapsed / kDuration;
            const float eased = t * (2.0f - t);
            tween.target->SetPosition(engine::Vector3::LerpUnclamped(tween.from, tween.to, eased));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}

BENCHMARK(EnginePositionTweens)->UseRealTime();
BENCHMARK(PeerPositionTweens)->UseRealTime();
BENCHMARK(PlainLoopPositionTweens)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(
        argc, argv,
        {{"ours / plain loop, 10000 position tweens, one frame", "EnginePositionTweens/real_time",
          "PlainLoopPositionTweens/real_time", Ratio::Goal::AtMost, 4.0},
         {"ours / tweeny, 10000 position tweens, one frame", "EnginePositionTweens/real_time",
          "PeerPositionTweens/real_time", Ratio::Goal::AtMost, 2.0}});
}
