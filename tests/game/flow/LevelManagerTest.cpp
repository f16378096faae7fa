/*
 * Checks how a level number becomes a level template, and how a loaded level sets the scene's
 * surroundings. Numbers count from 1 and pick directly from the list; a number past its end draws
 * an entry at random and stores its index. While "isRestart" is set, that stored index is used
 * again instead of a new draw, so the tests steer the choice through the preference store.
 */
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/flow/Level.h"
#include "platform/core/SceneEnvironment.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A catalogue of `levels` templates named level_1, level_2, ...
std::string Catalogue(int levels) {
    std::string names, templates;
    for (int i = 1; i <= levels; ++i) {
        // The comma goes before each entry but the first, which keeps the JSON valid; with 0
        // levels both the list and the templates stay empty.
        names += std::string(i > 1 ? ", " : "") + "\"level_" + std::to_string(i) + "\"";
        templates += std::string(i > 1 ? ", " : "") + "\"level_" + std::to_string(i) + "\": {\"name\": \"L" +
                     std::to_string(i) + "\"}";
    }
    return R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager", "levelsPrefabs": [)" +
           names + "]}]}], \"templates\": {" + templates + "}}";
}

struct LevelCase {
    int levelNumber;
    const char* template_;  // empty: none
};

TEST(LevelManager, NumbersWithinTheListGiveTheirTemplateAndOthersOutsideItNone) {
    TestEngine t;
    t.Load(Catalogue(3));
    // The first and last entries and the numbers just outside the lower end. The smallest int is
    // included because taking 1 from it to get an index would overflow.
    const LevelCase cases[] = {
        {1, "level_1"}, {3, "level_3"}, {0, ""}, {-2, ""}, {std::numeric_limits<int>::min(), ""}};
    for (const LevelCase& row : cases) {
        SCOPED_TRACE(row.levelNumber);
        EXPECT_EQ(t.Get<LevelManager>("Levels").GetLevel(row.levelNumber).Name(), row.template_);
    }
    // Only a draw is stored; looking up numbers within the list, or below it, leaves the store
    // untouched.
    EXPECT_TRUE(t.Prefs().Values().empty());

    // With no templates even level 1 is past the end, and there is nothing to draw from.
    TestEngine empty;
    empty.Load(Catalogue(0));
    EXPECT_FALSE(empty.Get<LevelManager>("Levels").GetLevel(1));
}

TEST(LevelManager, PastTheEndALevelIsDrawnOnceAndGivenAgainAfterTheSceneWasPlayed) {
    std::set<std::string> drawn;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TestEngine t(seed);
        t.Load(Catalogue(3));
        LevelManager& levels = t.Get<LevelManager>("Levels");
        const Template first = levels.GetLevel(4);  // "isRestart" missing: a new draw
        ASSERT_TRUE(first);
        drawn.insert(first.Name());
        // The stored index counts from 0, so index 0 belongs to level_1 and index 2 to level_3.
        const int index = t.Prefs().Saved().at("randomLoadLevelNumber");
        EXPECT_EQ(first.Name(), "level_" + std::to_string(index + 1));
        t.Prefs().SetInt("isRestart", 1);
        // A different number past the end gives the same template, since the stored index decides
        // and not the number.
        EXPECT_EQ(levels.GetLevel(7).Name(), first.Name());
    }
    // The set gathers the draws of all 20 seeds; a draw that could not reach the first or last
    // entry would leave fewer than 3.
    EXPECT_EQ(drawn.size(), 3u) << "every template can be drawn";
}

TEST(LevelManager, AStoredDrawPastTheEndGivesNone) {
    TestEngine t;
    t.Prefs().SetInt("isRestart", 1);
    // Valid indexes for three templates are 0 to 2, so 5 must be refused rather than used or drawn
    // anew.
    t.Prefs().SetInt("randomLoadLevelNumber", 5);
    t.Load(Catalogue(3));
    EXPECT_FALSE(t.Get<LevelManager>("Levels").GetLevel(4));
}

TEST(Level, PutsItsSkyAndFogOnTheSceneAtCreation) {
    TestEngine t;
    // The scene's own fog is pure red, so the values checked below can only come from the level;
    // no frame is stepped before they are read.
    t.Load(R"({"environment": {"fogColor": [1, 0, 0, 1]}, "objects": [
        {"id": "dusk", "name": "Dusk", "components": [{"type": "SkyMaterial", "name": "dusk",
          "top": [0.2, 0.1, 0.3, 1], "horizon": [0.9, 0.5, 0.3, 1]}]},
        {"name": "Level", "components": [{"type": "Level", "skybox": "@dusk/SkyMaterial",
          "fogColor": [0.4, 0.3, 0.5, 1], "name": "Dusk valley"}]}]})");
    const SceneEnvironment& environment = t.engine.Environment();
    EXPECT_EQ(environment.skyName, "dusk");
    EXPECT_FLOAT_EQ(environment.skyTop.b, 0.3f);
    EXPECT_FLOAT_EQ(environment.skyHorizon.r, 0.9f);
    EXPECT_FLOAT_EQ(environment.fogColor.r, 0.4f);
    EXPECT_FLOAT_EQ(environment.fogColor.b, 0.5f);
    EXPECT_EQ(t.Get<Level>("Level").GetName(), "Dusk valley");
}

}  // namespace
}  // namespace th
