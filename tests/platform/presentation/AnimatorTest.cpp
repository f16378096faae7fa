/*
 * Exercises an Animator as a store of named triggers and parameters. The fixture loads a scene
 * with two such objects, Hero and Raider, and the tests reach their animators through the engine.
 * A name and the id that Id() returns for it are interchangeable, so a value set through one is
 * read through the other. A trigger has a pending flag and a running count of settings: consuming
 * it clears the flag and leaves the count.
 */
#include "platform/presentation/Animator.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator"}]},
                               {"name": "Raider", "components": [{"type": "Animator"}]}]})");
    }
    Animator& animator() { return t.Get<Animator>("Hero"); }

    TestEngine t;
};

// Nothing draws in tests, so a trigger waits for its consumer as long as it takes.
TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedAndEverySettingIsCounted) {
    animator().SetTrigger("AxeAttack");
    t.Step(3);
    EXPECT_TRUE(animator().IsTriggerSet("AxeAttack"));
    EXPECT_FALSE(animator().IsTriggerSet("TakeDamage"));

    // The first setting is still pending, so this one, made through the id, raises the count to 2
    // but leaves a single trigger to consume.
    animator().SetTrigger(animator().Id("AxeAttack"));
    EXPECT_EQ(animator().TriggerCount("AxeAttack"), 2);
    EXPECT_TRUE(animator().ConsumeTrigger("AxeAttack"));
    EXPECT_FALSE(animator().IsTriggerSet("AxeAttack"));
    EXPECT_FALSE(animator().ConsumeTrigger("AxeAttack")) << "two settings before a consume start one swing";
    EXPECT_EQ(animator().TriggerCount("AxeAttack"), 2);
}

TEST_F(AnimatorTest, ParametersReadBackByNameAndById) {
    const Animator::ParameterId isRun = animator().Id("IsRun");
    const Animator::ParameterId speed = animator().Id("MoveSpeed");
    EXPECT_NE(isRun, speed);
    EXPECT_EQ(animator().Id("IsRun"), isRun);

    animator().SetBool("IsRun", true);
    animator().SetFloat(speed, 2.5f);
    EXPECT_TRUE(animator().GetBool(isRun));
    EXPECT_FLOAT_EQ(animator().GetFloat("MoveSpeed"), 2.5f);
    // A parameter that was not set reads as false or as 0, depending on the getter.
    EXPECT_FALSE(animator().GetBool("IsDeath"));
    EXPECT_EQ(animator().GetFloat("IsDeath"), 0);
}

// The names are shared by every animator; the values and the ids are each animator's own.
TEST_F(AnimatorTest, AnimatorsWithTheSameParametersKeepTheirOwnValues) {
    Animator& raider = t.Get<Animator>("Raider");
    const Animator::ParameterId raiderSpeed = raider.Id("MoveSpeed");
    const Animator::ParameterId raiderRun = raider.Id("IsRun");
    const Animator::ParameterId heroRun = animator().Id("IsRun");
    // Ids follow the order of first use: Raider asked for MoveSpeed (0) and then IsRun (1).
    // Reordering the lookups above changes these numbers.
    EXPECT_EQ(raiderRun, raiderSpeed + 1);
    EXPECT_EQ(heroRun, 0) << "ids count from each animator's first parameter";

    raider.SetBool(raiderRun, true);
    raider.SetFloat(raiderSpeed, 3);
    raider.SetTrigger("TakeDamage");
    EXPECT_FALSE(animator().GetBool(heroRun));
    EXPECT_EQ(animator().GetFloat("MoveSpeed"), 0);
    EXPECT_EQ(animator().TriggerCount("TakeDamage"), 0);
    EXPECT_TRUE(raider.GetBool("IsRun"));
    EXPECT_EQ(raider.GetFloat("MoveSpeed"), 3);
    EXPECT_EQ(raider.TriggerCount("TakeDamage"), 1);
}

}  // namespace
}  // namespace th
