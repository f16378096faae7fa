/*
 * Checks the flight height and the two arc forms built on it against worked points, then past the
 * end of the flight. Both forms move along the straight line from start to goal and add the same
 * height, but the pickup form scales that height by the progress u.
 */
#include "platform/core/FlightArc.h"

#include <gtest/gtest.h>

#include "support/ExpectNear.h"

namespace th {
namespace {

// From (0, 0, 0) to a goal at (10, 2, -4): the two forms part ways in how much of the height
// they carry early in the flight.
TEST(FlightArc, BothFormsAtTheMarkedPointsOfTheFlight) {
    const Vec3 start{0, 0, 0};
    const Vec3 goal{10, 2, -4};
    struct Row {
        float u;
        float height;
        Vec3 pickup;
        Vec3 stone;
    };
    // The heights fit 6 - 12.25 * (u - 0.7)^2, with the peak at 0.7. At u = 0.5 the pickup's y is
    // (2 + 5.51) * 0.5 = 3.755, the stone's 1 + 5.51 = 6.51.
    const Row rows[] = {
        {0.0f, -0.0025f, {0, 0, 0}, {0, -0.0025f, 0}},
        {0.5f, 5.51f, {5, (2 + 5.51f) * 0.5f, -2}, {5, 1 + 5.51f, -2}},
        {0.7f, 6.0f, {7, (2 + 6.0f) * 0.7f, -2.8f}, {7, 1.4f + 6.0f, -2.8f}},
        {1.0f, 4.8975f, {10, 2 + 4.8975f, -4}, {10, 2 + 4.8975f, -4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.u);
        EXPECT_NEAR(FlightArcHeight(row.u), row.height, 1e-4f);
        ExpectNear(FlightArcPoint(start, goal, row.u), row.pickup);
        ExpectNear(StoneArcPoint(start, goal, row.u), row.stone);
    }
}

TEST(FlightArc, PastTheEndTheLineStopsAtTheGoalButTheHeightGoesOnFalling) {
    // Start and goal are both at height 0, so y is the arc height alone. An unclamped line would
    // give x = 12.
    const Vec3 goal{10, 0, 0};
    EXPECT_NEAR(FlightArcPoint({}, goal, 1.2f).x, 10, 1e-4f);
    EXPECT_NEAR(FlightArcPoint({}, goal, 1.2f).y, FlightArcHeight(1.2f), 1e-4f);
    EXPECT_NEAR(StoneArcPoint({}, goal, 1.2f).y, FlightArcHeight(1.2f), 1e-4f);
    EXPECT_LT(FlightArcHeight(1.2f), FlightArcHeight(1.0f));
}

}  // namespace
}  // namespace th
