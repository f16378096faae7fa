/*
 * Drives a walker across a small physics scene and checks both ways a walk can end. Each case
 * loads a fresh engine, gives the walker one goal, then alternates steering and stepping until the
 * walker reports arrival, has stalled for five seconds or runs out of time. The final position and
 * the furthest east reached then show which way the hero went.
 */
#include "app/bot/BotWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/TestEngine.h"

namespace th {
namespace {

// The shipped hero on open ground, steered by the keys through his joystick, south of a wall
// whose one gap lies far to the east; and a pen closed on every side in the north-west.
std::string WalledField() {
    // The wall spans x from -20 to 12 (centre -4, half of 32 each way) and the ground ends at x
    // 20, so the only way past is between 12 and 20. The expectations in the test rely on these
    // numbers.
    return R"({"import": [")" + std::string(TH_SOURCE_DIR) + R"(/assets/templates/characters.json"],
      "physics": {"queriesHitTriggers": false},
      "navigation": {"boundsMin": [-22, -2, -22], "boundsMax": [22, 6, 22]},
      "objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40], "navigation": "walkable"}]},
        {"name": "Wall", "position": [-4, 1, 0],
         "components": [{"type": "BoxCollider", "size": [32, 2, 1], "navigation": "obstacle"}]},
        {"name": "PenSouth", "position": [-14, 1, 10],
         "components": [{"type": "BoxCollider", "size": [8, 2, 1], "navigation": "obstacle"}]},
        {"name": "PenNorth", "position": [-14, 1, 16],
         "components": [{"type": "BoxCollider", "size": [8, 2, 1], "navigation": "obstacle"}]},
        {"name": "PenWest", "position": [-18, 1, 13],
         "components": [{"type": "BoxCollider", "size": [1, 2, 7], "navigation": "obstacle"}]},
        {"name": "PenEast", "position": [-10, 1, 13],
         "components": [{"type": "BoxCollider", "size": [1, 2, 7], "navigation": "obstacle"}]},
        {"id": "hero", "template": "hero", "position": [0, 0, -6],
         "set": {"PlayerController": {"_joystick": "@stick/Joystick"}}},
        {"name": "Ui", "components": [{"type": "Canvas"}],
         "children": [{"id": "stick", "name": "Stick", "components": [{"type": "Joystick"}]}]}]})";
}

TEST(BotWalker, TakesTheHeroRoundAWallAndGivesUpOnAGoalItCannotReach) {
    struct Case {
        const char* what;
        Vec3 goal;
        bool reached;
    };
    for (const Case c : {Case{"behind the wall, through its gap", {0, 0, 6}, true},
                         Case{"inside the closed pen", {-14, 0, 13}, false}}) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        t.Load(WalledField());
        SceneObject& hero = t.Find("Hero");
        BotWalker walker;
        walker.Head(c.goal, 0.5f);
        float walked = 0;
        float furthestEast = 0;
        // The 30 second cap ends the loop for a walker that neither arrives nor stalls, which then
        // fails the 15 second check instead of hanging.
        while (!walker.HasArrived() && walker.StalledFor() < 5 && walked < 30) {
            // Steering comes before the step so that its input acts in that same frame.
            walker.Steer(t.engine, hero.Id());
            t.Step();
            walked += 1.0f / 60;
            furthestEast = std::max(furthestEast, hero.Transform().Position().x);
        }
        const Vec3 at = hero.Transform().Position();
        EXPECT_EQ(walker.HasArrived(), c.reached)
            << "at " << at.x << ", " << at.z << " after " << walked << " s";
        EXPECT_LT(walked, 15) << "arrived or stalled, never wandering on";
        if (c.reached) {
            // Slightly wider than the 0.5 given to Head, as the hero moves one more step after the
            // last Steer.
            EXPECT_LT(Distance(at, c.goal), 0.6f);
            EXPECT_GT(furthestEast, 12) << "round the wall's end, not through it";
        } else {
            EXPECT_GE(walker.StalledFor(), 5);
            EXPECT_LT(at.z, 0) << "still south of the wall";
        }
    }
}

}  // namespace
}  // namespace th
