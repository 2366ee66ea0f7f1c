#pragma once

#include <optional>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/vector2.h"
#include "engine/scene/ref.h"

class LevelBehaviour;
class PlayerController;

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace room_runner {

// A built-in player that sees what a player sees and plays with the pointer only: it starts each level
// with a press away from the interface, steers towards money and doors it can afford and away from
// gates a short way ahead, lets go at the finish, and leaves the victory panel through its continue
// button.
class Autoplay final : public engine::InputSource {
public:
    // How the player plays; the defaults are the player of --autoplay.
    struct Style {
        bool steers = true;           // false: keeps to the lane it starts in
        float sightDistance = 14.0f;  // how far ahead (in track units) it looks
        float steeringRate = 6.0f;    // share of the way to the chosen lane closed per second
    };

    Autoplay() = default;
    explicit Autoplay(const Style& style) : style_(style) {}

    void Poll(int frame, std::vector<engine::InputEvent>& out) override;

private:
    // A press and release on the victory panel's continue button, once its entrance has settled.
    void LeaveVictoryPanel(std::vector<engine::InputEvent>& out);
    // A press in the middle of the screen, away from the interface.
    void StartRun(std::vector<engine::InputEvent>& out);
    void Steer(const PlayerController& player, std::vector<engine::InputEvent>& out);
    void Release(std::vector<engine::InputEvent>& out);

    // What it knows of the level on show: the character and the props it may run through, found once
    // per level (the level's objects only go away, never come).
    void Learn(LevelBehaviour* level);
    // Where the character should be across the track, from the props in sight.
    float ChooseLane(const PlayerController& player) const;

    struct Prop {
        engine::Ref<engine::Collider> trigger;
        const engine::SceneObject* object;  // read only while `trigger` is alive
    };
    Style style_;
    engine::Ref<LevelBehaviour> level_;
    engine::Ref<PlayerController> player_;
    std::vector<Prop> props_;

    bool held_ = false;
    engine::Vector2 pointer_;
    // Mirrors the character's trailing drag point, which follows the finger.
    engine::Vector2 trailing_;
    std::optional<engine::Vector2> releaseClickAt_;
    int victoryFrames_ = 0;
};

}  // namespace room_runner
