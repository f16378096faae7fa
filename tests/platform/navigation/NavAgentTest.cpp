#include "platform/navigation/NavAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/NavigationScenes.h"
#include "support/TestEngine.h"

namespace th {
namespace {

bool InsideFootprint(Vec3 p, Vec3 center, Vec3 half) {
    return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
}

// A block from x -2 to 2 and z -4 to 4 stands between the walker and its destination.
TEST(NavAgent, WalksRoundABlockToItsDestinationFacingWhereItGoes) {
    TestEngine t;
    t.Load(Scene({Ground(), Block("Block", "[0, 1, 0]", "[4, 2, 8]"), Agent("Walker", "[-6, 0, 0]")}));
    NavAgent& agent = t.Get<NavAgent>("Walker");
    th::Transform& walker = t.Find("Walker").Transform();
    agent.SetDestination({6, 0, 0});

    bool faced = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        t.Step();
        ASSERT_FALSE(InsideFootprint(walker.Position(), {0, 0, 0}, {2, 0, 4})) << "frame " << frame;
        const Vec3 velocity = agent.Velocity();
        if (velocity.Length() > 2 && Dot(walker.Forward(), velocity.Normalized()) > 0.95f) {
            faced = true;
        }
    }
    EXPECT_LT(Distance(walker.Position(), {6, 0, 0}), 0.3f);
    EXPECT_NEAR(walker.Position().y, 0, 0.05f);
    EXPECT_TRUE(faced) << "the walker turns to face along its velocity";
    EXPECT_LT(agent.Velocity().Length(), 0.1f) << "it comes to rest at its destination";
}

// An agent of the scene file is placed when the mesh is built; one added later is placed at once.
TEST(NavAgent, WalksWhetherAddedBeforeOrAfterTheMeshWasBuilt) {
    for (bool addedLater : {false, true}) {
        SCOPED_TRACE(addedLater ? "added after the build" : "in the scene file");
        TestEngine t;
        t.Load(Scene(addedLater ? std::vector<std::string>{Ground()}
                                : std::vector<std::string>{Ground(), Agent("Walker", "[-5, 0, 3]")}));
        if (addedLater) {
            SceneObject& walker = t.engine.CreateObject("Walker");
            walker.Transform().SetPosition({-5, 0, 3});
            walker.AddComponent<NavAgent>();
        }
        t.Get<NavAgent>("Walker").SetDestination({5, 0, -3});
        t.StepSeconds(5);
        EXPECT_LT(Distance(t.Find("Walker").Transform().Position(), {5, 0, -3}), 0.3f);
    }
}

TEST(NavAgent, KeepsItsDestinationOnTheMesh) {
    TestEngine t;
    t.Load(Scene({Ground(), Block("Block", "[0, 1, 0]", "[4, 2, 4]"), Agent("Walker", "[-6, 0, 0]")}));
    NavAgent& agent = t.Get<NavAgent>("Walker");
    struct Case {
        const char* what;
        Vec3 asked;
    };
    const Case cases[] = {{"inside the block", {0.5f, 0, 0}},
                          {"above the ground", {-8, 3, 2}},
                          {"beyond the ground's edge", {18, 0, 0}}};
    for (const Case& c : cases) {
        agent.SetDestination(c.asked);
        const Vec3 kept = agent.Destination();
        EXPECT_FALSE(InsideFootprint(kept, {0, 0, 0}, {2, 0, 2})) << c.what;
        EXPECT_LE(std::max(std::abs(kept.x), std::abs(kept.z)), 15) << c.what;
        EXPECT_NEAR(kept.y, 0, 0.05f) << c.what;
        EXPECT_LT(Distance(kept, {c.asked.x, 0, c.asked.z}), 3.6f) << c.what << ": the nearest point is kept";
    }
}

// A point with no mesh anywhere near it cannot be kept on the mesh: the agent walks on to the
// destination it had, and reports that one.
TEST(NavAgent, APointFarFromTheMeshLeavesTheLastDestinationStanding) {
    TestEngine t;
    t.Load(Scene({Ground(), Agent("Walker", "[-6, 0, 0]")}));
    NavAgent& agent = t.Get<NavAgent>("Walker");
    agent.SetDestination({6, 0, 0});
    t.Step();

    agent.SetDestination({80, 0, 0});
    EXPECT_LT(Distance(agent.Destination(), {6, 0, 0}), 0.1f);
    t.StepSeconds(5);
    EXPECT_LT(Distance(t.Find("Walker").Transform().Position(), {6, 0, 0}), 0.3f);
}

// Switching an agent back on (a character brought back to life) must not send it on to the
// destination it had before it was switched off.
TEST(NavAgent, SwitchedOffStandsStillAndSwitchedOnStaysWhereItStandsUntilSentOn) {
    TestEngine t;
    t.Load(Scene({Ground(), Agent("Walker", "[-6, 0, 0]")}));
    NavAgent& agent = t.Get<NavAgent>("Walker");
    th::Transform& walker = t.Find("Walker").Transform();
    agent.SetDestination({6, 0, 0});
    t.StepSeconds(1);
    ASSERT_GT(agent.Velocity().x, 1) << "the premise: it is under way";

    agent.SetAgentEnabled(false);
    const Vec3 stopped = walker.Position();
    for (int frame = 0; frame < 60; ++frame) {
        t.Step();
        EXPECT_EQ(agent.Velocity(), Vec3::Zero());
        EXPECT_EQ(walker.Position(), stopped);
    }
    agent.SetAgentEnabled(true);
    t.StepSeconds(2);
    EXPECT_LT(Distance(walker.Position(), stopped), 0.01f) << "switched on, it stays where it stands";
    EXPECT_LT(Distance(agent.Destination(), stopped), 0.01f);

    // Sent somewhere while switched off, it goes there once switched on.
    agent.SetAgentEnabled(false);
    agent.SetDestination({-6, 0, 3});
    t.Step();
    agent.SetAgentEnabled(true);
    t.StepSeconds(5);
    EXPECT_LT(Distance(walker.Position(), {-6, 0, 3}), 0.3f);
}

// An agent standing without a destination does no avoiding of its own: it stays where it is as
// another walks close past it. Standing agents that overlap are still pushed apart.
TEST(NavAgent, StandingWithoutADestinationStaysPutAsOthersPassAndIsPushedApartWhenOverlapping) {
    TestEngine t;
    t.Load(Scene({Ground(), Agent("Stander", "[0, 0, 0]"), Agent("Walker", "[-6, 0, 1.3]"),
                  Agent("Left", "[0, 0, -5]"), Agent("Right", "[0.4, 0, -5]")}));
    t.Step();
    const Vec3 stood = t.Find("Stander").Transform().Position();
    t.Get<NavAgent>("Walker").SetDestination({6, 0, 1.3f});
    float strayed = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        t.Step();
        strayed = std::max(strayed, Distance(t.Find("Stander").Transform().Position(), stood));
    }
    EXPECT_LT(strayed, 0.01f) << "it does not step aside for the walker passing a hand's width away";
    EXPECT_LT(Distance(t.Find("Walker").Transform().Position(), {6, 0, 1.3f}), 0.3f);
    EXPECT_GT(Distance(t.Find("Left").Transform().Position(), t.Find("Right").Transform().Position()), 0.9f)
        << "the two placed into each other are pushed apart";
}

// A crowd all asking for new paths in one frame is planned in turns over the next updates; an
// agent asked again while it waits for its turn goes where it was asked last.
TEST(NavAgent, ManyAskingAtOnceArePlannedInTurnsAndAllGetWhereTheyWereSentLast) {
    constexpr int kColumns = 20;
    constexpr int kRows = 15;
    std::vector<std::string> objects{Ground("[40, 1, 40]")};
    for (int i = 0; i < kColumns * kRows; ++i) {
        const float x = -14 + static_cast<float>(i % kColumns) * 1.5f;
        const float z = -12 + static_cast<float>(i / kColumns) * 1.5f;
        objects.push_back(Agent("Walker" + std::to_string(i),
                                "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]",
                                R"(, "radius": 0.3)"));
    }
    TestEngine t;
    t.Load(Scene(objects));
    std::vector<NavAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < kColumns * kRows; ++i) {
        NavAgent& agent = t.Get<NavAgent>("Walker" + std::to_string(i));
        const Vec3 at = agent.Object().Transform().Position();
        agent.SetDestination(at + Vec3{0, 0, 6});  // all move up one block
        agents.push_back(&agent);
        goals.push_back(at + Vec3{0, 0, 6});
    }
    // The last one asks twice before its turn comes.
    goals.back() = goals.back() + Vec3{1, 0, 0};
    agents.back()->SetDestination(goals.back());

    t.Step();
    const auto underWay = std::count_if(agents.begin(), agents.end(),
                                        [](NavAgent* a) { return a->Velocity().Length() > 0.01f; });
    EXPECT_GT(underWay, 0);
    EXPECT_LT(underWay, static_cast<long>(agents.size())) << "not all planned in one update";
    t.StepSeconds(6);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(Distance(agents[i]->Object().Transform().Position(), goals[i]), 0.4f) << "walker " << i;
    }
}

TEST(NavAgent, AvoidancePriorityIsClampedFromCodeAndFromTheSceneFile) {
    TestEngine t;
    t.Load(Scene({Ground(), Agent("Walker", "[0, 0, 0]", R"(, "avoidancePriority": 500)"),
                  Agent("Other", "[4, 0, 0]", R"(, "avoidancePriority": -20)")}));
    EXPECT_EQ(t.Get<NavAgent>("Walker").AvoidancePriority(), 99);
    EXPECT_EQ(t.Get<NavAgent>("Other").AvoidancePriority(), 0);
    NavAgent& agent = t.Get<NavAgent>("Walker");
    const std::pair<int, int> cases[] = {{150, 99}, {-3, 0}, {0, 0}, {99, 99}, {42, 42}};
    for (auto [asked, expected] : cases) {
        agent.SetAvoidancePriority(asked);
        EXPECT_EQ(agent.AvoidancePriority(), expected) << "asked " << asked;
    }
}

}  // namespace
}  // namespace th
