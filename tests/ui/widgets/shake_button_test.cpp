/*
 * Tests a button that grows, swings from side to side, returns to rest and pauses, in cycles of
 * two seconds. The tests advance the virtual clock to chosen moments of the cycle and read scale
 * and tilt from the transform. Stopping or disabling has to put the button at rest immediately,
 * and no leftover tweens may gather.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween_manager.h"
#include "src/ui/widgets/shake_button.h"
#include "tests/ui/widgets/widgets_fixture.h"

namespace {

using widgets_test::WidgetsFixture;

class ShakeButtonTest : public WidgetsFixture {
protected:
    ShakeButton& MakeButton(bool autoShake) {
        engine::SceneObject& object = Build("Shaker", std::string(R"({"name": "Shaker", "components": [
            {"type": "ShakeButton", "isEnableAutoShake": )") +
                                                          (autoShake ? "true" : "false") + "}]}");
        return *object.GetComponent<ShakeButton>();
    }

    static bool AtRest(const ShakeButton& shake) {
        const engine::Transform& button = shake.GetTransform();
        return button.LocalScale() == engine::Vector3(1, 1, 1) &&
               button.Rotation() == engine::Quaternion::Identity();
    }
    // The angle has no sign, so swings to either side count alike.
    static float TiltDegrees(const ShakeButton& shake) {
        return engine::Quaternion::Angle(shake.GetTransform().Rotation(), engine::Quaternion::Identity());
    }
};

TEST_F(ShakeButtonTest, WithoutAutoShakeWaitsThenOneCyclePlaysForTwoSecondsAndEndsAtRest) {
    ShakeButton& shake = MakeButton(false);
    StepSeconds(1.0f);
    EXPECT_TRUE(AtRest(shake));
    EXPECT_FALSE(shake._seq.IsActive());

    // Called with false, it plays a single cycle; the later checks see it end and not start again.
    shake._DoShake(false);
    StepSeconds(0.3f);
    EXPECT_NEAR(shake.GetTransform().LocalScale().x, 1.1f, 1e-3f);
    StepSeconds(0.05f);  // the first swing's end
    EXPECT_NEAR(TiltDegrees(shake), 7.0f, 0.1f);
    StepSeconds(0.7f);  // straightened and shrunk back; the rest follows
    EXPECT_TRUE(AtRest(shake));
    EXPECT_TRUE(shake._seq.IsActive());
    StepSeconds(0.9f);  // 1.95 s
    EXPECT_TRUE(shake._seq.IsActive());
    // Now at 2.05 s, just past the cycle's two seconds. The checks at 1.95 s and here enclose its
    // end.
    StepSeconds(0.1f);
    EXPECT_FALSE(shake._seq.IsActive());
    StepSeconds(1.0f);
    EXPECT_TRUE(AtRest(shake));
}

TEST_F(ShakeButtonTest, StopMidSwingStraightensAtOnceAndRestartPlaysFromTheStart) {
    ShakeButton& shake = MakeButton(true);
    StepSeconds(0.45f);
    // Confirms that the button really is tilted; otherwise finding it at rest after the stop would
    // prove nothing.
    ASSERT_GT(TiltDegrees(shake), 1.0f);

    shake._StopShakeTween();
    // No frame has run since the stop, so the call itself must have reset the transform.
    EXPECT_TRUE(AtRest(shake));
    StepSeconds(1.0f);
    EXPECT_TRUE(AtRest(shake));

    shake._RestartShakeTween();
    StepSeconds(0.15f);
    // At 0.15 s a fresh cycle is still growing and has not begun to swing. A sequence resumed from
    // 0.45 s would show a tilt instead.
    EXPECT_GT(shake.GetTransform().LocalScale().x, 1.02f);
    EXPECT_EQ(shake.GetTransform().Rotation(), engine::Quaternion::Identity());
}

TEST_F(ShakeButtonTest, LoopsWhileEnabledAndRestsWhileDisabledWithoutPilingUpShakes) {
    ShakeButton& shake = MakeButton(true);
    StepSeconds(2.45f);  // into the second cycle's swings
    EXPECT_GT(TiltDegrees(shake), 1.0f);
    // Taken 0.45 s into a cycle. The last round below also ends 0.45 s after enabling, so the two
    // counts compare the same moment.
    const int tweens = App().GetTweens().ActiveCount();

    for (int cycle = 0; cycle < 3; ++cycle) {
        shake.Object().SetActive(false);
        EXPECT_TRUE(AtRest(shake));
        StepSeconds(0.5f);
        EXPECT_TRUE(AtRest(shake));
        shake.Object().SetActive(true);
        StepSeconds(0.45f);
        EXPECT_GT(TiltDegrees(shake), 1.0f);
    }
    // A disable that left its tweens alive would raise this count with each of the three rounds.
    EXPECT_EQ(App().GetTweens().ActiveCount(), tweens);
}

}  // namespace
