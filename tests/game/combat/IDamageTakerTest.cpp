#include "game/combat/IDamageTaker.h"

#include <gtest/gtest.h>

namespace th {
namespace {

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

}  // namespace
}  // namespace th
