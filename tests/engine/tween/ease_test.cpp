/*
 * Checks the easing curves at both ends, which must map to 0 and 1, and at half time, where the
 * value tells one shape from another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    // An Out curve mirrors its In curve, so their half-time values sum to 1, as 0.125 and 0.875
    // do. Back and elastic curves may leave the range from 0 to 1.
    float atHalf;
};

TEST(Ease, StartsAtZeroEndsAtOneAndKeepsItsShape) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},  {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},   {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},   {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f}, {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
