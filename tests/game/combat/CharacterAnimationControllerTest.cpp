/*
 * Loads a small scene with a floor and one Walker, drives it frame by frame, and reads the results
 * back from the Animator and the animation controller. MoveController gives the NavAgent a
 * destination, the agent's velocity decides whether the controller reports running, and the
 * controller passes a speed value on to the animator. Direct calls such as attacks, death and
 * resurrection are checked without a further frame. Each test steps the engine once after loading,
 * before it fetches components or gives orders.
 */
#include "game/combat/CharacterAnimationController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/CombatFixtures.h"
#include "game/combat/MoveController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {
namespace {

// The speed test sees the velocity the agent had after the previous frame's navigation step.
TEST(CharacterAnimation, RunsOnlyStrictlyAboveTheThresholdAndNeverAboveFullSpeed) {
    struct Case {
        float speed;  // 0: never sent anywhere
        float threshold;
        bool runs;
        // Highest MoveSpeed the animator receives: a tenth of the speed, capped at 1, so 7 gives
        // 0.7 and 25 gives 1. Speed 3 gives 0.3, which is not above 0.5, so nothing is written and
        // the peak stays 0.
        float peakMoveSpeed;
    };
    const Case cases[] = {
        {0, 0, false, 0},  // standing still at a threshold of 0: 0 > 0 is false
        {3, 0.5f, false, 0},
        {7, 0.5f, true, 0.7f},
        {25, 0.5f, true, 1},
    };
    for (const Case& c : cases) {
        TestEngine t;
        t.Load(Scene({Floor(), Walker("[0, 0, -15]", c.threshold)}));
        t.Step();
        auto& animation = t.Get<CharacterAnimationController>("Walker");
        auto& animator = t.Get<Animator>("Walker");
        auto& agent = t.Get<NavAgent>("Walker");
        if (c.speed > 0) {
            t.Get<MoveController>("Walker").SetSpeed(c.speed);
            t.Get<MoveController>("Walker").MoveToPoint({0, 0, 15});
        }
        bool everRan = false;
        float peak = 0;
        // The loop must outlast the 30-unit walk, because the checks after it expect a runner to
        // have arrived.
        for (int frame = 0; frame < 360; ++frame) {
            // Read before the step: read afterwards, it would be the velocity the controller only
            // sees in the next frame.
            float seen = Clamp01(agent.Velocity().Length() / 10);
            t.Step();
            EXPECT_EQ(animation.IsRun(), seen > c.threshold) << "speed " << c.speed << " frame " << frame;
            everRan = everRan || animation.IsRun();
            peak = std::max(peak, animator.GetFloat("MoveSpeed"));
            ASSERT_LE(animator.GetFloat("MoveSpeed"), 1.0f) << "speed " << c.speed;
        }
        EXPECT_EQ(everRan, c.runs) << "speed " << c.speed;
        EXPECT_NEAR(peak, c.peakMoveSpeed, 0.02f) << "speed " << c.speed;
        if (c.runs) {
            // Arrived and standing: no longer running, and the run speed keeps its last value.
            EXPECT_FALSE(animation.IsRun()) << "speed " << c.speed;
            // MoveSpeed was last written while the run test still held, so the value it keeps must
            // lie above the threshold.
            EXPECT_GT(animator.GetFloat("MoveSpeed"), c.threshold) << "speed " << c.speed;
        }
    }
}

TEST(CharacterAnimation, AWalkerWithItsAgentOffReadsAsStanding) {
    TestEngine t;
    t.Load(Scene({Floor(), Walker("[0, 0, -15]", 0.1f)}));
    t.Step();
    auto& mover = t.Get<MoveController>("Walker");
    mover.SetSpeed(5);
    mover.MoveToPoint({0, 0, 15});
    t.StepSeconds(1);
    ASSERT_TRUE(t.Get<CharacterAnimationController>("Walker").IsRun());
    mover.AgentOff();
    // The controller sees velocity one frame late, so the first of these two frames may still show
    // the old one.
    t.Step(2);
    EXPECT_FALSE(t.Get<CharacterAnimationController>("Walker").IsRun());
}

TEST(CharacterAnimation, TriggersCountEveryRequest) {
    TestEngine t;
    t.Load(Scene({Floor(), Walker("[0, 0, 0]", 0.1f)}));
    t.Step();
    auto& animation = t.Get<CharacterAnimationController>("Walker");
    auto& animator = t.Get<Animator>("Walker");
    // No frame passes between these calls, so two axe requests must count as 2 and not merge into
    // one.
    animation.AxeAttack();
    animation.AxeAttack();
    animation.HandAttack();
    animation.RangeAttack();
    animation.TakeDamage();
    EXPECT_EQ(animator.TriggerCount("AxeAttack"), 2);
    EXPECT_EQ(animator.TriggerCount("HandAttack"), 1);
    EXPECT_EQ(animator.TriggerCount("RangeAttack"), 1);
    EXPECT_EQ(animator.TriggerCount("TakeDamage"), 1);
}

TEST(CharacterAnimation, DeathAndResurrectionLooksWithAndWithoutOutlineOrEffect) {
    struct Case {
        bool outline;
        bool effect;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        // Every extra starts with a comma because Walker appends it after its last built-in
        // component.
        std::string extras;
        if (c.outline) {
            extras += R"(, {"type": "Outline"})";
        }
        if (c.effect) {
            extras += R"(, {"type": "ParticleEffect", "preset": "sparkle"})";
        }
        std::string walker = Walker("[0, 0, 0]", 0.1f, extras,
                                    c.effect ? R"(, "_resurrectFx": "@walker/ParticleEffect")" : "");
        TestEngine t;
        t.Load(Scene({Floor(), walker}));
        t.Step();
        auto& animation = t.Get<CharacterAnimationController>("Walker");
        auto& animator = t.Get<Animator>("Walker");
        auto* outline = t.Find("Walker").GetComponent<Outline>();
        auto* effect = t.Find("Walker").GetComponent<ParticleEffect>();
        SCOPED_TRACE(testing::Message() << "outline " << c.outline << " effect " << c.effect);

        animation.Die();
        EXPECT_TRUE(animator.GetBool("IsDeath"));
        if (outline) {
            EXPECT_FALSE(outline->IsEnabled());
        }
        animation.Resurrect();
        EXPECT_FALSE(animator.GetBool("IsDeath"));
        if (outline) {
            EXPECT_TRUE(outline->IsEnabled());
        }
        if (effect) {
            // Counted over both calls, so the effect must play once on resurrection and not on
            // death as well.
            EXPECT_EQ(effect->PlayCount(), 1);
        }
    }
}

}  // namespace
}  // namespace th
