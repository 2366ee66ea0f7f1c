/*
 * Steps a particle effect by hand with Simulate and compares its live particles with what burst,
 * rate, lifetime and duration add up to. The three tests take the same small setup from AddEffect
 * and change only the fields they are about. Two of them start the effect with Play, the third by
 * switching its object off and on.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "engine/scene/scene_object.h"
#include "tests/support/app_fixture.h"

namespace gl_test {
namespace {

class ParticleEffectTest : public test_support::AppFixture {
protected:
    engine::ParticleEffect& AddEffect() {
        // With automatic start off and no steady emission, a test decides when the effect starts,
        // and the burst of five is the only source of particles unless the test sets a rate.
        auto& effect = Scene().CreateObject("Blast").AddComponent<engine::ParticleEffect>();
        effect.playOnEnable = false;
        effect.emissionRate = 0;
        effect.burstCount = 5;
        effect.startLifetime = 0.5f;
        effect.duration = 1.0f;
        return effect;
    }
};

TEST_F(ParticleEffectTest, BurstLivesItsLifetimeAndTheEffectEnds) {
    engine::ParticleEffect& effect = AddEffect();
    effect.gravity = {0, -10, 0};
    effect.Play();
    ASSERT_EQ(effect.Particles().size(), 5u);
    effect.Simulate(0.25f);
    EXPECT_EQ(effect.Particles().size(), 5u);
    EXPECT_LT(effect.Particles()[0].velocity.y, effect.startSpeed);
    // 0.25 + 0.3 = 0.55 s is past the lifetime of 0.5 s but short of the duration of 1 s, so the
    // particles are gone while the effect still plays. The next step reaches 1.05 s and ends it.
    effect.Simulate(0.3f);
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_TRUE(effect.IsPlaying());
    effect.Simulate(0.5f);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffectTest, LoopingBurstsEveryCycleAndEmitsAtItsRateWithinTheCap) {
    engine::ParticleEffect& effect = AddEffect();
    effect.loop = true;
    effect.startLifetime = 10;
    effect.emissionRate = 4;
    effect.maxParticles = 12;
    effect.Play();
    effect.Simulate(0.5f);
    EXPECT_EQ(effect.Particles().size(), 7u);  // 5 + 0.5 s x 4
    effect.Simulate(0.5f);                     // the cycle ends: 2 more, then the next burst
    // 7 + 2 + 5 would be 14, so the cap of 12 cuts the burst short. The lifetime of 10 s keeps
    // deaths out of the sum.
    EXPECT_EQ(effect.Particles().size(), 12u);
}

TEST_F(ParticleEffectTest, EnablingReplaysTheSameParticles) {
    engine::ParticleEffect& effect = AddEffect();
    effect.playOnEnable = true;
    effect.spreadAngle = 60;
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    const auto first = effect.Particles();
    effect.Simulate(0.1f);
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    // The sizes must match before the loop indexes both lists. With a spread of 60 the directions
    // could differ between runs, so equal velocities show a true replay.
    ASSERT_EQ(effect.Particles().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(effect.Particles()[i].velocity, first[i].velocity);
    }
}

}  // namespace
}  // namespace gl_test
