/*
 * Tests a component that makes a UI rectangle hop twice, first after a two-second wait and then
 * every three seconds. The tests step the clock to moments just before a hop and at its top, and
 * read the height and scale. Clearing the active flag has to freeze the countdown, not restart it.
 */
#include <gtest/gtest.h>

#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/widgets/ui_jump_tween.h"
#include "tests/ui/widgets/widgets_fixture.h"

namespace {

using widgets_test::WidgetsFixture;

class UIJumpTweenTest : public WidgetsFixture {
protected:
    UIJumpTween& MakeJumper() {
        engine::SceneObject& object = Build("Jumper", R"({"name": "Jumper",
            "rectTransform": {"anchoredPosition": [0, 100]}, "components": [{"type": "UIJumpTween"}]})");
        return *object.GetComponent<UIJumpTween>();
    }
    static float Y(const UIJumpTween& jumper) { return jumper.rect->AnchoredPosition().y; }
};

TEST_F(UIJumpTweenTest, HopsTwiceAfterTheFirstWaitAndAgainEveryLoop) {
    UIJumpTween& jumper = MakeJumper();
    // The template does not set rect, so the component must have found its own rectangle.
    ASSERT_TRUE(jumper.rect);
    StepSeconds(1.95f);
    EXPECT_EQ(Y(jumper), 100.0f);

    StepSeconds(0.35f);  // the top of the first hop, 0.3 s in
    // The hop rises 80 above the resting height of 100, and at the top the rectangle is narrower
    // and taller than at rest.
    EXPECT_NEAR(Y(jumper), 180.0f, 1.0f);
    EXPECT_NEAR(jumper.rect->LocalScale().x, 0.8f, 0.02f);
    EXPECT_NEAR(jumper.rect->LocalScale().y, 1.15f, 0.02f);
    StepSeconds(0.5f);  // the top of the second hop
    EXPECT_NEAR(Y(jumper), 180.0f, 1.0f);
    StepSeconds(0.4f);  // landed, settled
    EXPECT_EQ(Y(jumper), 100.0f);
    EXPECT_EQ(jumper.rect->LocalScale(), engine::Vector3(1, 1, 1));

    StepSeconds(1.7f);  // 4.95 s
    EXPECT_EQ(Y(jumper), 100.0f);
    StepSeconds(0.4f);
    // This is 5.3 s in, three seconds after the first top at 2.3 s, so the next loop is near its
    // top.
    EXPECT_GT(Y(jumper), 175.0f);
}

TEST_F(UIJumpTweenTest, InactiveNeverHopsAndResumesTheCountdownWhereItStood) {
    UIJumpTween& jumper = MakeJumper();
    StepSeconds(1.0f);
    jumper.active = false;
    StepSeconds(6.0f);
    EXPECT_EQ(Y(jumper), 100.0f);
    EXPECT_NEAR(jumper.timer, 1.0f, 0.02f);

    jumper.active = true;
    // One second before the pause and 0.95 s after it make 1.95 s, still short of the wait; the
    // next 0.2 s bring it to 2.15 s, inside the first hop.
    StepSeconds(0.95f);
    EXPECT_EQ(Y(jumper), 100.0f);
    StepSeconds(0.2f);
    EXPECT_GT(Y(jumper), 110.0f);
}

}  // namespace
