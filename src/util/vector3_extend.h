#pragma once

#include "engine/math/vector3.h"

// Vector geometry used by gameplay, gestures and the interface.
class Vector3Extend {
public:
    Vector3Extend() = delete;

    // The angle between v1 and v2 in degrees, multiplied by the whole triple product n · (v1 × v2), not
    // only its sign: unit vectors about a unit normal give a signed angle, longer ones scale it.
    static float GetAngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n);

    // The point at `percentFromStart` of the way from start to end; outside 0..1 it extrapolates.
    static engine::Vector3 GetBetweenPointPre(engine::Vector3 start, engine::Vector3 end,
                                              float percentFromStart);
    // The point `distanceFromStart` from start towards end.
    static engine::Vector3 GetBetweenPointDis(engine::Vector3 start, engine::Vector3 end,
                                              float distanceFromStart);

    // True with the crossing point when segments ab and cd cross in one plane. Parallel segments,
    // segments in different planes and segments that only touch at an end point give false and (0, 0, 0).
    static bool TryGetIntersectPoint(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                     engine::Vector3 d, engine::Vector3& intersectPos);
};
