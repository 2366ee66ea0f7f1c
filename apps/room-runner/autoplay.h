#pragma once

#include <optional>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounding_box.h"
#include "engine/scene/ref.h"

class BuyDoor;
class LevelBehaviour;
class Money;
class PlayerController;
class ReduceMoney;

namespace engine {
class Collider;
class Transform;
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
    float ChooseLane(const PlayerController& player);

    // A prop with the parts that give it its worth, looked up once, and where it sits on the part of
    // the level that carries it (the track slides as a whole), so that props far from sight are passed
    // over without being placed.
    struct Prop {
        engine::Ref<engine::Collider> trigger;
        engine::Ref<Money> money;
        engine::Ref<ReduceMoney> gate;
        engine::Ref<BuyDoor> door;
        engine::Ref<engine::Transform> carrier;
        engine::Vector3 middle;  // in the carrier's space
        float radius = 0;        // of a sphere around its bounds
    };
    // Whether the prop may be within `sightDistance` ahead of `at`, from where its carrier is now.
    static bool MayBeInSight(const Prop& prop, const engine::Vector3& at, float sightDistance);
    // Notes where the prop sits on its carrier, from bounds just worked out.
    static void Locate(Prop& prop, const engine::BoundingBox& bounds);
    static float Worth(const Prop& prop, int money);

    Style style_;
    engine::Ref<LevelBehaviour> level_;
    engine::Ref<PlayerController> player_;
    std::vector<Prop> props_;

    bool held_ = false;
    engine::Vector2 pointer_;
    // Mirrors the character's trailing drag point, which follows the finger.
    engine::Vector2 trailing_;
    engine::Vector2 screen_;  // the screen's size pointer_ and trailing_ are in
    std::optional<engine::Vector2> releaseClickAt_;
    int victoryFrames_ = 0;
};

}  // namespace room_runner
