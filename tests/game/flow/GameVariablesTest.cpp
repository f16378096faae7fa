/*
 * Runs the progress holder in a real engine and checks its gold and level both in memory and in
 * the preference store. The store is filled before the scene loads, since the holder takes its
 * values from it then and afterwards works from its own copy. Changes go through the holder
 * itself, through the game controller or through the debug keys, and the tests then compare the
 * whole store, so a key written or left behind by mistake shows up too.
 */
#include "game/flow/GameVariables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

#include "game/GameRegistration.h"
#include "game/flow/FlowFixtures.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using Store = std::map<std::string, std::int32_t>;

constexpr const char* kProgressOnly =
    R"({"objects": [{"name": "Progress", "components": [{"type": "GameVariables"}]}]})";

// A progress holder loaded over a store that holds `stored`.
class ProgressWorld {
public:
    // The debug option and the stored values are both set before Load, so the holder already finds
    // them when the scene creates it.
    explicit ProgressWorld(const Store& stored = {}, bool debugKeys = false) {
        RegisterGame(t.engine, {.debugKeys = debugKeys});
        for (const auto& [key, value] : stored) {
            t.Prefs().SetInt(key, value);
        }
        t.Load(kProgressOnly);
    }
    GameVariables& progress() { return t.Get<GameVariables>("Progress"); }
    TestEngine t;
};

TEST(GameVariables, AnEmptyStoreGivesLevel1AndNoGoldAndIsNotWrittenUntilAChange) {
    ProgressWorld w;
    // Frames are stepped to show that running alone writes nothing: the default level 1 stays in
    // memory and no key appears.
    w.t.Step(3);
    EXPECT_EQ(w.progress().GetCurrentLevel(), 1);
    EXPECT_EQ(w.progress().GetMoney(), 0);
    EXPECT_TRUE(w.t.Prefs().Values().empty());
    EXPECT_EQ(w.t.Prefs().SaveCount(), 0);
}

TEST(GameVariables, StoredValuesAreTakenAsTheyAre) {
    // The default level 1 stands in for a missing key only; a stored 0 stays 0, and negative gold
    // is not raised to zero.
    ProgressWorld w({{"Level", 0}, {"Money", -40}});
    EXPECT_EQ(w.progress().GetCurrentLevel(), 0);
    EXPECT_EQ(w.progress().GetMoney(), -40);
}

TEST(GameVariables, EveryChangeIsWrittenAndSavedAtOnce) {
    ProgressWorld w({{"Money", 3}});
    // A loss larger than the gold held is allowed: 3 - 5 leaves -2.
    w.progress().ChangeMoney(-5);
    EXPECT_EQ(w.progress().GetMoney(), -2);
    // The whole store is compared, so this also shows that a gold change writes no Level key.
    EXPECT_EQ(w.t.Prefs().Saved(), (Store{{"Money", -2}}));
    w.progress().NextLevel();
    // Level was missing and so counted as 1; the next level is 2. Two changes make two saves.
    EXPECT_EQ(w.t.Prefs().Saved(), (Store{{"Level", 2}, {"Money", -2}}));
    EXPECT_EQ(w.t.Prefs().SaveCount(), 2);
}

TEST(GameVariables, WithoutTheDebugKeysNAndMChangeNothing) {
    // The isRestart key is there so that a deletion by N would show in the comparison, not just a
    // change of gold.
    const Store stored{{"Level", 5}, {"Money", 3}, {"isRestart", 1}};
    ProgressWorld w(stored);
    w.t.Step();
    w.t.Input().KeyDown(Key::N);
    w.t.Input().KeyDown(Key::M);
    w.t.Step();
    EXPECT_EQ(w.t.Prefs().Values(), stored);
    EXPECT_EQ(w.t.Prefs().SaveCount(), 0);
    EXPECT_EQ(w.progress().GetMoney(), 3);
    EXPECT_EQ(w.t.Log().Count("DELETE ALL"), 0u);
}

TEST(GameVariables, NAndMInOneFrameLeaveOnlyTheGoldPlus1000) {
    ProgressWorld w({{"Level", 5}, {"Money", 3}, {"isRestart", 1}, {"randomLoadLevelNumber", 2}}, true);
    w.t.Step();
    w.t.Input().KeyDown(Key::N);
    w.t.Input().KeyDown(Key::M);
    w.t.Step();
    // N empties the store and M adds 1000 to the 3 still in memory, giving 1003. The deletion has
    // to be handled first: the other way round it would take the new Money key with it.
    EXPECT_EQ(w.t.Prefs().Saved(), (Store{{"Money", 1003}}));
    EXPECT_EQ(w.progress().GetMoney(), 1003);
    EXPECT_EQ(w.progress().GetCurrentLevel(), 5) << "memory keeps its level";
    EXPECT_EQ(w.t.Log().Count("DELETE ALL"), 1u);
    // The level goes from the 5 in memory to 6, although the store no longer has a Level key; the
    // other deleted keys stay gone.
    w.progress().NextLevel();
    EXPECT_EQ(w.t.Prefs().Saved(), (Store{{"Level", 6}, {"Money", 1003}}))
        << "written back at the next change";
}

// A valid save may hold the largest or smallest 32-bit value; a gain or a loss past it stays at it
// rather than wrapping round to the other end.
TEST(GameVariables, GoldAndLevelStayAtThe32BitLimits) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t storedMoney;
        // A plain function pointer, so the lambdas capture nothing and get the engine as an
        // argument.
        void (*change)(TestEngine& t);
        std::int32_t money;
    };
    // Each start lies at the limit or 2 short of it: the largest value less 2 plus 5 would end 3
    // past it, and the smallest plus 2 less 5 would end 3 below it.
    const Case cases[] = {
        {"a gain", kMost - 2, [](TestEngine&) { GameController::instance->AddMoney(5); }, kMost},
        {"a loss", kLeast + 2, [](TestEngine&) { GameController::instance->AddMoney(-5); }, kLeast},
        {"the debug key's 1000", kMost,
         [](TestEngine& t) {
             // The key press takes effect only in a frame, hence the step after it.
             t.Input().KeyDown(Key::M);
             t.Step();
         },
         kMost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        RegisterGame(t.engine, {.debugKeys = true});
        t.Prefs().SetInt("Money", c.storedMoney);
        // The level starts at its limit in every case, so the NextLevel call below tries to pass
        // it each time.
        t.Prefs().SetInt("Level", kMost);
        t.Load(R"({"objects": [
            {"id": "progress", "name": "Progress", "components": [{"type": "GameVariables"}]},
            {"name": "Controller", "components": [{"type": "GameController", "_gameVariables": "@progress/GameVariables"}]}]})");
        t.Step();
        c.change(t);
        GameVariables& progress = t.Get<GameVariables>("Progress");
        progress.NextLevel();
        EXPECT_EQ(progress.GetMoney(), c.money);
        EXPECT_EQ(progress.GetCurrentLevel(), kMost);
        EXPECT_EQ(t.Prefs().Saved().at("Money"), c.money);
        EXPECT_EQ(t.Prefs().Saved().at("Level"), kMost);
    }
}

// The controller copies the gold at its creation; a scene may list it before the progress holder.
TEST(GameVariables, TheControllerSeesTheStoredGoldWhateverTheOrderOfTheFile) {
    TestEngine t;
    t.Prefs().SetInt("Money", 25);
    // No frame is stepped after this, so the controller's copy must be right as soon as Load
    // returns, even though it refers to an object listed after it.
    t.Load(R"({"objects": [
        {"name": "Controller", "components": [{"type": "GameController", "_gameVariables": "@progress/GameVariables"}]},
        {"id": "progress", "name": "Progress", "components": [{"type": "GameVariables"}]}]})");
    EXPECT_EQ(GameController::instance->GetTotalMoney(), 25);
}

}  // namespace
}  // namespace th
