#include "game/combat/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameRegistration.h"
#include "game/combat/CombatFixtures.h"
#include "game/combat/HP.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/Trail.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so timers land on whole frames

// The hero, steered by the joystick "stick"; `settings` adds the settings a test cares about
// (swing period and wind-up, hit points).
std::string Hero(const std::string& settings = "", const std::string& position = "[0, 0, 0]") {
    return R"({"id": "hero", "name": "Hero", "position": )" + position + R"(, "components": [
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "NavAgent", "radius": 0.5},
        {"type": "Animator"},
        {"type": "Outline"},
        {"type": "Trail"},
        {"type": "HP"},
        {"type": "MoveController"},
        {"type": "CharacterAnimationController", "_animator": "@hero/Animator", "_agent": "@hero/NavAgent"},
        {"type": "PlayerController", "_joystick": "@stick/Joystick", "_moveController": "@hero/MoveController",
         "_animationController": "@hero/CharacterAnimationController", "_axeTarail": "@hero/Trail",
         "_hp": "@hero/HP", "_avoidancePriority": 10, "_maxMoveSpeed": 4, "_damageSize": 7,
         "_attackRange": 2, "_regenHpSize": 0, "_regenHpFrequency": 1000)" +
           settings + "}]}";
}

std::string Stick() {
    return R"({"name": "Ui", "components": [{"type": "Canvas"}],
               "children": [{"id": "stick", "name": "Stick", "components": [{"type": "Joystick"}]}]})";
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// One hero world per test or table row.
class HeroWorld {
public:
    HeroWorld(const std::string& heroSettings, std::vector<std::string> others = {},
              const std::string& heroPosition = "[0, 0, 0]", bool debugKeys = false) {
        RegisterGame(t.engine, {.debugKeys = debugKeys});
        RegisterCombatFixtures(t);
        others.insert(others.begin(), {Floor(), Stick(), Hero(heroSettings, heroPosition)});
        t.Load(Scene(others));
    }
    PlayerController& hero() { return t.Get<PlayerController>("Hero"); }
    Animator& animator() { return t.Get<Animator>("Hero"); }
    RecordingTaker& taker(const std::string& name) { return t.Get<RecordingTaker>(name); }
    Vec3 heroPosition() { return t.Find("Hero").Transform().Position(); }

    // Presses the pointer, then drags it far in `screenDirection` (x right, y down) so the
    // joystick's output is saturated from the next frame on.
    void HoldJoystick(Vec2 screenDirection) {
        t.Input().PointerDown({300, 500});
        t.Step();
        t.Input().PointerMove({300 + 1000 * screenDirection.x, 500 + 1000 * screenDirection.y});
    }

    TestEngine t;
};

TEST(PlayerController, SwingsOnlyOnceSomethingHostileComesIntoReach) {
    HeroWorld w(R"(, "_attackSpeed": 0.5, "_attackAnimDelay": 0.4)",
                {Taker("Soldier", "[0, 0, 1.5]", false), Taker("DeadRaider", "[0, 0, -1.5]", true, true),
                 Taker("Raider", "[9, 0, 0]", true)});
    w.HoldJoystick({1, 0});
    const Vec3 raiderCentre{9, 0.5f, 0};
    const float contact = 2 + 0.5f;  // reach plus the raider's collider radius
    float lastDistance = Distance(w.heroPosition(), raiderCentre);
    bool swung = false;
    for (int frame = 0; frame < 180 && !swung; ++frame) {
        float distance = Distance(w.heroPosition(), raiderCentre);  // where this frame's query is made
        w.t.Step();
        swung = w.animator().TriggerCount("AxeAttack") > 0;
        if (swung) {
            EXPECT_LT(distance, contact + 0.01f);
            EXPECT_GE(lastDistance, contact - 0.01f);
        } else {
            EXPECT_TRUE(w.t.Haptics().Pulses().empty()) << "frame " << frame;
        }
        lastDistance = distance;
    }
    EXPECT_TRUE(swung);
    w.t.StepSeconds(0.5f);
    EXPECT_EQ(w.taker("Raider").hits.size(), 1u);
    EXPECT_TRUE(w.taker("Soldier").hits.empty());
    EXPECT_TRUE(w.taker("DeadRaider").hits.empty());
}

// Frame n gathers n/64 s, so a 0.5 s period is passed (strictly) at frame 33; the period starts
// again with the swing, so the next swing comes 33 frames later.
TEST(PlayerController, OneSwingHitsEveryHostileTakerInReachOncePerColliderAfterTheWindUp) {
    struct Case {
        float animDelay;
        std::uint64_t hitFrame;
    };
    const std::uint64_t swingFrame = 33, lightFrame = swingFrame + 16;
    for (Case c : {Case{0.5f, swingFrame + 32}, Case{0.25f, lightFrame + 1}, Case{0.1f, lightFrame + 1}}) {
        SCOPED_TRACE(testing::Message() << "wind-up " << c.animDelay);
        HeroWorld w(R"(, "_attackSpeed": 0.5, "_attackAnimDelay": )" + std::to_string(c.animDelay),
                    {Taker("Raider", "[1.5, 0, 0]", true), Taker("Tree", "[-1.5, 0, 0]", true, false, true),
                     Taker("Soldier", "[0, 0, 1.5]", false), Taker("DeadRaider", "[0, 0, -1.5]", true, true),
                     Taker("FarRaider", "[8, 0, 0]", true)});
        const Trail& trail = w.t.Get<Trail>("Hero");
        for (std::uint64_t frame = 1; frame <= 70; ++frame) {
            w.t.Step(1, kFrame);
            const int swings = w.animator().TriggerCount("AxeAttack");
            EXPECT_EQ(swings, frame < swingFrame ? 0 : (frame < 2 * swingFrame ? 1 : 2)) << "frame " << frame;
            EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), frame < lightFrame ? 0u : 1u)
                << "frame " << frame;
            EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Medium), frame < c.hitFrame ? 0u : 1u)
                << "frame " << frame;
            const bool bladeShows = frame >= lightFrame && frame < c.hitFrame;
            EXPECT_FLOAT_EQ(trail.StartWidth(), bladeShows ? 0.7f : 0) << "frame " << frame;
        }
        ASSERT_EQ(w.taker("Raider").hits.size(), 1u);
        EXPECT_EQ(w.taker("Raider").hits[0].frame, c.hitFrame);
        EXPECT_FLOAT_EQ(w.taker("Raider").hits[0].damage, 7);
        EXPECT_EQ(w.taker("Tree").hits.size(), 2u);  // one per collider in reach
        EXPECT_TRUE(w.taker("Soldier").hits.empty());
        EXPECT_TRUE(w.taker("DeadRaider").hits.empty());
        EXPECT_TRUE(w.taker("FarRaider").hits.empty());
        EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 0);  // its own collider is in reach too
    }
}

// The hit goes to the list as it stands; a target that died meanwhile ignores it by its own rule.
TEST(PlayerController, ASwingIsNeverCancelledByTheDeathOfTheHeroOrItsTarget) {
    HeroWorld w(R"(, "_attackSpeed": 0.5, "_attackAnimDelay": 0.5)", {Taker("Raider", "[1.5, 0, 0]", true)});
    w.t.Step(40, kFrame);  // the swing started at frame 33
    w.hero().TakeDamage(1000);
    w.taker("Raider").SetDeath(true);
    w.t.Step(40, kFrame);
    ASSERT_EQ(w.taker("Raider").hits.size(), 1u);
    EXPECT_EQ(w.taker("Raider").hits[0].frame, 65u);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Medium), 1u);
    EXPECT_EQ(w.animator().TriggerCount("AxeAttack"), 1);  // nothing new while dead
}

TEST(PlayerController, WithoutTheDebugKeysSpaceDoesNoHarm) {
    HeroWorld w(R"(, "_maxHp": 5, "_attackSpeed": 1000)");
    w.t.Step();
    w.t.Input().KeyDown(Key::Space);
    w.t.Step();
    EXPECT_FLOAT_EQ(w.t.Get<HP>("Hero").GetCurrentHp(), 5);
    EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 0);
}

TEST(PlayerController, DiesAtZeroAndRisesWhereItFell) {
    HeroWorld w(R"(, "_maxHp": 5, "_attackSpeed": 1000)", {}, "[0, 0, 0]", true);
    w.t.Step();
    HP& hp = w.t.Get<HP>("Hero");
    Collider& collider = w.t.Get<Collider>("Hero");
    NavAgent& agent = w.t.Get<NavAgent>("Hero");
    Outline& outline = w.t.Get<Outline>("Hero");

    // The debug key costs exactly one hit point and plays the hurt trigger.
    for (int i = 0; i < 4; ++i) {
        w.t.Input().KeyDown(Key::Space);
        w.t.Step();
    }
    EXPECT_FLOAT_EQ(hp.GetCurrentHp(), 1);
    EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 4);

    w.hero().TakeDamage(3);
    EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 5);
    EXPECT_TRUE(w.hero().IsDeath());
    EXPECT_FLOAT_EQ(hp.GetCurrentHp(), 0);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Failure), 1u);
    EXPECT_TRUE(w.animator().GetBool("IsDeath"));
    EXPECT_FALSE(outline.IsEnabled());
    EXPECT_FALSE(agent.IsAgentEnabled());
    EXPECT_FALSE(collider.IsEnabled());
    std::vector<Collider*> found;
    w.t.engine.Physics().OverlapSphere(w.heroPosition(), 1, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), &collider), 0);

    // Dead: the debug key and the joystick do nothing, but another blow runs the death again.
    const Vec3 fellAt = w.heroPosition();
    w.t.Input().KeyDown(Key::Space);
    w.HoldJoystick({1, 0});
    w.t.StepSeconds(1);
    EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 5);
    EXPECT_FLOAT_EQ(hp.GetCurrentHp(), 0);
    EXPECT_EQ(w.heroPosition(), fellAt);
    w.hero().TakeDamage(1);
    EXPECT_EQ(w.animator().TriggerCount("TakeDamage"), 6);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Failure), 2u);

    w.t.SetTimeScale(0);  // as the defeat popup holds it
    w.hero().Resurrect();
    EXPECT_FLOAT_EQ(w.t.engine.Time().Scale(), 1);
    EXPECT_FALSE(w.hero().IsDeath());
    EXPECT_FLOAT_EQ(hp.GetCurrentHp(), 5);
    EXPECT_FALSE(w.animator().GetBool("IsDeath"));
    EXPECT_TRUE(outline.IsEnabled());
    EXPECT_TRUE(agent.IsAgentEnabled());
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_EQ(w.heroPosition(), fellAt);
    w.t.engine.Physics().OverlapSphere(w.heroPosition(), 1, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), &collider), 1);

    // Alive again, it walks as soon as the joystick is taken at.
    w.t.Input().PointerUp({300, 500});
    w.t.Step();
    w.HoldJoystick({1, 0});
    w.t.StepSeconds(1);
    EXPECT_GT(w.heroPosition().x, fellAt.x + 1);
}

// The joystick keeps the destination a step ahead of the hero; felled mid-stride and brought
// back, he must not walk on to it by himself.
TEST(PlayerController, BroughtBackStaysWhereHeFellUntilSteered) {
    HeroWorld w(R"(, "_maxHp": 10)");
    w.HoldJoystick({1, 0});
    w.t.StepSeconds(1);
    w.hero().TakeDamage(100);
    w.t.Input().PointerUp({300, 500});
    w.t.Step();
    const Vec3 fellAt = w.heroPosition();

    w.hero().Resurrect();
    w.t.StepSeconds(2);
    EXPECT_LT(Distance(w.heroPosition(), fellAt), 0.01f);
}

// The camera is turned a quarter round: the joystick still maps to world x and z. The hero
// starts away from the origin, so it must set off from where it stands.
TEST(PlayerController, WalksOnlyWhileThePointerIsHeldAlongWorldXAndZ) {
    struct Case {
        Vec2 screenDirection;
        Vec3 worldDirection;
    };
    const Case cases[] = {
        {{1, 0}, {1, 0, 0}}, {{-1, 0}, {-1, 0, 0}}, {{0, -1}, {0, 0, 1}}, {{0, 1}, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.screenDirection.x << "," << c.screenDirection.y);
        HeroWorld w("",
                    {R"({"name": "Camera", "position": [0, 10, -10], "components": [{"type": "Camera"}]})"},
                    "[6, 0, -4]");
        TestEngine& t = w.t;
        t.Find("Camera").Transform().SetRotation(Quat::Euler({45, 90, 0}));
        NavAgent& agent = t.Get<NavAgent>("Hero");
        t.Step();  // the agent stands on the mesh from its first navigation step
        const Vec3 start = w.heroPosition();

        t.StepSeconds(0.5f);  // not held: nowhere to go
        EXPECT_LT(Distance(w.heroPosition(), start), 0.01f);

        w.HoldJoystick(c.screenDirection);
        const Vec3 destinationBefore = agent.Destination();
        EXPECT_LT(Distance(Flat(destinationBefore), Flat(start)), 0.01f);
        t.Step(60);  // one second at full output and 4 units per second
        const Vec3 advanced = agent.Destination() - destinationBefore;
        EXPECT_NEAR(Dot(advanced, c.worldDirection), 4, 0.1f);
        EXPECT_NEAR((advanced - c.worldDirection * Dot(advanced, c.worldDirection)).Length(), 0, 0.05f);
        const Vec3 walked = Flat(w.heroPosition() - start);
        EXPECT_GT(Dot(walked, c.worldDirection), 2);
        EXPECT_NEAR((walked - c.worldDirection * Dot(walked, c.worldDirection)).Length(), 0, 0.1f);

        // Lifting the finger leaves the destination where it was; the hero walks on and stops.
        t.Input().PointerUp({300, 500});
        t.Step();
        const Vec3 destination = agent.Destination();
        t.StepSeconds(2);
        EXPECT_EQ(agent.Destination(), destination);
        Vec3 rest = w.heroPosition();
        EXPECT_NEAR(rest.x, destination.x, 0.3f);
        EXPECT_NEAR(rest.z, destination.z, 0.3f);
        EXPECT_LT(agent.Velocity().Length(), 0.05f);
    }
}

}  // namespace
}  // namespace th
