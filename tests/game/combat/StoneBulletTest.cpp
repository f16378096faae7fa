/*
 * Follows a thrown stone frame by frame, from the hand to the hit or to an early end. A StoneGun
 * makes and throws the stone, a recording taker notes the frame and damage of each hit, and the
 * scene is searched by name for the stone and its hit effect. Frames are a fixed eighth of a
 * second, so positions and hit frames can be worked out by hand. The first pass of a timed flight
 * runs inside the throw itself, which shifts the later counts by one.
 */
#include "game/combat/StoneBullet.h"

#include <gtest/gtest.h>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"
#include "game/combat/StoneGun.h"
#include "support/ExpectNear.h"

namespace th {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary: a 0.5 s flight is exactly four passes

// A throwing hand at (0.5, 1.5, 0) and a raider stand-in "Target" at (8, 0, 0).
struct Range {
    explicit Range(const std::string& moveDuration) {
        RegisterCombatFixtures(t);
        t.Load(SceneWithTemplates({Thrower(), Taker("Target", "[8, 0, 0]", true)},
                                  StoneTemplates(moveDuration)));
        t.Step(1, kFrame);
    }
    StoneGun& gun() { return t.Get<StoneGun>("Thrower"); }
    RecordingTaker& target() { return t.Get<RecordingTaker>("Target"); }
    Ref<IDamageTaker> targetRef() { return DamageTakerOn(t.Find("Target")); }
    bool Exists(const std::string& name) { return t.engine.FindByName(name) != nullptr; }
    TestEngine t;
};

TEST(StoneBullet, FliesAHighArcAfterItsTargetAndHitsWhenTheFlightTimeIsUp) {
    Range range("0.5");
    range.gun().SpawnBullet();
    Transform& stone = range.t.Find("Stone").Transform();
    ASSERT_EQ(stone.Parent(), &range.t.Find("Hand").Transform()) << "the premise: held in the hand";
    std::uint64_t throwFrame = range.t.engine.Time().FrameCount();

    range.gun().ThrowToTarget(range.targetRef(), 7);
    EXPECT_EQ(stone.Parent(), nullptr) << "let go of the hand";
    // The first pass runs inside the throw: u = 0.25, 3.519 above the line from the hand.
    ExpectNear(stone.Position(), {2.375f, 4.644375f, 0}, "first pass");

    // The target steps aside in mid-flight. Half way the stone is at z = 2, half of the new 4, so
    // the line is drawn afresh from the release point to where the target stands now.
    range.t.Find("Target").Transform().SetPosition({8, 0, 4});
    range.t.Step(1, kFrame);
    ExpectNear(stone.Position(), {4.25f, 6.26f, 2},
               "half way: 5.51 above the line to where the target is now");

    // These passes bring u to 0.75 and then 1. Reaching the end does not hit yet; that takes one
    // more frame, the fourth after the throw.
    range.t.Step(2, kFrame);
    ExpectNear(stone.Position(), {8, 4.8975f, 4}, "the last pass ends 4.8975 above the target");
    EXPECT_TRUE(range.target().hits.empty());

    range.t.Step(1, kFrame);
    ASSERT_EQ(range.target().hits.size(), 1u);
    EXPECT_EQ(range.target().hits[0].frame, throwFrame + 4) << "the flight time after the throw";
    EXPECT_EQ(range.target().hits[0].damage, 7);
    EXPECT_FALSE(range.Exists("Stone"));
    ExpectNear(range.t.Find("StoneHit").Transform().Position(), {8, 4.8975f, 4},
               "the hit effect where it ended");

    // Two seconds are 16 frames of 0.125 s; the extra 0.2 s keeps the check clear of the exact
    // frame of removal.
    range.t.StepSeconds(2.2f, kFrame);
    EXPECT_FALSE(range.Exists("StoneHit")) << "the hit effect lasts 2 seconds";
}

TEST(StoneBullet, WithNoFlightTimeHitsInsideTheThrowWhereItLeftTheHand) {
    Range range("0");
    range.gun().SpawnBullet();
    // With a zero duration no point of the arc is taken: a pass at u = 1 would have put the effect
    // at (8, 4.8975, 0) instead of at the hand.
    range.gun().ThrowToTarget(range.targetRef(), 5);

    ASSERT_EQ(range.target().hits.size(), 1u);
    EXPECT_EQ(range.target().hits[0].frame, range.t.engine.Time().FrameCount());
    ExpectNear(range.t.Find("StoneHit").Transform().Position(), {0.5f, 1.5f, 0}, "the release point");
    range.t.Step(1, kFrame);
    EXPECT_FALSE(range.Exists("Stone"));
}

TEST(StoneBullet, ATargetThatDiesStillGetsTheCallOneThatIsRemovedEndsTheFlight) {
    struct Case {
        const char* name;
        bool removeTarget;
    };
    // A dead target keeps its object, so the stone flies on and still delivers its call. A removed
    // one leaves nothing to hit, so the stone goes without a hit effect.
    for (const Case c : {Case{"dies in flight", false}, Case{"removed in flight", true}}) {
        Range range("0.5");
        range.gun().ThrowToTarget(range.targetRef(), 5);
        range.t.Step(1, kFrame);
        if (c.removeTarget) {
            range.t.engine.Destroy(range.t.Find("Target"));
        } else {
            range.target().SetDeath(true);
        }
        range.t.Step(2, kFrame);
        EXPECT_EQ(range.Exists("Stone"), !c.removeTarget)
            << c.name << ": a quarter of the flight still to go";

        // The hit falls on the first of these frames, four after the throw. The effect lasts 2
        // seconds, so it is still there to be found.
        range.t.Step(3, kFrame);
        EXPECT_FALSE(range.Exists("Stone")) << c.name;
        EXPECT_EQ(range.Exists("StoneHit"), !c.removeTarget) << c.name;
        if (!c.removeTarget) {
            EXPECT_EQ(range.target().hits.size(), 1u) << c.name;
        }
    }
}

}  // namespace
}  // namespace th
