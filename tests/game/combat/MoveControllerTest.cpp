/*
 * Drives a walker through its MoveController and reads the results from the NavAgent on the same
 * object. Priority and direction tests look at the agent's settings and destination straight after
 * the calls, with no frame between. The walking test steps the engine and follows the character
 * through moving, switching the agent off, and switching it on again.
 */
#include "game/combat/MoveController.h"

#include <gtest/gtest.h>

#include "game/combat/CombatFixtures.h"
#include "platform/navigation/NavAgent.h"

namespace th {
namespace {

class MoveControllerTest : public ::testing::Test {
protected:
    // The agent stands on the mesh from its first navigation step, so one frame runs before any
    // test body.
    MoveControllerTest() {
        t.Load(Scene({Floor(), Walker("[0, 0, 0]", 0.1f)}));
        t.Step();
    }
    MoveController& mover() { return t.Get<MoveController>("Walker"); }
    NavAgent& agent() { return t.Get<NavAgent>("Walker"); }
    TestEngine t;
};

TEST_F(MoveControllerTest, PriorityIsClampedIntoTheAgentsRange) {
    const std::pair<int, int> cases[] = {{150, 99}, {-3, 0}, {0, 0}, {99, 99}, {42, 42}};
    for (auto [asked, expected] : cases) {
        mover().SetPriority(asked);
        EXPECT_EQ(agent().AvoidancePriority(), expected) << "asked " << asked;
    }
}

// The destination runs ahead by direction x speed x frame time per call; the character follows.
TEST_F(MoveControllerTest, MoveToDirectionAdvancesTheDestinationByDirectionTimesSpeed) {
    mover().SetSpeed(4);
    EXPECT_FLOAT_EQ(agent().MaxSpeed(), 4);
    const float frame = t.engine.Time().Delta();
    struct Case {
        Vec3 direction;
        Vec3 expectedStep;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0.5f, 0, 0}, {0.5f * 4 * frame, 0, 0}},
        {{0, 0, -1}, {0, 0, -4 * frame}},
    };
    for (const Case& c : cases) {
        Vec3 before = agent().Destination();
        // No frame runs between the calls, so each must build on the last destination, not on the
        // character's position. Direction 0.5 at speed 4 gives 10 x 0.5 x 4 = 20 frame times of
        // travel.
        for (int i = 0; i < 10; ++i) {
            mover().MoveToDirection(c.direction);
        }
        Vec3 moved = agent().Destination() - before;
        EXPECT_NEAR(moved.x, 10 * c.expectedStep.x, 1e-3f);
        EXPECT_NEAR(moved.z, 10 * c.expectedStep.z, 1e-3f);
    }
}

TEST_F(MoveControllerTest, AWalkerFollowsTheDestinationHaltsWithItsAgentOffAndStaysHaltedOnceOn) {
    mover().SetSpeed(4);
    mover().MoveToPoint({6, 0, 0});
    // At speed 4 the walker covers at most 4 of the 6 units in this second, so it is still under
    // way when its velocity is read.
    t.StepSeconds(1);
    EXPECT_GT(mover().GetAgentVelocity().x, 1);

    mover().AgentOff();
    t.Step();
    Vec3 stopped = t.Find("Walker").Transform().Position();
    t.StepSeconds(1);
    EXPECT_EQ(mover().GetAgentVelocity(), Vec3::Zero());
    EXPECT_EQ(t.Find("Walker").Transform().Position(), stopped);

    // Back on, it stays where it stands until it is sent on.
    mover().AgentOn();
    t.StepSeconds(1);
    EXPECT_LT(Distance(t.Find("Walker").Transform().Position(), stopped), 0.01f);
    mover().MoveToPoint({6, 0, 0});
    t.StepSeconds(3);
    EXPECT_NEAR(t.Find("Walker").Transform().Position().x, 6, 0.3f);
}

}  // namespace
}  // namespace th
