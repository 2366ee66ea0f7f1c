/*
 * Checks how engine::Animator moves between named states: timed fades, fades interrupted by other
 * requests, immediate switches and refused requests. Time passes only through StepFrames, and the
 * expected figures follow from 60 frames a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "tests/support/app_fixture.h"

namespace {

class AnimatorTest : public test_support::AppFixture {
protected:
    // The base fixture is constructed first, so its scene exists by the time the reference is
    // bound. Idle is added first and is the current state without any call to Play.
    AnimatorTest() : animator(Scene().CreateObject("Player").AddComponent<engine::Animator>()) {
        for (const char* state : {"Idle", "Walk", "Dispirited", "Celebrate1", "Celebrate2", "Victory"}) {
            animator.AddState(state);
        }
    }

    engine::Animator& animator;
};

TEST_F(AnimatorTest, CrossFadeBlendsOverItsFixedTimeThenSwitches) {
    EXPECT_EQ(animator.CurrentState(), "Idle");
    ASSERT_TRUE(animator.CrossFade("Walk", 0.2f));

    // Six frames are 0.1 s, half of the 0.2 s fade. The old state remains current until the fade
    // is complete.
    StepFrames(6);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_EQ(animator.TargetState(), "Walk");
    EXPECT_NEAR(animator.BlendWeight(), 0.5f, 1e-4f);

    StepFrames(6);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_FALSE(animator.IsFading());
    EXPECT_EQ(animator.TargetState(), "");
    EXPECT_EQ(animator.BlendWeight(), 0);
    // With the 12 frames of the fade this makes 30, or 0.5 s, half of the default one-second
    // cycle. A clock started at the fade's end would show only 0.3.
    StepFrames(18);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);  // the walk's clock ran from the fade's start
}

TEST_F(AnimatorTest, RequestsDuringAFade) {
    // After 3 of the fade's 12 frames the weight is 0.25 and Idle dominates; after 9 it is 0.75
    // and Walk does. A new fade starts from the dominating state.
    struct Case {
        int framesIntoFade;
        const char* request;
        float seconds;
        const char* current;
        const char* target;
    };
    // A fade from Idle to Walk over 0.2 s, interrupted after some frames.
    const Case cases[] = {
        {3, "Walk", 0.1f, "Idle", "Walk"},        // the same fade goes on
        {3, "Idle", 0.1f, "Idle", ""},            // back to what dominates: the fade is dropped
        {9, "Walk", 0.1f, "Idle", "Walk"},        // still the same fade
        {9, "Victory", 0.1f, "Walk", "Victory"},  // the walk dominates and the new fade starts from it
        {3, "Dispirited", 0.1f, "Idle", "Dispirited"},
        {3, "Celebrate2", 0, "Celebrate2", ""},  // no fade time: at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request + std::string(" after ") + std::to_string(c.framesIntoFade));
        // Play drops whatever fade the previous case left behind, so the cases do not depend on
        // their order.
        animator.Play("Idle");
        animator.CrossFade("Walk", 0.2f);
        StepFrames(c.framesIntoFade);
        ASSERT_TRUE(animator.CrossFade(c.request, c.seconds));
        EXPECT_EQ(animator.CurrentState(), c.current);
        EXPECT_EQ(animator.TargetState(), c.target);
    }
}

TEST_F(AnimatorTest, UnknownStatesAndDuplicatesAreRefused) {
    engine::LogCapture log;
    // A fade is under way on purpose: the refused requests below must leave it as it is.
    animator.CrossFade("Walk", 0.2f);
    EXPECT_FALSE(animator.CrossFade("Run", 0.1f));
    EXPECT_FALSE(animator.Play("Run"));
    EXPECT_FALSE(animator.AddState("Walk"));
    EXPECT_FALSE(animator.AddState("Jump", 0));
    EXPECT_EQ(animator.TargetState(), "Walk");
    // Two errors, one from CrossFade and one from Play.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Animator Player has no state Run"), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Animator Player already has a state Walk"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Animator state Jump needs a positive length"));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndTheClockCountsCycles) {
    animator.AddState("Spin", 0.5f);
    animator.CrossFade("Walk", 0.2f);
    StepFrames(3);
    ASSERT_TRUE(animator.Play("Spin"));
    EXPECT_EQ(animator.CurrentState(), "Spin");
    EXPECT_FALSE(animator.IsFading());
    EXPECT_EQ(animator.NormalizedTime(), 0);
    // 45 frames are 0.75 s, one and a half cycles of 0.5 s: the time counts on past 1 instead of
    // wrapping.
    StepFrames(45);
    EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-4f);
}

}  // namespace
