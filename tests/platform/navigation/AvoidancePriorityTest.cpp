#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationScenes.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Two agents meet head-on in a corridor four units wide along x; each has its own line, z = 0.
struct CorridorMeeting {
    float westLeavesLine = 0;  // the furthest each strayed from z = 0 while passing
    float eastLeavesLine = 0;
    bool bothArrived = false;
};

CorridorMeeting Meet(int westPriority, int eastPriority) {
    TestEngine t;
    t.Load(Scene({Ground(), Block("NorthWall", "[0, 1, 2.5]", "[30, 2, 1]"),
                  Block("SouthWall", "[0, 1, -2.5]", "[30, 2, 1]"),
                  Agent("West", "[-8, 0, 0]", R"(, "avoidancePriority": )" + std::to_string(westPriority)),
                  Agent("East", "[8, 0, 0]", R"(, "avoidancePriority": )" + std::to_string(eastPriority))}));
    NavAgent& west = t.Get<NavAgent>("West");
    NavAgent& east = t.Get<NavAgent>("East");
    west.SetDestination({8, 0, 0});
    east.SetDestination({-8, 0, 0});
    CorridorMeeting meeting;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        t.Step();
        meeting.westLeavesLine =
            std::max(meeting.westLeavesLine, std::abs(t.Find("West").Transform().Position().z));
        meeting.eastLeavesLine =
            std::max(meeting.eastLeavesLine, std::abs(t.Find("East").Transform().Position().z));
    }
    meeting.bothArrived = Distance(t.Find("West").Transform().Position(), {8, 0, 0}) < 0.5f &&
                          Distance(t.Find("East").Transform().Position(), {-8, 0, 0}) < 0.5f;
    return meeting;
}

// Swapping the numbers swaps who gives way: it is the priority, not the side, that decides;
// equal numbers share the evasion.
TEST(AvoidancePriority, TheHigherNumberLeavesTheLineFurtherHeadOnInACorridor) {
    struct Case {
        int west, east;
    };
    for (Case c : {Case{90, 10}, Case{10, 90}, Case{99, 0}, Case{30, 70}, Case{50, 50}}) {
        SCOPED_TRACE(testing::Message() << "west " << c.west << ", east " << c.east);
        const CorridorMeeting m = Meet(c.west, c.east);
        if (c.west == c.east) {
            EXPECT_NEAR(m.westLeavesLine, m.eastLeavesLine, 0.02f);
        } else {
            const bool westGivesWay = c.west > c.east;
            const float yielder = westGivesWay ? m.westLeavesLine : m.eastLeavesLine;
            const float holder = westGivesWay ? m.eastLeavesLine : m.westLeavesLine;
            EXPECT_GT(yielder, holder + 0.1f) << "gives way " << yielder << ", holds " << holder;
        }
        EXPECT_TRUE(m.bothArrived);
    }
}

}  // namespace
}  // namespace th
