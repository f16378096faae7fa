/*
 * Pins down who may strike whom, and how a collider leads to the object that takes the damage. The
 * side rule is put to a stub with fixed answers and needs no engine. The collider lookup runs on a
 * small loaded scene, where the taker reached from each collider is compared with the one looked
 * up on its object, and the collider's layer with the side of that taker.
 */
#include "game/combat/IDamageTaker.h"

#include <gtest/gtest.h>

#include "game/combat/CombatFixtures.h"
#include "platform/physics/Collider.h"

namespace th {
namespace {

// The position is constant and damage is ignored, so side and death are all that can change the
// answer of the rule under test.
struct FixedTaker final : IDamageTaker {
    FixedTaker(bool enemy, bool dead) : enemy(enemy), dead(dead) {}
    void TakeDamage(float) override {}
    bool IsEnemy() const override { return enemy; }
    bool IsDeath() const override { return dead; }
    Vec3 GetPosition() const override { return {}; }
    bool enemy;
    bool dead;
};

TEST(SideRule, AttackersStrikeOnlyLivingTakersOfTheOtherSide) {
    struct Case {
        const char* name;
        bool attackerIsEnemy;
        bool takerIsEnemy;
        bool takerIsDead;
        bool strikeable;
    };
    // A taker is strikeable when its side differs from the attacker's and it is alive. Dead takers
    // on the attacker's own side are the two combinations not listed.
    const Case cases[] = {
        {"defender on a raider or tree", false, true, false, true},
        {"defender on a dead raider or felled tree", false, true, true, false},
        {"defender on a defender", false, false, false, false},
        {"raider on a defender", true, false, false, true},
        {"raider on a dead defender or fallen building", true, false, true, false},
        {"raider on a raider or tree", true, true, false, false},
    };
    for (const Case& c : cases) {
        FixedTaker taker(c.takerIsEnemy, c.takerIsDead);
        EXPECT_EQ(IsStrikeable(taker, c.attackerIsEnemy), c.strikeable) << c.name;
    }
}

// Strikes read the taker straight off each collider they find, and search only the side they may
// hit: every collider must lead to the taker of its own object, whichever comes first on it.
TEST(DamageTakerOf, EveryColliderLeadsToTheTakerOnItsOwnObject) {
    TestEngine t;
    RegisterCombatFixtures(t);
    // Soldier's second collider is a trigger and must lead to the taker too. Shield has a collider
    // but no taker, so its layer stays 0 although its parent is on the defenders' layer.
    t.Load(Scene({Taker("Raider", "[0, 0, 0]", true, false, true),
                  R"({"name": "Soldier", "position": [3, 0, 0], "components": [
                      {"type": "RecordingTaker", "isEnemy": false},
                      {"type": "SphereCollider", "radius": 0.5},
                      {"type": "SphereCollider", "radius": 2, "isTrigger": true}],
                    "children": [{"name": "Shield", "components": [{"type": "BoxCollider"}]}]})",
                  R"({"name": "Rock", "components": [{"type": "SphereCollider"}]})"}));
    struct Case {
        const char* object;
        int colliders;
        int layer;
    };
    for (Case c : {Case{"Raider", 2, kRaidersLayer}, Case{"Soldier", 2, kDefendersLayer},
                   Case{"Shield", 1, 0}, Case{"Rock", 1, 0}}) {
        SceneObject& object = t.Find(c.object);
        const std::vector<Collider*> colliders = object.GetComponents<Collider>();
        // Without this count, an object that lost its colliders would pass, because the loop below
        // would check nothing.
        ASSERT_EQ(static_cast<int>(colliders.size()), c.colliders) << c.object;
        for (const Collider* collider : colliders) {
            EXPECT_EQ(collider->Layer(), c.layer) << c.object;
            EXPECT_TRUE(DamageTakerOf(*collider) == DamageTakerOn(object)) << c.object;
        }
    }
    EXPECT_FALSE(DamageTakerOf(t.Get<Collider>("Rock"))) << "a collider on no taker leads to none";
}

}  // namespace
}  // namespace th
