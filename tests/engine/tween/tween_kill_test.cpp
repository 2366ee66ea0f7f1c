/*
 * Checks the ways a tween can end early: by id, by target, through its handle, with its target
 * object, or with its manager. Tweens are stepped partway, ended, then stepped beyond their normal
 * end, so that a survivor would show in a position, a counter or the active count. Handles are
 * kept after the end to check that they report inactive and that calls through them do nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

namespace tween = engine::tween;
using engine::Ease;
using engine::Vector3;
using tween_test::TweenFixture;

using TweenKill = TweenFixture;

TEST_F(TweenKill, ByIdStopsEveryTweenWithItOrCompletesThem) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        engine::Transform& audio = MakeTransform("AudioBtnBG");
        engine::Transform& vibrator = MakeTransform("VibratorBtnBG");
        engine::Transform& hand = MakeTransform("Hand");
        int completions = 0;
        tween::LocalMoveYTo(audio, -162.5f, 0.2f).SetId("ShowSetting").OnComplete([&] { ++completions; });
        tween::LocalMoveYTo(vibrator, -238.5f, 0.2f).SetId("ShowSetting").OnComplete([&] { ++completions; });
        engine::TweenHandle swing = tween::LocalMoveXTo(hand, 150, 1).SetId("HandTween");

        StepFrames(6);
        // Six of the tween's twelve frames have run. A plain kill must leave the target here,
        // while a completing kill puts it exactly on the end value.
        const float audioHalfWay = audio.LocalPosition().y;
        EXPECT_EQ(tween::Kill("ShowSetting", complete), 2);
        StepFrames(12);

        EXPECT_EQ(completions, complete ? 2 : 0);
        EXPECT_EQ(audio.LocalPosition().y, complete ? -162.5f : audioHalfWay);
        EXPECT_EQ(vibrator.LocalPosition().y == -238.5f, complete);
        EXPECT_TRUE(swing.IsActive());
        // Tweens that have already ended are not counted again.
        EXPECT_EQ(tween::Kill("ShowSetting"), 0);
        // Its id differs, so it survived both kills; ending it here keeps it out of the next
        // round.
        swing.Kill();
    }
}

TEST_F(TweenKill, ByTargetReachesTheTransformOrTheWholeObject) {
    engine::SceneObject& panel = Scene().CreateObject("Panel");
    tween_test::Gauge& gauge = panel.AddComponent<tween_test::Gauge>();
    engine::Transform& other = MakeTransform("Other");
    const engine::TweenHandle move = tween::MoveTo(panel.GetTransform(), {1, 1, 1}, 1);
    // The target of this tween is the component, so a kill by transform passes it by, while a kill
    // by object reaches it.
    const engine::TweenHandle level =
        tween::PropertyTo<&tween_test::GaugeLevel, &tween_test::SetGaugeLevel>(gauge, 1, 1);
    const engine::TweenHandle untouched = tween::MoveTo(other, {1, 1, 1}, 1);

    EXPECT_EQ(tween::KillTweensOf(panel.GetTransform()), 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(level.IsActive());
    // Counts one, because the transform's tween has already ended.
    EXPECT_EQ(tween::KillTweensOf(panel), 1);
    EXPECT_FALSE(level.IsActive());
    EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TweenKill, DestroyedTargetEndsTheTweenSilently) {
    engine::Transform& target = MakeTransform();
    int updates = 0;
    int completions = 0;
    const engine::TweenHandle handle =
        tween::MoveTo(target, {5, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    StepFrames(10);
    engine::Destroy(target.Object());
    StepFrames(1);  // destruction happens at the end of this frame, after the tween's last update
    const int updatesBefore = updates;

    // Twice the tween's length, so a surviving tween would have updated and completed by now.
    StepSeconds(2);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenKill, HandlersMayCreateAndKillTweensDuringTheAdvance) {
    engine::Transform& first = MakeTransform("First");
    engine::Transform& victim = MakeTransform("Victim");
    engine::Transform& finished = MakeTransform("Finished");
    engine::Transform& selfish = MakeTransform("Selfish");
    std::vector<engine::Transform*> spawned;
    for (int i = 0; i < 64; ++i) {
        spawned.push_back(&MakeTransform("Spawned"));
    }
    int finishedCompletions = 0;
    engine::TweenHandle follower;

    tween::LocalMoveXTo(victim, 10, 1).SetId("Victim");
    engine::TweenHandle finishing =
        tween::LocalMoveXTo(finished, 3, 1).OnComplete([&] { ++finishedCompletions; });
    engine::TweenHandle self = tween::LocalMoveXTo(selfish, 1, 1).SetEase(Ease::Linear);
    // Attached in a separate statement because the handler needs the finished handle. It kills its
    // own tween during its first update.
    self.OnUpdate([&] { self.Kill(); });
    // Runs at frame 15, inside the manager's pass. It kills one tween, completes another and adds
    // 65 more, and the pass has to survive each of these.
    tween::LocalMoveXTo(first, 1, 0.25f).OnComplete([&] {
        EXPECT_EQ(tween::Kill("Victim"), 1);
        finishing.Kill(true);
        // Enough new tweens to move the manager's storage while the pass is still walking it.
        for (engine::Transform* transform : spawned) {
            tween::LocalMoveYTo(*transform, 1, 0.25f);
        }
        follower = tween::LocalMoveXTo(first, 0, 0.25f).SetEase(Ease::Linear);
    });

    StepFrames(1);
    EXPECT_FALSE(self.IsActive());
    const float selfStop = selfish.LocalPosition().x;
    // With the frame above this makes 15, the 0.25 s at which the first tween completes.
    StepFrames(14);
    EXPECT_EQ(first.LocalPosition().x, 1);  // the follower waits for the next pass
    const float victimStop = victim.LocalPosition().x;
    EXPECT_EQ(finished.LocalPosition().x, 3);
    EXPECT_EQ(finishedCompletions, 1);

    // Exactly the length of the tweens created in the handler, so they must have begun with the
    // pass right after it.
    StepFrames(15);
    EXPECT_EQ(first.LocalPosition().x, 0);
    EXPECT_FALSE(follower.IsActive());
    EXPECT_EQ(victim.LocalPosition().x, victimStop);
    EXPECT_EQ(selfish.LocalPosition().x, selfStop);
    for (const engine::Transform* transform : spawned) {
        EXPECT_EQ(transform->LocalPosition().y, 1);
    }
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenKill, EndedHandleCannotReachTheTweenThatTookItsPlace) {
    engine::Transform& target = MakeTransform();
    engine::TweenHandle old = tween::LocalMoveXTo(target, 1, 0.1f);
    StepSeconds(0.2);
    ASSERT_FALSE(old.IsActive());

    const engine::TweenHandle fresh = tween::LocalMoveXTo(target, 5, 0.5f).SetEase(Ease::Linear);
    old.Kill();
    // Had any of these calls reached the new tween, the pause, the endless loops or the 3 s delay
    // would keep it from ending on time below.
    old.Pause().SetLoops(-1).SetDelay(3).Restart();
    StepSeconds(0.5);
    EXPECT_EQ(target.LocalPosition().x, 5);
    EXPECT_FALSE(fresh.IsActive());
}

// Avoids the fixture, whose manager lives as long as the test body; here the manager has to die
// before the handle.
TEST(TweenHandleLifetime, OutlivesItsManager) {
    engine::Scene scene;
    engine::Transform& target = scene.CreateObject("Target").GetTransform();
    engine::TweenHandle handle;
    {
        engine::TweenManager manager;
        // Declared after the manager and so undone before it is destroyed.
        const engine::TweenManager::Scope scope(manager);
        handle = tween::MoveTo(target, {1, 0, 0}, 1);
        ASSERT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    // Chained calls through the orphaned handle must do nothing, even a kill that asks for
    // completion.
    handle.SetEase(Ease::Linear).Kill(true);
    EXPECT_EQ(engine::TweenManager::Current(), nullptr);
}

}  // namespace
