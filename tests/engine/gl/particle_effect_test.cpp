#include <gtest/gtest.h>

#include <limits>

#include "engine/render/particle_effect.h"
#include "engine/scene/scene_object.h"
#include "tests/support/app_fixture.h"

namespace gl_test {
namespace {

class ParticleEffectTest : public test_support::AppFixture {
protected:
    engine::ParticleEffect& AddEffect() {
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
    EXPECT_EQ(effect.Particles().size(), 12u);
}

// Rates and caps from a template are not checked: a huge or negative rate emits within the cap, and no cap
// lets one effect hold more than kMostParticles.
TEST_F(ParticleEffectTest, AnyRateEmitsWithinTheCapAndNoCapExceedsTheMost) {
    struct Case {
        float rate;
        int cap;
        std::size_t after;  // particles after the burst of 5 and a quarter of a second
    };
    const Case cases[] = {
        {-2e11f, 12, 5},
        {3e38f, 12, 12},
        {std::numeric_limits<float>::infinity(), 12, 12},
        {1e9f, 2'000'000'000, engine::ParticleEffect::kMostParticles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        engine::ParticleEffect& effect = AddEffect();
        effect.startLifetime = 10;
        effect.emissionRate = c.rate;
        effect.maxParticles = c.cap;
        effect.Play();
        effect.Simulate(0.25f);
        EXPECT_EQ(effect.Particles().size(), c.after);
    }
}

TEST_F(ParticleEffectTest, EnablingReplaysTheSameParticles) {
    engine::ParticleEffect& effect = AddEffect();
    effect.playOnEnable = true;
    effect.spreadAngle = 60;
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    effect.Simulate(0.0f);
    const auto first = effect.Particles();
    effect.Simulate(0.1f);
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    effect.Simulate(0.0f);
    ASSERT_EQ(effect.Particles().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(effect.Particles()[i].velocity, first[i].velocity);
    }
}

// A pooled effect is enabled first and placed and scaled afterwards, in the same frame: its burst
// belongs where it then stands, as large as it then is.
TEST_F(ParticleEffectTest, EnabledEffectBurstsWhereAndAsLargeAsItIsAtItsNextStep) {
    engine::ParticleEffect& effect = AddEffect();
    effect.playOnEnable = true;
    effect.startSize = 0.4f;
    effect.endSize = 0.4f;
    effect.gravity = {0, -10, 0};
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_TRUE(effect.IsAlive());
    engine::Transform& transform = effect.GetTransform();
    transform.SetPosition({3, 2, 1});
    transform.SetLocalScale({5, 5, 5});

    effect.Simulate(1.0f / 60.0f);
    ASSERT_EQ(effect.Particles().size(), 5u);
    const engine::Particle thrown = effect.Particles()[0];
    EXPECT_EQ(thrown.position, engine::Vector3(3, 2, 1));
    EXPECT_FLOAT_EQ(effect.SizeAt(thrown), 2.0f);
    EXPECT_NEAR(thrown.velocity.Magnitude(), effect.startSpeed * 5, 1e-4f);

    transform.SetLocalScale({1, 1, 1});  // particles keep the scale they were thrown with
    effect.Simulate(0.1f);
    EXPECT_FLOAT_EQ(effect.SizeAt(effect.Particles()[0]), 2.0f);
    EXPECT_NEAR(effect.Particles()[0].velocity.y, thrown.velocity.y - 5.0f, 1e-4f) << "gravity scaled too";
}

}  // namespace
}  // namespace gl_test
