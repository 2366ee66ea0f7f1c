/*
 * Works out angles scaled by a triple product, points along a segment, and the crossing point of
 * two segments in space. The crossing test rejects step by step: different planes, parallel lines,
 * separate bounding boxes, then ends on the same side. Only after that does it divide, so the
 * divisor cannot be zero.
 */
#include "src/util/vector3_extend.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"

using engine::Vector3;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr double kTolerance = 0.000001;

bool BoxesApartOnAxis(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int axis) {
    return std::min(a[axis], b[axis]) > std::max(c[axis], d[axis]) ||
           std::max(a[axis], b[axis]) < std::min(c[axis], d[axis]);
}

}  // namespace

float Vector3Extend::GetAngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    // Rounding can push the dot product of parallel unit vectors just past 1, where acos has no value.
    const float cosine = engine::Clamp(Vector3::Dot(v1.Normalized(), v2.Normalized()), -1.0f, 1.0f);
    return Vector3::Dot(n, Vector3::Cross(v1, v2)) * std::acos(cosine) * kDegreesPerRadian;
}

Vector3 Vector3Extend::GetBetweenPointPre(Vector3 start, Vector3 end, float percentFromStart) {
    // From (0, 0, 0) to (10, 0, 0), a value of 0.3 gives (3, 0, 0).
    return start + (end - start).Normalized() * (Vector3::Distance(start, end) * percentFromStart);
}

Vector3 Vector3Extend::GetBetweenPointDis(Vector3 start, Vector3 end, float distanceFromStart) {
    return start + (end - start).Normalized() * distanceFromStart;
}

bool Vector3Extend::TryGetIntersectPoint(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3& intersectPos) {
    intersectPos = Vector3::Zero();
    const Vector3 ab = b - a;
    const Vector3 ca = a - c;
    const Vector3 cd = d - c;

    const Vector3 caCrossCd = Vector3::Cross(ca, cd);
    // This triple product is zero when all four points share a plane. It grows with the segment
    // lengths, while the tolerance is absolute.
    if (std::fabs(static_cast<double>(Vector3::Dot(caCrossCd, ab))) > kTolerance) {
        return false;
    }
    if (static_cast<double>(Vector3::Cross(ab, cd).SqrMagnitude()) <= kTolerance) {
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (BoxesApartOnAxis(a, b, c, d, axis)) {
            return false;
        }
    }
    // Each segment's ends must lie strictly on opposite sides of the other; touching is not crossing.
    const Vector3 ac = c - a;
    const Vector3 ad = d - a;
    // Writing the test as a negated "greater than" also rejects NaN.
    if (!(Vector3::Dot(Vector3::Cross(ac, ab), Vector3::Cross(ab, ad)) > 0.0f)) {
        return false;
    }
    const Vector3 cb = b - c;
    if (!(Vector3::Dot(caCrossCd, Vector3::Cross(cd, cb)) > 0.0f)) {
        return false;
    }
    const Vector3 cdCrossAb = Vector3::Cross(cd, ab);
    // For a (0, 0, 0), b (2, 0, 0), c (1, -1, 0) and d (1, 1, 0), t is 8 / 16 = 0.5 and the point
    // is (1, 0, 0).
    const float t = Vector3::Dot(caCrossCd, cdCrossAb) / cdCrossAb.SqrMagnitude();
    intersectPos = a + ab * t;
    return true;
}
