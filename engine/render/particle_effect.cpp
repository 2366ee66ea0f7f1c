/*
 * Simulates a particle effect: a step ages and moves the particles in flight, drops the expired
 * ones, then throws new ones while a cycle runs. Enabling only marks a start, which the next step
 * carries out through Play. Bursts and steady emission both go through Emit, which stops at
 * Capacity.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

// Seeding again makes each play start from the same random sequence. Particles in flight stay;
// OnEnable clears them itself.
void ParticleEffect::Play() {
    pendingPlay_ = false;
    random_.Seed(static_cast<std::uint64_t>(seed));
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    playing_ = true;
    Emit(burstCount);
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) {
        Clear();
        playing_ = false;
        pendingPlay_ = true;
    }
}

void ParticleEffect::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEffect::Simulate(float deltaTime) {
    if (pendingPlay_) {
        Play();  // this step shows the first burst where the effect now stands
        return;
    }
    for (Particle& particle : particles_) {
        particle.age += deltaTime;
        // Velocity changes before position, so a step already moves with its new speed.
        particle.velocity += gravity * (particle.scale * deltaTime);
        particle.position += particle.velocity * deltaTime;
    }
    // Those that remain have an age below their lifetime, which keeps the fractions in SizeAt and
    // ColorAt below 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) {
        return;
    }
    const float cycle = std::max(duration, 1e-3f);
    const float emitting = std::min(deltaTime, std::max(0.0f, cycle - cycleTime_));
    if (emissionRate > 0.0f && emitting > 0.0f) {
        // Held to the room left, as the cap would drop the rest anyway, so that a huge rate cannot
        // overflow the count.
        const int room = std::max(Capacity() - static_cast<int>(particles_.size()), 0);
        owed_ = std::min(owed_ + emissionRate * emitting, static_cast<float>(room) + 1.0f);
    }
    // At 10 a second, a step of 0.25 s owes 2.5: two are thrown and 0.5 is carried on.
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    Emit(due);
    cycleTime_ += deltaTime;
    if (cycleTime_ >= cycle) {
        if (loop) {
            // The overshoot carries over: 1.05 s into a 1 s cycle becomes 0.05. A step spanning
            // several cycles still gives one burst.
            cycleTime_ = std::fmod(cycleTime_, cycle);
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleEffect::Emit(int count) {
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 lossy = transform.LossyScale();
    // One factor from the three axes, signs ignored: a scale of (1, 2, -3) gives 2.
    const float scale = (std::abs(lossy.x) + std::abs(lossy.y) + std::abs(lossy.z)) / 3.0f;
    const float spread = Clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < Capacity(); ++i) {
        // A direction within the cone around +y: pick the angle from the axis, then one around it.
        const float polar = random_.Range(0.0f, spread);
        const float around = random_.Range(0.0f, 2.0f * kPi);
        const Vector3 local{std::sin(polar) * std::cos(around), std::cos(polar),
                            std::sin(polar) * std::sin(around)};
        particles_.push_back(
            {origin, rotation * local * (startSpeed * scale), 0.0f, std::max(startLifetime, 1e-3f), scale});
    }
}

// A negative `maxParticles` makes this negative, which Simulate and Emit treat as no room.
int ParticleEffect::Capacity() const {
    return std::min(maxParticles, kMostParticles);
}

float ParticleEffect::SizeAt(const Particle& particle) const {
    return Lerp(startSize, endSize, particle.age / particle.lifetime) * particle.scale;
}

Color ParticleEffect::ColorAt(const Particle& particle) const {
    return Color::Lerp(startColor, endColor, particle.age / particle.lifetime) * tint;
}

}  // namespace engine
