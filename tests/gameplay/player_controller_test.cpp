#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/platform/platform.h"
#include "engine/window/event_mapping.h"
#include "engine/window/page_events.h"
#include "src/core/event_manager.h"
#include "src/core/game_over.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using engine::InputEvent;
using engine::Vector2;

class PlayerSteering : public gameplay_test::GameplayFixture {
protected:
    // A press, then the drag of the next frame.
    void PressAndDrag(Vector2 from, float pixels) {
        // The pointer stays down afterwards, so steering goes on until a later script releases it.
        // Positions are absolute, which is why the distance is added to the start.
        Script({{InputEvent::PointerDown(0, from)}, {InputEvent::PointerMove({from.x + pixels, from.y})}});
    }

    static float Yaw(const engine::Transform& model) {
        const float yaw = model.LocalEulerAngles().y;
        // Maps angles above 180 to negative ones, so 350 becomes -10 and a turn to the left can be
        // told by its sign.
        return yaw > 180 ? yaw - 360 : yaw;
    }
};

TEST_F(PlayerSteering, DragMovesSidewaysByScreenRelativeDistance) {
    struct Case {
        int screenWidth;
        float pixels;
        float expectedX;
    };
    // Frames of exactly 0.02 s; the same share of the screen's width steers equally on every screen.
    engine::Time::SetTimeScale(1.2f);
    // 10 of 750 pixels and 20 of 1500 are both 1/75 of the width, so both must move the character
    // by 0.2. The frame time follows from the scale: 1.2 / 60 = 0.02 s.
    for (const Case& c : {Case{750, 10, 0.2f}, Case{1500, 20, 0.2f}, Case{750, -10, -0.2f}}) {
        SCOPED_TRACE(c.screenWidth);
        engine::Platform::Current()->SetScreenSize(c.screenWidth, 2 * c.screenWidth);
        PlayerController& player = SpawnPlayer();
        PressAndDrag({375, 600}, c.pixels);
        StepFrames(1);
        // The press alone moves nothing; it only gives the place from which the next frame's drag
        // is measured.
        EXPECT_FLOAT_EQ(player.GetTransform().LocalPosition().x, 0);
        StepFrames(1);
        EXPECT_NEAR(player.GetTransform().LocalPosition().x, c.expectedX, 1e-4f);
        EXPECT_EQ(player.minX, -gameplay_test::kMovingRange);
        EXPECT_EQ(player.maxX, gameplay_test::kMovingRange);
        // The model turns into the drag.
        EXPECT_GT(Yaw(Model(player)) * c.pixels, 0);
        // Lifts the pointer in the frame stepped below, so the next case begins with a fresh
        // press.
        Script({{InputEvent::PointerUp(0)}});
        engine::Destroy(player.Object());
        StepFrames(1);
    }
}

// A finger held still while the screen changes size under it (a page lowering its drawing size for slow
// frames, a window resized) does not steer: the trailing point moves with it.
TEST_F(PlayerSteering, AFingerHeldWhileTheScreenChangesSizeDoesNotSteer) {
    engine::Platform::Current()->SetScreenSize(1170, 2532);
    PlayerController& player = SpawnPlayer();
    Script({{InputEvent::PointerDown(0, {900, 800})}});
    StepFrames(30);
    engine::Platform::Current()->SetScreenSize(585, 1266);
    Script({{InputEvent::PointerMove({450, 400})}});
    StepFrames(30);
    EXPECT_NEAR(player.GetTransform().LocalPosition().x, 0, 1e-4f);
    Script({{InputEvent::PointerUp(0)}});
}

// The same finger travel in CSS pixels on the same phone-sized screen steers the same distance whatever
// the pixels the target counts in: a headless run counting CSS pixels, the page (touches in CSS pixels,
// the canvas at 591 x 1280) and a window on a dense display (mouse in window units, drawn at twice
// that). Steering is a share of the screen's width, so the unit cancels out: in all, the lead of the
// finger over its trailing point sums to the travel over lerpSpeed, and the runner moves
// travel / width x 750 / 20 x crosswiseSpeed.
TEST_F(PlayerSteering, FingerTravelInCssPixelsSteersAlikeInEveryTarget) {
    constexpr float kCssWidth = 390;
    constexpr float kCssHeight = 844;
    constexpr float kTravel = 12;
    constexpr int kTravelFrames = 6;
    constexpr int kSettleFrames = 120;  // for the trailing point to catch up
    enum class Step { Down, Move, Up };
    using Frames = std::vector<std::vector<InputEvent>>;
    // Frame by frame: the press (CSS pixels from the top left), the drag, the hold, the release.
    const auto finger = [](const auto& map) {
        Frames frames;
        for (int frame = 0; frame <= kTravelFrames; ++frame) {
            frames.push_back(map(frame == 0 ? Step::Down : Step::Move,
                                 Vector2{100 + kTravel * static_cast<float>(frame) / kTravelFrames, 400}));
        }
        frames.resize(frames.size() + kSettleFrames);
        frames.push_back(map(Step::Up, Vector2{100 + kTravel, 400}));
        return frames;
    };

    struct Target {
        const char* name;
        int screenWidth;
        int screenHeight;
        Frames frames;
    };
    std::vector<Target> targets;
    targets.push_back({"headless", 390, 844, finger([](Step step, Vector2 at) {
                           const Vector2 pixels{at.x, kCssHeight - at.y};
                           return std::vector{step == Step::Down   ? InputEvent::PointerDown(0, pixels)
                                              : step == Step::Move ? InputEvent::PointerMove(pixels)
                                                                   : InputEvent::PointerUp(0, pixels)};
                       })});
    const engine::PixelSize canvas = engine::CanvasPixelSize(kCssWidth, kCssHeight, 3);
    engine::PageEventMapper page;
    targets.push_back({"page", canvas.width, canvas.height, finger([&](Step step, Vector2 at) {
                           engine::PageEvent touch;
                           touch.kind = step == Step::Down   ? engine::PageEvent::Kind::TouchStart
                                        : step == Step::Move ? engine::PageEvent::Kind::TouchMove
                                                             : engine::PageEvent::Kind::TouchEnd;
                           touch.at = at;
                           std::vector<InputEvent> out;
                           page.Map(touch, {kCssWidth, kCssHeight}, canvas, out);
                           return out;
                       })});
    engine::EventMapper window;
    targets.push_back({"window", 780, 1688, finger([&](Step step, Vector2 at) {
                           SDL_Event event{};
                           if (step == Step::Move) {
                               event.type = SDL_MOUSEMOTION;
                               event.motion.x = static_cast<int>(at.x);
                               event.motion.y = static_cast<int>(at.y);
                           } else {
                               event.type = step == Step::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                               event.button.button = SDL_BUTTON_LEFT;
                               event.button.x = static_cast<int>(at.x);
                               event.button.y = static_cast<int>(at.y);
                           }
                           std::vector<InputEvent> out;
                           window.Map(event, {kCssWidth, kCssHeight}, {780, 1688}, out);
                           return out;
                       })});

    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        engine::Platform::Current()->SetScreenSize(target.screenWidth, target.screenHeight);
        PlayerController& player = SpawnPlayer();
        Script(target.frames);
        StepFrames(static_cast<int>(target.frames.size()));
        EXPECT_NEAR(player.GetTransform().LocalPosition().x, kTravel / kCssWidth * 750 / 20, 2e-3f);
        engine::Destroy(player.Object());
        StepFrames(1);
    }
}

// A page lowers (or raises) its drawing size while a finger drags: the touch is held still over the
// frames around the change, then drags on in the new screen's pixels. The runner only ever moves with
// the finger, and as far as the finger's travel as a share of the screen says (2 x 2 % of the width).
TEST_F(PlayerSteering, ADragGoesOnAlikeWhileTheScreenChangesSize) {
    struct Case {
        int widthBefore;
        int widthAfter;
    };
    constexpr float kStepShare = 0.004f;  // of the screen's width, each frame of the drag
    constexpr int kDragFrames = 5;
    for (const Case& c : {Case{1170, 585}, Case{1170, 878}, Case{585, 1170}}) {
        SCOPED_TRACE(testing::Message() << c.widthBefore << " -> " << c.widthAfter);
        engine::Platform::Current()->SetScreenSize(c.widthBefore, 2 * c.widthBefore);
        PlayerController& player = SpawnPlayer();
        const auto dragFrom = [](float x, int width) {
            std::vector<std::vector<InputEvent>> frames;
            for (int frame = 1; frame <= kDragFrames; ++frame) {
                x += kStepShare * static_cast<float>(width);
                frames.push_back({InputEvent::TouchMove(0, {x, 500})});
            }
            return frames;
        };
        const float start = 0.5f * static_cast<float>(c.widthBefore);
        std::vector<std::vector<InputEvent>> frames{{InputEvent::TouchDown(0, {start, 500})}};
        for (auto& frame : dragFrom(start, c.widthBefore)) {
            frames.push_back(std::move(frame));
        }
        frames.resize(frames.size() + 3);
        Script(frames);
        float lastX = 0;
        const auto stepWatching = [&](int count) {
            for (int i = 0; i < count; ++i) {
                StepFrames(1);
                const float x = player.GetTransform().LocalPosition().x;
                ASSERT_GE(x, lastX - 1e-5f) << "the runner went back during a rightward drag";
                lastX = x;
            }
        };
        stepWatching(static_cast<int>(frames.size()));

        engine::Platform::Current()->SetScreenSize(c.widthAfter, 2 * c.widthAfter);
        // Where the finger is held, in the new screen's pixels.
        const float held = (start + kDragFrames * kStepShare * static_cast<float>(c.widthBefore)) *
                           static_cast<float>(c.widthAfter) / static_cast<float>(c.widthBefore);
        std::vector<std::vector<InputEvent>> after(3);
        for (auto& frame : dragFrom(held, c.widthAfter)) {
            after.push_back(std::move(frame));
        }
        after.resize(after.size() + 120);
        Script(after);
        stepWatching(static_cast<int>(after.size()));
        EXPECT_NEAR(lastX, 2 * kDragFrames * kStepShare * 750 / 20, 5e-3f);

        Script({{InputEvent::TouchUp(0)}});
        StepFrames(1);
        engine::Destroy(player.Object());
        StepFrames(1);
    }
}

// A slow device's long frames steer as far as a fast one's: the same finger travel moves the runner
// the same distance at 60 frames a second, at 20 and at 3 (the longest frame the clock gives).
TEST_F(PlayerSteering, FingerTravelSteersAlikeAtAnyFrameLength) {
    constexpr float kTravel = 12;
    engine::Platform::Current()->SetScreenSize(390, 844);
    for (const float timeScale : {1.0f, 3.0f, 6.0f, 20.0f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << timeScale / 60 << " s");
        engine::Time::SetTimeScale(timeScale);
        PlayerController& player = SpawnPlayer();
        std::vector<std::vector<InputEvent>> frames{{InputEvent::PointerDown(0, {100, 400})}};
        for (int frame = 1; frame <= 6; ++frame) {
            frames.push_back({InputEvent::PointerMove({100 + kTravel * static_cast<float>(frame) / 6, 400})});
        }
        frames.resize(frames.size() + 120);
        frames.push_back({InputEvent::PointerUp(0)});
        Script(frames);
        StepFrames(static_cast<int>(frames.size()));
        EXPECT_NEAR(player.GetTransform().LocalPosition().x, kTravel / 390 * 750 / 20, 2e-3f);
        engine::Destroy(player.Object());
        StepFrames(1);
    }
}

TEST_F(PlayerSteering, StaysInsideItsRange) {
    PlayerController& player = SpawnPlayer();
    // The character stops 0.1 short of the limits minX and maxX, so at 1.9 for a range of 2.
    const float edge = gameplay_test::kMovingRange - 0.1f;
    PressAndDrag({375, 600}, 2000);
    StepFrames(30);
    EXPECT_FLOAT_EQ(player.GetTransform().LocalPosition().x, edge);
    // No new press is needed, as the pointer was never released: the move pulls the same drag far
    // to the left.
    Script({{InputEvent::PointerMove({-3000, 600})}});
    StepFrames(30);
    EXPECT_FLOAT_EQ(player.GetTransform().LocalPosition().x, -edge);
}

TEST_F(PlayerSteering, HoldingStillFadesSteeringAndTurnsTheModelBack) {
    PlayerController& player = SpawnPlayer();
    PressAndDrag({375, 600}, 10);
    StepFrames(3);
    // Makes sure that there is a turn to undo, or the check for zero further down would prove
    // nothing.
    EXPECT_GT(Yaw(Model(player)), 1);
    StepFrames(120);
    // Taken after two seconds of holding still. The exact comparison below asks for steering that
    // has ended, not one that still creeps by tiny amounts.
    const float x = player.GetTransform().LocalPosition().x;
    EXPECT_NEAR(Yaw(Model(player)), 0, 0.01f);
    StepFrames(10);
    EXPECT_EQ(player.GetTransform().LocalPosition().x, x);
}

TEST_F(PlayerSteering, ReleasedFingerDoesNotSteer) {
    PlayerController& player = SpawnPlayer();
    Script({{InputEvent::PointerDown(0, {375, 600})},
            {InputEvent::PointerUp(0)},
            {InputEvent::PointerMove({600, 600})}});
    StepFrames(5);
    EXPECT_EQ(player.GetTransform().LocalPosition().x, 0);
}

TEST_F(PlayerSteering, GameOverStopsTheCharacterAndSettlesIntoIdle) {
    PlayerController& player = SpawnPlayer();
    // Starts from another state than Idle, so that the change at game over can be seen.
    player.ChangeAnimation("Walk", 0);
    PressAndDrag({375, 600}, 40);
    StepFrames(3);
    ASSERT_GT(Yaw(Model(player)), 1);

    VellFramework::EventManager::VInstance()->Send<GameOver>();
    EXPECT_FALSE(player.IsEnabled());
    // No frame has passed since the event: the model snaps straight back, whereas holding still
    // turns it back gradually.
    EXPECT_EQ(Model(player).LocalRotation(), engine::Quaternion::Identity());
    // Idle is only the target at first; it becomes the current state once the blend is over, which
    // the 0.3 s below allow for.
    EXPECT_EQ(AnimatorOf(player).TargetState(), "Idle");
    const float x = player.GetTransform().LocalPosition().x;
    StepSeconds(0.3f);
    EXPECT_EQ(AnimatorOf(player).CurrentState(), "Idle");
    // The pointer is still down here, so an unchanged position shows that the drag no longer
    // counts.
    EXPECT_EQ(player.GetTransform().LocalPosition().x, x);
}

TEST_F(PlayerSteering, FindsItsPartsWhenCreated) {
    const PlayerController& player = SpawnPlayer();
    const engine::Transform& root = player.GetTransform();
    EXPECT_EQ(player.cameraPos.Get(), root.Find("CameraPos"));
    EXPECT_EQ(player.cameraLookAt.Get(), root.Find("CameraLookTo"));
    // The label is filled in during creation, before any frame has run.
    EXPECT_EQ(player.coinNumber->text, "$0");
}

class MoneyLabel : public gameplay_test::GameplayFixture {
protected:
    // Changes the counter with no level on show, so that no bills are added or removed.
    void SetCounterQuietly(int value) {
        auto* levelManager = VellFramework::LevelManager::VInstance();
        levelManager->currentLevel = nullptr;
        SetCounter(value);
        // Put back before any frame runs, so only the change itself happens without a level.
        levelManager->currentLevel = level;
    }
};

TEST_F(MoneyLabel, ReadsTheCounterAboveTheTopBill) {
    PlayerController& player = SpawnPlayer();
    StepFrames(1);
    SetCounter(350);
    StepFrames(20);
    // 350 / 50 = 7 bills, at most one in a frame, so 20 frames are enough.
    ASSERT_EQ(player.pileUpObjs.size(), 7u);
    StepFrames(1);
    const engine::TextMesh& label = *player.coinNumber;
    EXPECT_EQ(label.text, "$350");
    EXPECT_TRUE(label.Object().ActiveSelf());
    EXPECT_NEAR(label.GetTransform().Position().y,
                player.pileUpObjs.back()->GetTransform().Position().y + 0.2f, 1e-4f);
    const engine::Vector3 fromCamera =
        (label.GetTransform().Position() - PlayerController::camera()->GetTransform().Position())
            .Normalized();
    // The label's forward runs along the line from the camera to the label, not along the camera's
    // own forward as for the floating texts.
    EXPECT_NEAR(engine::Vector3::Distance(label.GetTransform().Forward(), fromCamera), 0, 1e-4f);
}

// Where the template puts the label (over the head) is as low as it goes: a short stack's label does not
// sink onto the torso; a stack taller than that carries it up.
TEST_F(MoneyLabel, StaysOverTheHeadAboveAShortStack) {
    constexpr float kOverHead = 2.35f;
    PlayerController& player = SpawnPlayer(kOverHead);
    StepFrames(1);
    SetCounter(50);
    StepFrames(20);
    ASSERT_EQ(player.pileUpObjs.size(), 1u);
    StepFrames(1);
    const engine::Transform& label = player.coinNumber->GetTransform();
    EXPECT_NEAR(label.Position().y, player.GetTransform().Position().y + kOverHead, 1e-4f);

    SetCounter(50 * 40);
    StepFrames(120);
    ASSERT_GT(player.pileUpObjs.back()->GetTransform().Position().y + 0.2f, kOverHead);
    EXPECT_NEAR(label.Position().y, player.pileUpObjs.back()->GetTransform().Position().y + 0.2f, 1e-4f);
}

TEST_F(MoneyLabel, ShownOnlyWithBillsOnTheStack) {
    PlayerController& player = SpawnPlayer();
    StepFrames(1);
    SetCounterQuietly(100);
    StepFrames(1);
    EXPECT_TRUE(player.pileUpObjs.empty());
    // Money without bills hides the label, and a bill without money shows it below. Visibility
    // goes by the stack alone, the text by the counter.
    EXPECT_FALSE(player.coinNumber->Object().ActiveSelf());

    player.PileUp("MoneyOnPeople");
    SetCounterQuietly(0);
    StepFrames(1);
    EXPECT_TRUE(player.coinNumber->Object().ActiveSelf());
    EXPECT_EQ(player.coinNumber->text, "$0");
}

}  // namespace
