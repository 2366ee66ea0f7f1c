/*
 * Plays the game by itself, producing the pointer events a finger would. Each poll first completes
 * a pending click, then deals with the victory panel, and otherwise starts or steers a run.
 * Steering picks a lane by scoring the props ahead, gathered once per level, and then works
 * backwards from the character's movement to the finger position that brings it there. held_ tells
 * whether the steering finger is down, and pointer_ and trailing_ follow it and the point that
 * lags behind it, so polls have to come once per frame.
 */
#include "apps/room-runner/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/money.h"
#include "src/gameplay/player_controller.h"
#include "src/gameplay/reduce_money.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"

namespace room_runner {
namespace {

using engine::Vector2;

// Steering is measured on the interface's reference screen.
constexpr float kReferenceWidth = engine::kReferenceResolution.x;
// The victory panel's entrance takes 0.5 s; a player reads it a moment longer.
constexpr int kVictoryReadingFrames = 50;
// The spacing of the lanes ChooseLane tries across the track.
constexpr float kSampleStep = 0.1f;
constexpr float kCharacterHalfWidth = 0.3f;
// A gate taking 10 counts as -30, so at equal distance only props worth more than 30 make up for
// it.
constexpr float kGateWeight = 3.0f;
// Keeps the choice from flickering between lanes of nearly equal worth.
constexpr float kMovePenaltyPerUnit = 4.0f;
// How far a prop may have moved on its carrier since it was last placed (props only swing across).
constexpr float kCarriedSlack = 1.0f;

Vector2 ScreenSize() {
    const engine::Platform* platform = engine::Platform::Current();
    return platform ? Vector2(static_cast<float>(platform->ScreenWidth()),
                              static_cast<float>(platform->ScreenHeight()))
                    : Vector2(1080, 1920);
}

// The screen point at the middle of an interface rectangle.
Vector2 ScreenCentre(const engine::RectTransform& rectangle) {
    // Corners 0 and 2 lie on a diagonal, so their midpoint is the centre even of a rotated
    // rectangle.
    const auto corners = rectangle.GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    const engine::Canvas* canvas = rectangle.Object().GetComponentInParent<engine::Canvas>();
    return engine::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, middle);
}

// Without an event system nothing counts as covered.
bool OverInterface(Vector2 point) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events && !events->RaycastAll(point).empty();
}

}  // namespace

void Autoplay::Poll(int /*frame*/, std::vector<engine::InputEvent>& out) {
    // A click is spread over two polls: the press goes out in one and its release in the next,
    // ahead of everything else and alone.
    if (releaseClickAt_) {
        out.push_back(engine::InputEvent::PointerUp(0, *releaseClickAt_));
        releaseClickAt_.reset();
        return;
    }
    VellFramework::UIManager* ui = VellFramework::UIManager::VInstance();
    VellFramework::VictoryScreen* victory = nullptr;
    if (ui && ui->GetPanel(victory) && victory->isShowing()) {
        // The steering finger and the button click share pointer 0, so the finger has to be up
        // before the button is pressed.
        Release(out);
        LeaveVictoryPanel(out);
        return;
    }
    // Reached only while no victory panel shows, so the reading time starts afresh for the next
    // one.
    victoryFrames_ = 0;

    VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    // Searching the level for props is done once, when the level changes, and not in every frame.
    if (level != level_.Get()) {
        Learn(level);
    }
    const PlayerController* player = player_.Get();
    if (!player) {
        Release(out);
        return;
    }
    if (levels->Playing()) {
        if (!player->IsActiveAndEnabled()) {
            Release(out);
        } else if (held_) {
            // A style that does not steer keeps the finger down where it is and so runs straight
            // on.
            if (style_.steers) {
                Steer(*player, out);
            }
        } else {
            // The finger is up during a run, for instance after Steer ran out of room, so it goes
            // down again.
            StartRun(out);
        }
        return;
    }
    VellFramework::GameHud* hud = nullptr;
    const engine::Transform* hand =
        ui && ui->GetPanel(hud) && hud->isShowing() ? hud->GetTransform().Find("Hand") : nullptr;
    const engine::Image* handImage = hand ? hand->Object().GetComponent<engine::Image>() : nullptr;
    // Lifting first means that every start is a new press. While the hand is shown and the run has
    // not begun, each poll lifts and presses again.
    Release(out);
    if (handImage && handImage->IsActiveAndEnabled() && player->IsActiveAndEnabled()) {
        StartRun(out);
    }
}

void Autoplay::LeaveVictoryPanel(std::vector<engine::InputEvent>& out) {
    VellFramework::VictoryScreen* victory = nullptr;
    // The pointers need no check here, as Poll has just found the panel showing.
    VellFramework::UIManager::VInstance()->GetPanel(victory);
    // The first 49 polls only count; the press comes at the 50th at the earliest. If the button
    // cannot be used yet, the count stays and each later poll tries again.
    if (++victoryFrames_ < kVictoryReadingFrames) {
        return;
    }
    const engine::Transform* found = victory->GetTransform().Find("ContinueButton");
    const auto* rectangle = dynamic_cast<const engine::RectTransform*>(found);
    const engine::Button* button = found ? found->Object().GetComponent<engine::Button>() : nullptr;
    if (!rectangle || !button || !button->interactable) {
        return;
    }
    const Vector2 at = ScreenCentre(*rectangle);
    out.push_back(engine::InputEvent::PointerDown(0, at));
    // held_ stays false, since this press belongs to the button; the next poll releases it at the
    // same place.
    releaseClickAt_ = at;
    // If the panel is still there after the click, the full reading time passes before another
    // one.
    victoryFrames_ = 0;
}

// Presses in the middle column at the first height that no interface element covers, since a press
// on one would go to the interface. When all four are covered nothing is sent, and a later poll
// tries again.
void Autoplay::StartRun(std::vector<engine::InputEvent>& out) {
    const Vector2 screen = ScreenSize();
    for (const float height : {0.3f, 0.45f, 0.2f, 0.6f}) {
        const Vector2 at(screen.x * 0.5f, screen.y * height);
        if (!OverInterface(at)) {
            out.push_back(engine::InputEvent::PointerDown(0, at));
            held_ = true;
            // Finger and trailing point start together, so a new press begins without any drag.
            pointer_ = trailing_ = at;
            screen_ = screen;
            return;
        }
    }
}

// Inverts the character's steering: it takes the sideways step wanted for this frame and finds how
// far the finger must be ahead of the trailing point to cause it.
void Autoplay::Steer(const PlayerController& player, std::vector<engine::InputEvent>& out) {
    const Vector2 screen = ScreenSize();
    // The finger stays on its place of a screen that changed size, as the character's trailing point does.
    if (screen_.x > 0 && screen_.y > 0 && screen != screen_) {
        const Vector2 scale(screen.x / screen_.x, screen.y / screen_.y);
        pointer_ = Vector2::Scale(pointer_, scale);
        trailing_ = Vector2::Scale(trailing_, scale);
    }
    screen_ = screen;
    // The lower bound keeps a frame of zero length from dividing by zero below.
    const float deltaTime = std::max(engine::Time::DeltaTime(), 1.0f / 240.0f);
    // The character steers for at most 1 / lerpSpeed of a long frame.
    const float steerTime = player.lerpSpeed > 0 ? std::min(deltaTime, 1.0f / player.lerpSpeed) : deltaTime;
    const float x = player.GetTransform().LocalPosition().x;
    // Covers a share of the remaining way: rate 6 at 1/60 s gives a tenth of it. The cap at 1
    // keeps a long frame from overshooting the lane.
    const float wanted = (ChooseLane(player) - x) * std::min(1.0f, style_.steeringRate * deltaTime);
    const float drag = wanted / (steerTime * std::max(player.crosswiseSpeed, 1e-3f));
    // The drag is in reference units and is converted to pixels here: on a screen half as wide as
    // the reference, 40 becomes 20.
    const float pointerX = trailing_.x + drag * screen.x / kReferenceWidth;
    if (pointerX < screen.x * 0.02f || pointerX > screen.x * 0.98f) {
        // Out of room for the finger: lift it; it goes down again in the middle next frame.
        Release(out);
        return;
    }
    pointer_.x = pointerX;
    out.push_back(engine::InputEvent::PointerMove(pointer_));
    // Has to follow the finger at the character's own lerpSpeed; if the two drifted apart, the
    // next drag would be measured from the wrong point.
    trailing_ = Vector2::Lerp(trailing_, pointer_, deltaTime * player.lerpSpeed);
}

// Does nothing with no finger down, so Poll can call it on any path without sending a second
// release.
void Autoplay::Release(std::vector<engine::InputEvent>& out) {
    if (held_) {
        out.push_back(engine::InputEvent::PointerUp(0, pointer_));
        held_ = false;
    }
}

// The worth of passing through a prop: money gained, gates lost (weighted to be avoided), a door
// worth its price when the money is there.
float Autoplay::Worth(const Prop& prop, int money) {
    if (const Money* bills = prop.money.Get()) {
        return static_cast<float>(bills->moneyNumber);
    }
    if (const ReduceMoney* gate = prop.gate.Get()) {
        return -kGateWeight * static_cast<float>(gate->moneyNumber);
    }
    // A door that costs too much is worth 0, so it is neither sought nor avoided: with 100 in
    // hand, price 80 counts 80 and price 120 counts nothing.
    if (const BuyDoor* door = prop.door.Get()) {
        return door->price > 0 && money >= door->price ? static_cast<float>(door->price) : 0.0f;
    }
    return 0.0f;
}

// A cheap test that spares asking distant colliders for their bounds. It may let a prop through
// that is out of sight, as ChooseLane checks the real bounds afterwards; a prop without a carrier
// passes for the same reason.
bool Autoplay::MayBeInSight(const Prop& prop, const engine::Vector3& at, float sightDistance) {
    const engine::Transform* carrier = prop.carrier.Get();
    if (!carrier) {
        return true;
    }
    const float z = carrier->TransformPoint(prop.middle).z;
    const float reach = prop.radius + kCarriedSlack;
    // With the character at z 50, a sight of 20 and a radius of 1, the reach is 2 and middles from
    // 47.8 to 72 pass.
    return z + reach >= at.z - 0.2f && z - reach - at.z <= sightDistance;
}

// The middle is kept in the carrier's space, so it stays right when the carrier moves. The radius
// is half the diagonal of the box, enough to cover it whichever way it is turned.
void Autoplay::Locate(Prop& prop, const engine::BoundingBox& bounds) {
    if (const engine::Transform* carrier = prop.carrier.Get()) {
        prop.middle = carrier->InverseTransformPoint(bounds.Center());
        prop.radius = bounds.Extents().Magnitude();
    }
}

void Autoplay::Learn(LevelBehaviour* level) {
    level_ = level;
    // Inactive objects are searched too, because they may be switched on later; whether they are
    // active is tested at the time of use.
    player_ = level ? level->GetComponentInChildren<PlayerController>(true) : nullptr;
    props_.clear();
    if (!level) {
        return;
    }
    for (engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>(true)) {
        const engine::SceneObject& object = collider->Object();
        Prop prop{collider,
                  object.GetComponent<Money>(),
                  object.GetComponent<ReduceMoney>(),
                  object.GetComponent<BuyDoor>(),
                  nullptr,
                  {},
                  0.0f};
        if (!collider->isTrigger || !(prop.money || prop.gate || prop.door)) {
            continue;
        }
        // The carrier is the part of the level the prop is on, right below the level itself.
        engine::Transform* carrier = &collider->GetTransform();
        while (carrier->Parent() && carrier->Parent() != &level->GetTransform()) {
            carrier = carrier->Parent();
        }
        prop.carrier = carrier;
        // The carrier has to be set before this call, which stores nothing without one.
        Locate(prop, collider->Bounds());
        props_.push_back(std::move(prop));
    }
}

float Autoplay::ChooseLane(const PlayerController& player) {
    const engine::Vector3 at = player.GetTransform().Position();
    const float current = player.GetTransform().LocalPosition().x;
    // Keeps the lanes 0.15 inside the range the character can move in: a range of 2 gives lanes
    // from -1.85 to 1.85.
    const float reach = std::max(player.movingRange - 0.15f, 0.0f);
    const auto* game = VellFramework::GameManager::VInstance();
    const int money = game ? game->coinNumber.Value() : 0;

    struct Seen {
        float minX, maxX, weight;
    };
    std::vector<Seen> seen;
    for (Prop& prop : props_) {
        const engine::Collider* collider = prop.trigger.Get();
        if (!collider || !collider->IsActiveAndEnabled() || !MayBeInSight(prop, at, style_.sightDistance)) {
            continue;
        }
        const auto bounds = collider->Bounds();
        // The bounds are at hand, so the stored place is renewed for the next frame's quick test.
        Locate(prop, bounds);
        const float ahead = bounds.min.z - at.z;
        if (bounds.max.z < at.z - 0.2f || ahead > style_.sightDistance) {
            continue;
        }
        const float worth = Worth(prop, money);
        if (worth == 0.0f) {
            continue;
        }
        // Local x of the bounds: the level's track runs along z through the character's parent.
        const float offset = at.x - current;
        // Nearer props count more: a worth of 20 weighs 10 at 4 units ahead and 5 at 12. A prop
        // already reached counts in full.
        seen.push_back(
            {bounds.min.x - offset, bounds.max.x - offset, worth / (1.0f + std::max(ahead, 0.0f) / 4.0f)});
    }
    float best = current;
    float bestScore = -1e30f;
    // The small addition keeps rounding in the repeated steps from losing the last lane.
    for (float x = -reach; x <= reach + 1e-4f; x += kSampleStep) {
        // Moving 1.5 units costs 6, so a lone prop weighing 5 there is not worth the way. With
        // nothing in sight the lane nearest to the character wins.
        float score = -kMovePenaltyPerUnit * std::abs(x - current);
        for (const Seen& prop : seen) {
            // The character is 0.6 wide, and a prop counts when the two widths overlap; merely
            // touching edges do not.
            if (x + kCharacterHalfWidth > prop.minX && x - kCharacterHalfWidth < prop.maxX) {
                score += prop.weight;
            }
        }
        // The strict comparison keeps the first of equal lanes, the one with the smallest x.
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

}  // namespace room_runner
