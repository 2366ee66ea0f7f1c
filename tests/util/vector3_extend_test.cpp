/*
 * Checks three geometry helpers against small tables of hand-worked values: a signed angle between
 * vectors, a point on the line through two others, and the crossing of two segments in space. The
 * cases centre on the edges, such as zero vectors, equal points, parallel lines and segments that
 * only touch, where the helpers must give a defined result.
 */
#include "src/util/vector3_extend.h"
#include "tests/support/vector_near.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

using test_support::ExpectNear;

TEST(Vector3Extend, AngleSignedIsScaledByTheWholeTripleProduct) {
    struct Case {
        Vector3 v1, v2, n;
        float expected;
    };
    // The result is the angle in degrees times the dot product of v1 x v2 with n, so lengths
    // matter and not just the sign. For (1, 0, 0) and (0, 2, 0) that is 90 * 2 = 180.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -90},
        {{1, 0, 0}, {0, 2, 0}, {0, 0, 1}, 180},  // triple product 2
        {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45},
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0},  // parallel: no NaN from rounding
        {{1, 4, 0}, {1, 4, 0}, {0, 0, 1}, 0},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},  // a zero vector has no angle
        {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0},  // normal in the plane of v1 and v2
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3Extend::GetAngleSigned(c.v1, c.v2, c.n), c.expected, 1e-3f)
            << "v2 (" << c.v2.x << ", " << c.v2.y << ", " << c.v2.z << ") n.z " << c.n.z;
    }
}

TEST(Vector3Extend, BetweenPointsByShareAndByDistance) {
    const Vector3 start{0, 0, 0};
    const Vector3 end{10, 0, 0};
    ExpectNear(Vector3Extend::GetBetweenPointPre(start, end, 0.25f), {2.5f, 0, 0});
    ExpectNear(Vector3Extend::GetBetweenPointPre(start, end, 1.0f), end);
    // Shares are not clamped: 1.5 of a length of 10 lands at 15, beyond the end. A negative
    // distance likewise lands behind the start.
    ExpectNear(Vector3Extend::GetBetweenPointPre(start, end, 1.5f), {15, 0, 0});
    ExpectNear(Vector3Extend::GetBetweenPointPre({1, 1, 1}, {1, 5, 1}, 0.5f), {1, 3, 1});
    ExpectNear(Vector3Extend::GetBetweenPointDis(start, end, 3.0f), {3, 0, 0});
    ExpectNear(Vector3Extend::GetBetweenPointDis(start, end, -2.0f), {-2, 0, 0});
    // Equal ends have no direction: both stay at start.
    ExpectNear(Vector3Extend::GetBetweenPointPre({2, 3, 4}, {2, 3, 4}, 0.5f), {2, 3, 4});
    ExpectNear(Vector3Extend::GetBetweenPointDis({2, 3, 4}, {2, 3, 4}, 7.0f), {2, 3, 4});
}

TEST(Vector3Extend, IntersectOnlyWhenSegmentsCross) {
    struct Case {
        const char* name;
        Vector3 a, b, c, d;
        bool crosses;
        Vector3 point;
    };
    // A crossing has to lie strictly inside both segments, so touching ends do not count. In the
    // case beyond the segments, the lines meet at (1.5, 1.5), past the first segment's end at (1,
    // 1).
    const Case cases[] = {
        {"diagonals cross", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"off-centre crossing", {0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}, true, {1, 0, 0}},
        {"crossing in a tilted plane", {0, 0, 0}, {0, 2, 2}, {0, 0, 2}, {0, 2, 0}, true, {0, 1, 1}},
        {"touching at an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, {}},
        {"end on the other's middle", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, {}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, {}},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {}},
        {"different planes", {0, 0, 0}, {2, 2, 0}, {0, 2, 1}, {2, 0, 1}, false, {}},
        {"lines cross beyond the segments", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, false, {}},
        {"boxes overlap, no crossing", {0, 0, 0}, {2, 2, 0}, {1.5f, 0, 0}, {2, 1, 0}, false, {}},
    };
    for (const Case& c : cases) {
        // The point starts at a value that no case expects, which shows that the helper writes its
        // output on failure too, resetting it to zero.
        Vector3 point{9, 9, 9};
        EXPECT_EQ(Vector3Extend::TryGetIntersectPoint(c.a, c.b, c.c, c.d, point), c.crosses) << c.name;
        ExpectNear(point, c.point);
    }
}

}  // namespace
