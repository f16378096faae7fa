/*
 * Plays StoneGun in a small scene and judges it by what shows from outside: the children of the
 * hand, objects found by name, the hits the target recorded, and the log. A stone starts as a
 * child of the hand and leaves it when thrown, so a test spawns, throws, then steps past the 0.5 s
 * flight before it counts hits.
 */
#include "game/combat/StoneGun.h"

#include <gtest/gtest.h>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"

namespace th {
namespace {

// A throwing hand "Hand" and a raider stand-in "Target"; stones fly 0.5 s.
struct Range {
    Range() {
        RegisterCombatFixtures(t);
        t.Load(SceneWithTemplates({Thrower(), Taker("Target", "[8, 0, 0]", true)}, StoneTemplates("0.5")));
        t.Step();
    }
    StoneGun& gun() { return t.Get<StoneGun>("Thrower"); }
    // A view of the hand's children, not a copy: ask again after a spawn, throw or removal.
    std::span<Transform* const> held() { return t.Find("Hand").Transform().Children(); }
    RecordingTaker& target() { return t.Get<RecordingTaker>("Target"); }
    Ref<IDamageTaker> targetRef() { return DamageTakerOn(t.Find("Target")); }
    TestEngine t;
};

TEST(StoneGun, TwoSpawnsBeforeOneThrowLeaveTheFirstStoneInTheHandForGood) {
    Range range;
    range.gun().SpawnBullet();
    range.gun().SpawnBullet();
    ASSERT_EQ(range.held().size(), 2u);
    // Kept as a pointer so that the stone left after the throw can be told from the second one.
    Transform* first = range.held()[0];

    range.gun().ThrowToTarget(range.targetRef(), 3);
    range.t.StepSeconds(2);

    EXPECT_EQ(range.target().hits.size(), 1u) << "the second stone was thrown";
    ASSERT_EQ(range.held().size(), 1u);
    EXPECT_EQ(range.held()[0], first);
    EXPECT_EQ(first->LocalPosition(), (Vec3{0, 0, 0})) << "it rests in the hand, never thrown";
}

TEST(StoneGun, AnEmptyHandMakesAStoneAndThrowsItInTheSameCall) {
    struct Case {
        const char* name;
        bool spawnAndRemove;
    };
    // Both rows reach ThrowToTarget with nothing in the hand, one by never spawning, the other by
    // losing its stone.
    for (const Case c : {Case{"never spawned", false}, Case{"held stone removed", true}}) {
        Range range;
        if (c.spawnAndRemove) {
            range.gun().SpawnBullet();
            range.t.engine.Destroy(range.held()[0]->Object());
            range.t.Step();
            ASSERT_TRUE(range.held().empty()) << c.name;
        }

        range.gun().ThrowToTarget(range.targetRef(), 3);
        EXPECT_TRUE(range.held().empty()) << c.name << ": thrown at once";
        EXPECT_NE(range.t.engine.FindByName("Stone"), nullptr) << c.name << ": in flight";
        range.t.StepSeconds(1);
        EXPECT_EQ(range.target().hits.size(), 1u) << c.name;
    }
}

TEST(StoneGun, AThrowWithNothingToAimAtDropsTheStoneInTheHand) {
    Range range;
    range.gun().SpawnBullet();
    range.gun().ThrowToTarget(nullptr, 3);
    range.t.StepSeconds(1);

    EXPECT_TRUE(range.held().empty());
    EXPECT_EQ(range.t.engine.FindByName("Stone"), nullptr);
    EXPECT_EQ(range.t.engine.FindByName("StoneHit"), nullptr);
}

TEST(StoneGun, ATemplateWithoutAStoneIsReportedOnceAtCreation) {
    TestEngine t;
    // The stone template here has a name and no components, so the gun has nothing to throw.
    t.Load(SceneWithTemplates({Thrower()}, R"("stone": {"name": "Pebble"})"));
    t.Step();

    EXPECT_EQ(
        t.Log().Count(
            "warning: StoneGun on Thrower: template stone has no StoneBullet; no stones will be thrown"),
        1u);
}

}  // namespace
}  // namespace th
