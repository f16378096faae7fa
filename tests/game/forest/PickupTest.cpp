/*
 * Runs wood and coins through their life in a stepped scene: lying untakeable until the take delay
 * has passed, taken by the hero's touch, flying to him, crediting the game controller and going.
 * The tests build scenes of the shipped templates with the settings they need, step them and
 * compare trigger state, position, log lines, counters and haptic pulses. Wood and coins share the
 * taking and the flight but part on arrival: wood logs its amount and stays until its label
 * appears, while a coin goes in the frame that credits it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ForestFixtures.h"
#include "game/flow/GameController.h"
#include "game/forest/GoldMoney.h"
#include "game/forest/Wood.h"
#include "platform/core/DebugLog.h"
#include "platform/core/FlightArc.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// The length of a frame stepped without an explicit time; the flight test adds it up to know how
// far along the arc a pickup must be.
constexpr float kFrame = 1.0f / 60;

// A shipped wood piece or coin lying on the floor, its settings changed by `settings`.
std::string WoodAt(const std::string& name, const std::string& position, const std::string& settings) {
    return PlacedCopy("wood", name, position, R"({"Wood": {)" + settings + "}}");
}
std::string CoinAt(const std::string& name, const std::string& position, const std::string& settings) {
    return PlacedCopy("coin", name, position, R"({"GoldMoney": {)" + settings + "}}");
}

// Beside the hero's feet: clear of his body, inside the reach of its take trigger.
constexpr const char* kBesideTheHero = "[0.8, 0.12, 0]";

// The hero at the origin, the controller, and `others`.
struct Clearing {
    // Only loads the scene: no frame has run when it returns, so a test can still look at a pickup
    // as created. Without the hero the controller is still there, so the counters can be read.
    explicit Clearing(std::vector<std::string> others, bool withHero = true) {
        others.push_back(Controller());
        if (withHero) {
            others.push_back(PlacedHero("[0, 0, 0]"));
        }
        t.Load(ForestScene(others));
    }
    Pickup& pickup(const std::string& name) { return t.Get<Pickup>(name); }
    bool Exists(const std::string& name) { return t.engine.FindByName(name) != nullptr; }
    GameController& flow() { return t.Get<GameController>("Flow"); }
    Vec3 HeroAt() { return t.Find("Hero").Transform().Position(); }
    // Steps until `name` is taken; false if that has not happened within `frames`.
    bool StepUntilTaken(const std::string& name, int frames = 240) {
        // Each round steps before it looks, so the pickup has already flown its first frame when
        // this returns true. The default of 240 frames is 4 seconds.
        for (int frame = 0; frame < frames; ++frame) {
            t.Step();
            if (pickup(name).IsCollect()) {
                return true;
            }
        }
        return false;
    }

    TestEngine t;
};

// One pickup and the number of quarter-second frames that its take delay outlasts; the frame after
// those must take it.
struct DelayCase {
    const char* what;
    std::string pickup;
    int untakeableFrames;  // quarter-second frames whose end finds the trigger still off
};

// A hero already standing on the pickup takes it in the frame its trigger comes on.
TEST(Pickup, TakenByAHeroStandingOnItOnceOlderThanTheTakeDelay) {
    // With frames of 0.25 s, a delay of 0.5 is reached exactly on frame 2 and passed on frame 3,
    // so two frames stay untakeable. A delay of 1 gives four, and a delay of 0 is already passed
    // at 0.25.
    const DelayCase cases[] = {
        {"wood, an age of exactly the delay is not past it",
         WoodAt("Piece", kBesideTheHero, R"("_takeDelay": 0.5, "_collectAnimDuration": 0.5)"), 2},
        {"a coin", CoinAt("Piece", "[0.8, 0.04, 0]", R"("_takeDelay": 1, "_collectAnimDuration": 0.5)"), 4},
        {"no delay: the first frame",
         WoodAt("Piece", kBesideTheHero, R"("_takeDelay": 0, "_collectAnimDuration": 1)"), 0},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clearing w({c.pickup});
        // The trigger is the second collider of the shipped template; the assertion below catches
        // a template that changes their order.
        const Collider& trigger = *w.t.Find("Piece").GetComponents<Collider>()[1];
        ASSERT_TRUE(trigger.IsTrigger());
        EXPECT_FALSE(trigger.IsEnabled()) << "off from its creation";
        for (int frame = 1; frame <= c.untakeableFrames; ++frame) {
            w.t.Step(1, 0.25f);
            EXPECT_FALSE(trigger.IsEnabled()) << "frame " << frame;
            EXPECT_FALSE(w.pickup("Piece").IsCollect()) << "frame " << frame;
        }
        // The trigger coming on and the hero's contact fall in this one frame. The flights last at
        // least 0.5 s, so the pickup is still there to be asked.
        w.t.Step(1, 0.25f);
        EXPECT_TRUE(trigger.IsEnabled());
        EXPECT_TRUE(w.pickup("Piece").IsCollect());
    }
}

TEST(Pickup, NothingButTheHeroTakesIt) {
    Clearing w(
        {PlacedCopy("raider_basic", "Raider", "[0, 0, 0]"), WoodAt("Piece", kBesideTheHero, R"("_takeDelay": 0)"),
         CoinAt("Coin", "[0, 0.04, 0.8]", R"("_takeDelay": 0)"),
         R"({"name": "Crate", "position": [-0.8, 0.3, 0], "components": [{"type": "BoxCollider"}]})",
         WoodAt("Neighbour", "[-0.8, 0.72, 0]", R"("_takeDelay": 0)")},
        false);
    // With no delay the triggers are on from the first frame, so for two seconds the raider at the
    // origin and the crate beneath Neighbour are close to live triggers.
    w.t.StepSeconds(2);
    for (const char* name : {"Piece", "Coin", "Neighbour"}) {
        EXPECT_FALSE(w.pickup(name).IsCollect()) << name;
    }
    EXPECT_EQ(w.flow().GetWoodCount(), 0);
    EXPECT_EQ(w.flow().GetLevelMoney(), 0);
}

// The flight leaves from where the pickup lay and follows the hero as he walks on; it is placed
// by the flight alone, never by gravity.
TEST(Wood, FliesToTheWalkingHeroAlongTheArcThenCreditsAndShowsItsLabel) {
    Clearing w(
        {WoodAt("Piece", kBesideTheHero,
                R"("_minResCount": 3, "_maxResCount": 3, "_takeDelay": 0.5, "_collectAnimDuration": 0.5)")});
    // 20 frames are a third of a second: time for the piece to come to rest, yet short of the 0.5
    // s delay, so the place read next is where the flight starts.
    w.t.Step(20);
    const Vec3 start = w.t.Find("Piece").Transform().Position();
    ASSERT_TRUE(w.StepUntilTaken("Piece"));
    // The frame that takes the piece also flies it for its first step, 1/60 s out of 0.5 s, or
    // about 3 percent of the arc.
    float elapsed = kFrame;
    EXPECT_LT(
        Distance(w.t.Find("Piece").Transform().Position(), FlightArcPoint(start, w.HeroAt(), elapsed / 0.5f)),
        1e-4f);

    w.t.Input().SetKeyAxes({1, 0});
    int flightFrames = 1;
    while (!w.t.Log().Contains("Add wood: ")) {
        const Vec3 hero = w.HeroAt();  // where the flight sees him in the next frame
        w.t.Step();
        // The flight takes 30 frames of 1/60 s; the limit ends the loop if the credit does not
        // come.
        ASSERT_LT(++flightFrames, 40);
        if (!w.t.Log().Contains("Add wood: ")) {
            elapsed += kFrame;
            EXPECT_LT(Distance(w.t.Find("Piece").Transform().Position(),
                               FlightArcPoint(start, hero, elapsed / 0.5f)),
                      1e-4f)
                << "flight frame " << flightFrames;
        }
    }
    // Only frames that ended without the credit were added up, so this says the piece flew its
    // full 0.5 s before it was credited.
    EXPECT_GE(elapsed, 0.5f - 1e-4f);
    EXPECT_GT(w.HeroAt().x, 1) << "he walked on during the flight";
    EXPECT_EQ(w.t.Log().Count("Add wood: 3"), 1u);
    EXPECT_EQ(w.flow().GetWoodCount(), 3);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), 1u);
    w.t.Input().SetKeyAxes({0, 0});

    // The label: within 0.3 s, above and beside where the wood arrived, reading "+3".
    const Vec3 arrival = w.t.Find("Piece").Transform().Position();
    int pauseFrames = 0;
    while (!w.t.engine.FindByName("WoodLabel")) {
        EXPECT_TRUE(w.Exists("Piece"));
        w.t.Step();
        // 0.3 s are 18 frames; the 19th allows for rounding in the summed frame times.
        ASSERT_LE(++pauseFrames, 19);
    }
    EXPECT_FALSE(w.Exists("Piece")) << "the wood goes as its label comes";
    SceneObject& label = w.t.Find("WoodLabel");
    const Vec3 at = label.Transform().Position();
    EXPECT_NEAR(at.z, arrival.z, 1e-4f);
    // The label may sit up to 1 unit higher and up to 2 units to either side in x, but not shifted
    // in z.
    EXPECT_GE(at.y, arrival.y - 1e-4f);
    EXPECT_LE(at.y, arrival.y + 1 + 1e-4f);
    EXPECT_LE(std::abs(at.x - arrival.x), 2 + 1e-4f);
    EXPECT_EQ(label.GetComponent<Text>()->Value(), "+3");
    EXPECT_EQ(label.Transform().Parent(), nullptr);

    // A Ref reads as false once its object is gone, so it can still be asked after the label's
    // lifetime has ended, when a plain reference could not.
    Ref<SceneObject> shown(&label);
    w.t.Step(30);
    EXPECT_NEAR(shown->Transform().Position().y - at.y, 1.5f * 30 * kFrame, 1e-3f) << "rising at its speed";
    EXPECT_NEAR(shown->Transform().Position().x, at.x, 1e-5f);
    // The 30 frames above are 0.5 s, so this look comes at 0.95 s and the next at 1.1 s, on either
    // side of the 1-second lifetime.
    w.t.StepSeconds(0.45f);
    EXPECT_TRUE(shown);
    w.t.StepSeconds(0.15f);
    EXPECT_FALSE(shown) << "gone after its lifetime of 1 s";
}

TEST(Wood, WorthNothingStillLogsCreditsWithAPulseAndShowsPlusZero) {
    Clearing w(
        {WoodAt("Piece", kBesideTheHero,
                R"("_minResCount": 0, "_maxResCount": 0, "_takeDelay": 0, "_collectAnimDuration": 0.2)")});
    // One second covers the 0.2 s flight and the pause of up to 0.3 s, and ends before the label's
    // own second is over.
    w.t.StepSeconds(1);
    EXPECT_EQ(w.t.Log().Count("Add wood: 0"), 1u);
    EXPECT_EQ(w.flow().GetWoodCount(), 0);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), 1u);
    EXPECT_EQ(w.t.Find("WoodLabel").GetComponent<Text>()->Value(), "+0");
}

// The wood and the gold expected after a single frame. A nonzero wood also tells the test that the
// piece is wood, which logs its amount and outlasts its credit.
struct ArrivalCase {
    const char* what;
    std::string pickup;
    int wood;
    int gold;
};

// With no flight time the credit comes within the contact; a coin goes at once.
TEST(Pickup, AFlightOfNoDurationCreditsOnContact) {
    const ArrivalCase cases[] = {
        {"wood",
         WoodAt("Piece", kBesideTheHero,
                R"("_minResCount": 2, "_maxResCount": 2, "_takeDelay": 0, "_collectAnimDuration": 0)"),
         2, 0},
        {"a coin",
         CoinAt("Piece", "[0.8, 0.04, 0]", R"("_resCount": 7, "_takeDelay": 0, "_collectAnimDuration": 0)"),
         0, 7},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clearing w({c.pickup});
        // Taken before the step, since a coin is gone after it and could no longer be found by
        // name.
        Ref<SceneObject> piece(&w.t.Find("Piece"));
        w.t.Step();
        EXPECT_EQ(w.flow().GetWoodCount(), c.wood);
        EXPECT_EQ(w.flow().GetLevelMoney(), c.gold);
        EXPECT_EQ(w.t.Log().Count("Add wood: 2"), c.wood != 0 ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(piece), c.wood != 0) << "a coin goes in the frame it arrives";
    }
}

TEST(GoldMoney, CreditsItsWorthToThePlayThroughAndTheStoredGoldWithNoLabel) {
    Clearing w({CoinAt("Coin", "[0.8, 0.04, 0]",
                       R"("_resCount": 7, "_takeDelay": 0, "_collectAnimDuration": 0.5)")});
    Ref<SceneObject> coin(&w.t.Find("Coin"));
    int frames = 0;
    while (coin) {
        w.t.Step();
        ASSERT_LT(++frames, 40);
        // The money must read 0 as long as the coin exists and 7 in the very step that removes it,
        // so neither an early nor a late credit passes.
        EXPECT_EQ(w.flow().GetLevelMoney(), coin ? 0 : 7) << "credited in the frame it goes";
    }
    EXPECT_EQ(w.flow().GetTotalMoney(), 7);
    EXPECT_EQ(w.t.Prefs().GetInt("Money"), 7);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), 1u);
    // Longer than the pause of up to 0.3 s after which wood shows its label, so a label would have
    // come by now.
    w.t.StepSeconds(0.5f);
    EXPECT_EQ(w.t.engine.FindByName("WoodLabel"), nullptr);
}

TEST(Pickup, PickupsTouchedInOneFrameFlyAndAreCreditedEachOnItsOwn) {
    // Equal delays and places within the hero's reach make the three triggers come on and touch
    // him in the same frame. The string starts with a comma because it follows other settings.
    const std::string fast = R"(, "_takeDelay": 0.3, "_collectAnimDuration": 0.4)";
    Clearing w({WoodAt("Two", kBesideTheHero, R"("_minResCount": 2, "_maxResCount": 2)" + fast),
                WoodAt("Three", "[-0.8, 0.12, 0]", R"("_minResCount": 3, "_maxResCount": 3)" + fast),
                CoinAt("Coin", "[0, 0.04, 0.8]", R"("_resCount": 7)" + fast)});
    ASSERT_TRUE(w.StepUntilTaken("Two"));
    EXPECT_TRUE(w.pickup("Three").IsCollect());
    EXPECT_TRUE(w.pickup("Coin").IsCollect());
    w.t.StepSeconds(1);
    EXPECT_EQ(w.t.Log().Count("Add wood: 2"), 1u);
    EXPECT_EQ(w.t.Log().Count("Add wood: 3"), 1u);
    EXPECT_EQ(w.flow().GetWoodCount(), 5);
    EXPECT_EQ(w.flow().GetLevelMoney(), 7);
    // One pulse for each pickup, even though the three were taken together and fly for the same
    // time.
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), 3u);
}

// Pickups are out of the navigation mesh and out of the agents' way: the hero walks straight
// over a carpet of them as over bare ground.
TEST(Pickup, PickupsLyingInTheWayNeverHoldTheHeroUp) {
    auto walk = [](bool withCarpet) {
        std::vector<std::string> carpet;
        // Thirty pickups from x = 0.6 to 0.6 + 0.25 * 29 = 7.85, in three rows at z = -0.3, 0 and
        // 0.3, wood and coins by turns. The delay of 1000 s keeps them lying there for the whole
        // walk.
        for (int i = 0; withCarpet && i < 30; ++i) {
            const std::string at = "[" + std::to_string(0.6f + 0.25f * static_cast<float>(i)) + ", 0.2, " +
                                   std::to_string(0.3f * static_cast<float>(i % 3 - 1)) + "]";
            carpet.push_back(i % 2 ? CoinAt("C" + std::to_string(i), at, R"("_takeDelay": 1000)")
                                   : WoodAt("W" + std::to_string(i), at, R"("_takeDelay": 1000)"));
        }
        Clearing w(carpet);
        // Half a second lets the carpet settle; the bare walk waits as long, so both walks start
        // on the same frame.
        w.t.Step(30);
        w.t.Input().SetKeyAxes({1, 0});
        w.t.StepSeconds(2);
        return w.HeroAt();
    };
    const Vec3 bare = walk(false);
    // Beyond 8 the hero has passed the last pickup's place at 7.85, so the comparison covers the
    // whole carpet.
    EXPECT_GT(bare.x, 8);
    EXPECT_LT(Distance(walk(true), bare), 1e-3f);
}

}  // namespace
}  // namespace th
