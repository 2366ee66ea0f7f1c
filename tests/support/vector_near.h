/*
 * Compares vectors with a tolerance and reports both when they differ.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vector3.h"

namespace test_support {

// Whether every component of `actual` is within `tolerance` of `expected`; a failure shows both vectors.
inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-4f) {
    // Each axis is checked alone and the limit itself passes. A NaN component makes its comparison
    // false and so fails.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// A failure doesn't stop the test, and is reported at this helper's line, not the caller's.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(Near(actual, expected, tolerance));
}

}  // namespace test_support
