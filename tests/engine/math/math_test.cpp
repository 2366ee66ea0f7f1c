/*
 * Fixes the numeric conventions of the math types, mostly through tables of inputs and expected
 * results. Angles are in degrees, forward is +z and up is +y, Euler turns apply z, then x, then y,
 * and matrices are stored by column and map depth to the range -1 to 1. Quaternions serve as the
 * reference for signed angles and for matrices, so a change of rotation sense shows up in several
 * groups at once. Rotations are compared by what they do to vectors, because two quaternions of
 * opposite sign are the same rotation. The random tests use fixed seeds and give the same result
 * on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/math/color.h"
#include "engine/math/float_math.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "tests/support/vector_near.h"

namespace engine {
namespace {

using test_support::Near;

// Same rotation (q and -q alike): same images of the three axes.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    // Where three perpendicular axes land settles a rotation completely. The first axis that
    // differs is returned with its own message.
    for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        if (const auto result = Near(a * axis, b * axis); !result) {
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tolerance) {
    // The tolerance is absolute, and the first element outside it is named in the failure.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float expected = row == col ? 1.0f : 0.0f;
            if (std::fabs(m(row, col) - expected) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element (" << row << ", " << col << ") is " << m(row, col);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Scalars ----

TEST(FloatMath, AngleHelpers) {
    struct Case {
        float current, target, delta;
    };
    // The result is the shortest signed turn, so 0 to 270 is -90 and 350 to 10 is 20. Half a turn
    // could go either way and is given as +180, even for 0 to -180. Full turns drop out: 540 is
    // 360 + 180, hence 180.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90},  {0, 180, 180}, {180, 0, 180},  {0, -180, 180},
                          {350, 10, 20}, {10, 350, -20}, {0, 540, 180}, {-720, 45, 45}, {30, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
    // The gap is 20 and the step 30, so the target itself comes back: 10, not the equal angle 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);
    // Half of the 20 degree gap is added to 350, and the result is left at 360 instead of being
    // wrapped to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
}

TEST(FloatMath, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step is a size without direction: from 10 to 0 by 3 gives 7. A step of 20 over a gap of
    // 10 stops at the target.
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {-5, -10, 2, -7}, {4, 4, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(FloatMath, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the size of the numbers: 0.5 apart is equal at a million, and 2
    // apart is not. Near zero a small fixed allowance takes over, so 5e-7 equals 0 while 1e-5 does
    // not.
    const Case cases[] = {
        {1.0f, 1.0f + FLT_EPSILON, true},   {0.0f, 5e-7f, true},        {0.0f, 1e-5f, false},
        {1e6f, 1e6f + 0.5f, true},          {1e6f, 1e6f + 2.0f, false}, {1.0f, 1.001f, false},
        {-1.0f, -1.0f - FLT_EPSILON, true}, {1.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Approximately(c.a, c.b), c.expected);
    }
}

TEST(FloatMath, WrapClampAndRound) {
    EXPECT_FLOAT_EQ(Repeat(7, 3), 1);
    // Negative input wraps up into the range, where std::fmod would give -1.
    EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
    // The value goes up to 2 and back down, a period of 4: 3 is one step past the top, and 5 is
    // one step into the next round.
    EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(PingPong(5, 2), 1);
    // The weight 1.5 is clamped to 1 here, while the unclamped form runs on past the end to 5.
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would divide by zero, so the answer is defined as 0.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 3), 0);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(Clamp(12, 0, 10), 10);
    // Zero counts as positive, so the sign is 1 or -1 and can be used as a factor without wiping
    // out the value.
    EXPECT_FLOAT_EQ(Sign(0), 1);
    EXPECT_FLOAT_EQ(Sign(-0.5f), -1);
    // Halves round away from zero in both directions, not to the nearest even number, which would
    // give 2 and -2.
    EXPECT_EQ(RoundToInt(2.5f), 3);
    EXPECT_EQ(RoundToInt(-2.5f), -3);
    // A plain cast to int would cut -0.5 to 0, so rounding down needs its own step for negative
    // input.
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
}

// ---- Vectors ----

TEST(Vector, NormalizeAndAngles) {
    // A zero vector has no direction, and it stays zero instead of turning into NaN from a
    // division by its length.
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}));
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {2, 2, 0}), 0, 1e-2f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Left()), 180, 1e-4f);
    // There is no angle to a zero vector, and 0 is the agreed answer.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0);
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
}

TEST(Vector, SignedAngleMatchesAngleAxisSense) {
    for (const float degrees : {30.0f, -75.0f, 120.0f}) {
        // Turning forward about up by a known angle and measuring it again ties both functions to
        // one sense of rotation. If just one of them changed sign, this would fail.
        const Vector3 to = Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3::Forward();
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), to, Vector3::Up()), degrees, 1e-3f);
    }
}

TEST(Vector, InterpolationAndSteps) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -1), (Vector3{-2, -4, -6}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), (Vector2{1, 2}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), (Vector3{0, 0, 10}));
    // Start and target are equal and the step is 0, so there is no direction to divide out.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 0), (Vector2{1, 1}));
    // The length is 10 and the limit 5, so the vector is halved. A vector already within the limit
    // comes back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 5), (Vector3{0, 1, 0}));
}

TEST(Vector, Projection) {
    const Vector3 v{3, 4, 5};
    // The length is 2 on purpose: projecting has to divide by the squared length. The dot product
    // is 8, 8 / 4 is 2, and 2 times the normal gives (0, 4, 0).
    const Vector3 n{0, 2, 0};
    EXPECT_TRUE(Near(Vector3::Project(v, n), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, n), {3, 0, 5}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
}

TEST(Vector, ComponentsAndConversions) {
    Vector3 v{1, 2, 3};
    // Writing through the index must reach the z component itself, not a copy.
    v[2] = 7;
    EXPECT_EQ(v, (Vector3{1, 2, 7}));
    EXPECT_EQ(v.XY(), (Vector2{1, 2}));
    EXPECT_EQ(Vector3::FromXY({4, 5}, 6), (Vector3{4, 5, 6}));
    EXPECT_EQ((2.0f * Vector2{1, 2} - Vector2{0, 1} / 2.0f), (Vector2{2, 3.5f}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), (Vector3{1, 4, 3}));
    EXPECT_EQ(Vector2::Max({1, 5}, {2, 4}), (Vector2{2, 5}));
    EXPECT_NE(Vector3::Up(), Vector3::Down());
}

// ---- Quaternions ----

TEST(Quaternion, EulerConvention) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The single-axis rows fix the signs: positive pitch tips forward down, and positive yaw turns
    // it right. The last two rows fix the order. For (90, 90, 0), yaw first would take forward to
    // (1, 0, 0), where the pitch about x leaves it, instead of (0, -1, 0).
    const Case cases[] = {
        {{0, 180, 0}, Vector3::Forward(), {0, 0, -1}},
        {{-90, 0, 0}, Vector3::Forward(), {0, 1, 0}},
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},
        {{0, 90, 0}, Vector3::Forward(), {1, 0, 0}},
        {{0, 0, 90}, Vector3::Right(), {0, 1, 0}},
        // x before y: forward dips to -y, and the turn about y leaves it there.
        {{90, 90, 0}, Vector3::Forward(), {0, -1, 0}},
        // z before x: right rolls to up, then the pitch carries it to forward.
        {{90, 0, 90}, Vector3::Right(), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The pitches stay within 90 degrees of level, 300 being -60. Beyond that, another set of
    // three angles describes the same rotation and could come back instead.
    const Vector3 cases[] = {{30, 45, 60},   {10, 200, 350}, {0, 0, 0},
                             {300, 10, 170}, {89, 120, 45},  {45, 0, 0}};
    for (const Vector3& euler : cases) {
        SCOPED_TRACE(::testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
        const Vector3 back = Quaternion::Euler(euler).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Compared as an angle difference, so a result just below 360 still counts as close to
            // 0.
            EXPECT_NEAR(DeltaAngle(back[i], euler[i]), 0, 2e-2f);
        }
    }
}

TEST(Quaternion, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    // With the pitch at 90 or 270, yaw and roll turn about the same line and only their
    // combination is fixed. The angles that come back may differ from those put in, so the
    // rotations are compared instead.
    for (const Vector3 euler : {Vector3{90, 30, 40}, Vector3{270, 200, 10}}) {
        const Quaternion q = Quaternion::Euler(euler);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q));
    }
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // The axis is made unit length first, since it is compared with the unit axis that comes back.
    const Vector3 axis = Vector3{1, 2, 3}.Normalized();
    float degrees = 0;
    Vector3 back;
    Quaternion::AngleAxis(120, axis).ToAngleAxis(degrees, back);
    EXPECT_NEAR(degrees, 120, 1e-3f);
    EXPECT_TRUE(Near(back, axis));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(20, 50, -30);
    const Quaternion b = Quaternion::Euler(-60, 10, 80);
    const Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(SameRotation(a * a.Inverse(), Quaternion::Identity()));
    EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
    // The squared length is 1 + 4 + 9 + 16 = 30. Inverting by flipping the vector part alone would
    // leave a w of 30, so the inverse has to divide by it.
    const Quaternion unnormalised{1, 2, 3, 4};
    const Quaternion product = unnormalised * unnormalised.Inverse();
    EXPECT_TRUE(Near({product.x, product.y, product.z}, Vector3::Zero(), 1e-6f));
    EXPECT_NEAR(product.w, 1, 1e-6f);
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward need not be unit length, and up need not be at right angles to it.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},      {{1, 0, 0}, {0, 1, 0}},     {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},      {{3, -1, 0.5f}, {0, 1, 0}}, {{0, 0, 2}, {1, 1, 0}},
        {{-2, 0.5f, -1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(Near(q * Vector3::Forward(), f));
        // Forward is met exactly, and up only as closely as that allows: the part of it along
        // forward is removed and the rest made unit length.
        EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::ProjectOnPlane(c.up, f).Normalized()));
    }
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up along forward carries no roll; forward must still be honoured.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation({0, -3, 0}) * Vector3::Forward(), Vector3::Down()));
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // The last two rows are exact opposites, where the cross product is zero and gives no axis, so
    // some perpendicular axis has to be picked. The third row has equal directions and needs no
    // turn.
    const Case cases[] = {{{1, 0, 0}, {0, 1, 0}},
                          {{1, 2, 3}, {-3, 0, 1}},
                          {{0, 0, 1}, {0, 0, 5}},
                          {{1, 0, 0}, {-1, 0, 0}},
                          {{0, 1, 1}, {0, -2, -2}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The turn must be no larger than the angle between the vectors, which rules out an extra
        // twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
}

TEST(Quaternion, SlerpMidpointAndShortWay) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    // The same rotation as b, but its dot product with a is negative. Blending without flipping
    // the sign would go the long way round, 270 degrees, and land at -135 instead of 45.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    const Quaternion half = Quaternion::AngleAxis(45, Vector3::Up());
    for (const Quaternion target : {b, negatedB}) {
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 0.5f), half));
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, target, 0.5f), half));
    }
    // A quarter of the way is a quarter of the angle. Lerp is checked only at its middle and its
    // start, where a normalised straight blend agrees with the arc.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::Up())));
}

TEST(Quaternion, AngleAndRotateTowards) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    // The axis is not unit length, and the 100 degrees expected below hold only if AngleAxis
    // normalises it.
    const Quaternion b = a * Quaternion::AngleAxis(100, Vector3{1, 1, 0});
    EXPECT_NEAR(Quaternion::Angle(a, b), 100, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float rounds away. An
    // angle taken from the dot product alone would read 0 and fail here.
    EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30), b), 70, 1e-3f);
    // The step is longer than the 100 degrees left, so the target is returned exactly.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 500), b);
}

// ---- Matrices ----

TEST(Matrix4x4, AgreesWithQuaternionScaleAndTranslation) {
    struct Case {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // The scales are uneven and one mirrors z, so a wrong order of scaling and rotating cannot go
    // unnoticed.
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4}},
        {{-5, 0, 9}, Quaternion::AngleAxis(170, {1, -1, 2}), {1, 1, -1}},
        {{0, 0, 0}, Quaternion::Identity(), {0.5f, 2, 1}},
    };
    const Vector3 point{0.7f, -1.5f, 2.25f};
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        // A point is scaled first, then rotated, then moved. Below, a vector takes the same path
        // without the move, and the product of the three separate matrices reads right to left.
        EXPECT_TRUE(Near(m.MultiplyPoint(point), c.position + c.rotation * Vector3::Scale(point, c.scale)));
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(point), m.MultiplyPoint(point)));
        EXPECT_TRUE(Near(m.MultiplyVector(point), c.rotation * Vector3::Scale(point, c.scale)));
        const Matrix4x4 composed =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale);
        EXPECT_TRUE(Near(composed.MultiplyPoint(point), m.MultiplyPoint(point)));
    }
    const Quaternion a = Quaternion::Euler(10, 80, -40);
    const Quaternion b = Quaternion::Euler(-30, 5, 60);
    EXPECT_TRUE(Near((Matrix4x4::Rotate(a) * Matrix4x4::Rotate(b)).MultiplyVector(point), (a * b) * point));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    Matrix4x4 general;
    // These fill the matrix in memory order, so its bottom row is 3, 0, 1, 5 and not 0, 0, 0, 1.
    // An inverse that takes a shortcut for plain transforms would fail on it, as it would on the
    // perspective matrix.
    const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, -2, 0, 5};
    std::copy(std::begin(values), std::end(values), general.m);
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100),
        Matrix4x4::LookAt({3, 4, -5}, {0, 1, 0}),
        general,
    };
    for (const Matrix4x4& m : cases) {
        EXPECT_TRUE(NearIdentity(m.Inverse() * m, 1e-4f));
        EXPECT_TRUE(NearIdentity(m * m.Inverse(), 1e-4f));
    }
    // Flattening y makes the determinant 0. Such a matrix has no inverse, and an all-zero one is
    // returned in place of a division by zero.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_FLOAT_EQ(singular.Determinant(), 0);
    for (const float e : singular.Inverse().m) {
        EXPECT_EQ(e, 0.0f);
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
    // The translation fills the fourth column, which is elements 12 to 14 when columns are stored
    // one after another. Code that uploads or copies the raw data depends on this layout.
    EXPECT_EQ(t.Data()[12], 7);
    EXPECT_EQ(t.Data()[13], 8);
    EXPECT_EQ(t.Data()[14], 9);
    EXPECT_EQ(t.Transpose()(3, 0), 7);
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // The field of view is the full vertical angle, so half of it gives the height at distance 1:
    // tan 30 is about 0.577. At the near distance 0.5 the top edge is at about 0.289, and the
    // aspect of 2 doubles that for x.
    const float halfHeight = std::tan(fov * 0.5f * kDegToRad);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, zNear}), {0, 0, -1}));
    // Depth after projection runs from -1 at the near plane to 1 at the far one, which holds only
    // because MultiplyPoint divides by w.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, zFar}), {0, 0, 1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({halfHeight * aspect * zNear, halfHeight * zNear, zNear}), {1, 1, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({-halfHeight * aspect * zFar, -halfHeight * zFar, zFar}), {-1, -1, 1}));
}

TEST(Matrix4x4, OrthoMapsBoxToClipCube) {
    // The arguments are left, right, bottom, top, near and far. The middle of the box is (1, 1,
    // 6), which has to land on the origin.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, 11}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({1, 1, 6}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPutsTargetDownPositiveZ) {
    const Vector3 eye{3, 4, -5};
    const Vector3 target{0, 1, 0};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::Up());
    EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::Zero()));
    // The target ends up straight ahead, at its real distance: the offset (-3, -3, 5) has length
    // of about 6.56, so the view does not scale.
    EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}));
    // World up stays in the upper half of the view; world right of the view direction stays right.
    EXPECT_GT(view.MultiplyVector(Vector3::Up()).y, 0);
    const Vector3 right = Vector3::Cross(Vector3::Up(), target - eye);
    EXPECT_GT(view.MultiplyVector(right).x, 0);
}

// ---- Color ----

TEST(Color, FromHex) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The # is optional, and alpha is 1 unless two more digits give it. "+F0000" and "0xFF0000"
    // have an accepted length and would pass a common number parser, so the digits must be checked
    // one by one.
    const Case cases[] = {
        {"#FF0000", Color::Red()},
        {"00ff00", Color::Green()},
        {"#0000FF80", Color{0, 0, 1, 128.0f / 255.0f}},
        {"fFfFfF00", Color::White().WithAlpha(0)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"FFFFF", std::nullopt},
        {"#FF00001", std::nullopt},
        {"#GG0000", std::nullopt},
        {"##FF0000", std::nullopt},
        {" FF0000", std::nullopt},
        {"FF0000 ", std::nullopt},
        {"0xFF0000", std::nullopt},
        {"+F0000", std::nullopt},
        {"#FF0000FF00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(Color::FromHex(c.text), c.expected);
    }
}

TEST(Color, ToHex) {
    const std::optional<Color> parsed = Color::FromHex("#12ab34cd");
    ASSERT_TRUE(parsed.has_value());
    // The output has no #, uses capitals and always includes alpha.
    EXPECT_EQ(parsed->ToHex(), "12AB34CD");
    // 0.5 times 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}).ToHex(), "FF8000FF");
    // Components outside 0 to 1 are clamped before conversion, or 2 and -1 would not fit in two
    // digits.
    EXPECT_EQ((Color{2, -1, 0, 1}).ToHex(), "FF0000FF");
}

TEST(Color, Arithmetic) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4), Color::White());
    EXPECT_EQ(Color::Yellow() * Color::Cyan(), Color::Green());
    // Adding does not clamp, and alpha takes part like the other components: 1 + 1 - 0 is 2.
    EXPECT_EQ(Color::Red() + Color::Blue() - Color::Clear(), (Color{1, 0, 1, 2}));
    EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// ---- Rect ----

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The lower edges belong to the rectangle and the upper ones do not, so a point on the border
    // of two adjoining rectangles is in just one of them.
    const Case cases[] = {{{0, 0}, true},       {{9.99f, 4.99f}, true}, {{10, 0}, false}, {{0, 5}, false},
                          {{-0.01f, 0}, false}, {{5, 2.5f}, true},      {{10, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
}

TEST(Rect, OverlapsAndGeometry) {
    const Rect r = Rect::MinMax(0, 0, 10, 5);
    EXPECT_EQ(r, (Rect{0, 0, 10, 5}));
    EXPECT_EQ(r.Center(), (Vector2{5, 2.5f}));
    EXPECT_EQ(r.Size(), (Vector2{10, 5}));
    EXPECT_FLOAT_EQ(r.XMax(), 10);
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    EXPECT_TRUE(r.Overlaps({2, 1, 1, 1}));
    // Sharing an edge is not an overlap: this one starts at x = 10, where the first ends, and the
    // next one ends at y = 0, where the first starts.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, -3, 10, 3}));
}

// ---- Random ----

TEST(Random, SameSeedSameStream) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t value = a.NextUInt();
        EXPECT_EQ(value, b.NextUInt());
        // Single draws of two streams may happen to match, so one difference among the hundred is
        // enough.
        differs |= value != other.NextUInt();
    }
    EXPECT_TRUE(differs);
    // Seeding again after many draws must restart the stream with nothing left over from before.
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    EXPECT_EQ(a.OnUnitSphere(), b.OnUnitSphere());
}

TEST(Random, StreamIsPinnedAcrossPlatforms) {
    // Saved games and replays depend on these exact values.
    Random r(42);
    // A separate generator with the same seed, because Value uses up a draw and would shift the
    // sequence checked below.
    Random floats(42);
    // The top 24 bits of the first draw, over 2^24 - 1.
    EXPECT_EQ(floats.Value(), static_cast<float>(0xa15c02b7u >> 8) / static_cast<float>(0xFFFFFF));
    for (const uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(r.NextUInt(), expected);
    }
}

TEST(Random, IntRangeExcludesUpperBoundAndCoversAll) {
    Random r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = r.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // From -3 up to but not including 4 there are seven values, and 2000 draws have to hit each of
    // them.
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range gives the lower bound instead of a remainder by zero or by a
    // negative width.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, too large for an int, so it must not be computed as
        // a signed difference.
        EXPECT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, FloatRangeStaysWithinBoundsAndSpansThem) {
    Random r(5);
    struct Case {
        float min, max;
    };
    // Near a million, floats are 1/16 apart, so the last range holds just 17 values and rounding
    // could easily step over a bound.
    const Case cases[] = {{0, 1}, {-2.5f, 0.1f}, {0.1f, 0.3f}, {1e6f, 1e6f + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
        // The extremes start at the opposite ends, so the first draw replaces them.
        float lowest = c.max;
        float highest = c.min;
        for (int i = 0; i < 20000; ++i) {
            const float value = r.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            // The upper bound may be returned here, unlike in the integer form.
            ASSERT_LE(value, c.max);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // Among 20000 draws some must fall within one percent of each end, which catches a stream
        // that stays in bounds but covers only part of the range.
        const float slack = (c.max - c.min) * 0.01f;
        EXPECT_LE(lowest, c.min + slack);
        EXPECT_GE(highest, c.max - slack);
    }
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, GeometricSamples) {
    Random r(11);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        EXPECT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
        EXPECT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        const Quaternion q = r.Rotation();
        // The dot product with itself is the squared length, so this asks for a unit quaternion.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(Random, SharedIsOneGenerator) {
    // The shared generator keeps its state between calls, so seeding through one call must affect
    // draws made through another. Code that draws from it in between would shift the sequence.
    Random::Shared().Seed(3);
    const uint32_t first = Random::Shared().NextUInt();
    Random::Shared().Seed(3);
    EXPECT_EQ(Random::Shared().NextUInt(), first);
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

}  // namespace
}  // namespace engine
