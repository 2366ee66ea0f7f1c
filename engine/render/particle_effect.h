#pragma once

#include <memory>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"

namespace engine {

struct Particle {
    Vector3 position;  // world space: particles stay where they were thrown when the effect moves
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float scale = 1.0f;  // the effect's world scale when the particle was thrown
};

// A simple particle effect for effect templates: a burst at the start of each cycle and a steady
// emission during it, thrown along the object's up direction within a cone, falling by `gravity`,
// fading from the start to the end colour and size over each particle's life. Drawn as camera-facing
// squares. Enabling the object (a pooled effect taken out again) starts it over when `playOnEnable`;
// the first burst waits for the next step, so that whoever enabled it has placed and scaled it by then.
// Size, speed and gravity follow the effect's world scale at the moment each particle is thrown.
// Each effect has its own generator, so effects never disturb the game's random sequence.
class ParticleEffect final : public Behaviour {
public:
    // The most particles one effect holds, whatever `maxParticles` says: each takes memory and drawing.
    static constexpr int kMostParticles = 100000;

    bool playOnEnable = true;
    bool loop = false;
    float duration = 1.0f;  // seconds of one cycle
    int burstCount = 0;
    float emissionRate = 10.0f;  // particles per second during a cycle
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float spreadAngle = 25.0f;  // degrees from the up direction
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    Vector3 gravity;
    int maxParticles = 200;  // at most kMostParticles
    int seed = 1;
    std::shared_ptr<Sprite> sprite;  // none: soft round dots
    Color tint = Color::White();     // multiplies every particle's colour (a fade of the whole effect)

    void Play();
    // Stops emitting; particles in flight live out their lives.
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_ || pendingPlay_; }
    // Emitting, about to, or particles still in flight.
    bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances by `deltaTime` seconds; Update calls it with the frame time.
    void Simulate(float deltaTime);

    float SizeAt(const Particle& particle) const;
    Color ColorAt(const Particle& particle) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    int Capacity() const;
    void Emit(int count);

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried between steps
    bool playing_ = false;
    bool pendingPlay_ = false;  // enabled: plays at the next step
};

}  // namespace engine
