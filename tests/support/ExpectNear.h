#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Math.h"

namespace th {

// Every coordinate within 1e-4 of the expected point.
inline void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace th
