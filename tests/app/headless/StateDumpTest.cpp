/*
 * Writes a state line, parses it back as JSON and compares its fields with what the scene was set
 * up or played to. The first tests use bare objects in a TestEngine; the later ones use a
 * FlowWorld, whose controller and popups they move on between dumps. A dump is a snapshot, so it
 * has to be taken again after each change.
 */
#include "app/headless/StateDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/combat/HP.h"
#include "game/flow/FlowFixtures.h"
#include "game/ui/UIController.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Parsing the whole output also proves that it is a single JSON value, since the parser throws on
// text left over after the first one.
nlohmann::json DumpLine(TestEngine& t) {
    std::ostringstream out;
    WriteStateLine(t.engine, out);
    return nlohmann::json::parse(out.str());
}

TEST(StateDump, EveryLineCarriesTheGameObjectEvenWithNothingToSay) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Rock"}]})");
    nlohmann::json line = DumpLine(t);
    EXPECT_EQ(line["frame"], 0);
    // A missing key would read as null, which is not equal to an empty object, so this also proves
    // that the key was written.
    EXPECT_EQ(line["game"], nlohmann::json::object());
}

TEST(StateDump, CharactersListHitPointsAndDeathOfEveryActiveObjectWithHealth) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Wall", "components": [{"type": "HP"}]},
        {"name": "Raider", "components": [{"type": "HP"}]},
        {"name": "Stored", "active": false, "components": [{"type": "HP"}]}]})");
    // Wall keeps 50 - 12.5 = 37.5, a value a float holds exactly; Raider loses all 35 and so
    // counts as dead.
    t.Get<HP>("Wall").SetUp(50, 0, 1);
    t.Get<HP>("Wall").SpendHp(12.5f);
    t.Get<HP>("Raider").SetUp(35, 0, 1);
    t.Get<HP>("Raider").SpendHp(35);
    t.Step();
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "Wall", "hp": 37.5, "dead": false},
        {"name": "Raider", "hp": 0, "dead": true}])");
    // Arrays compare in order, so the characters must come as the scene lists them. The inactive
    // Stored has health too and must be missing.
    EXPECT_EQ(DumpLine(t)["game"]["characters"], expected);

    // Death alone leaves Raider in the list; he goes once his object is destroyed and the engine
    // has stepped, and Wall remains.
    t.engine.Destroy(t.Find("Raider"));
    t.Step();
    EXPECT_EQ(DumpLine(t)["game"]["characters"].size(), 1u);
}

TEST(StateDump, ThePlayThroughShowsItsCountersStoredLevelTimeScaleAndOpenPopups) {
    // The 45 comes back as the countdown and the 7 as the stored level, apart from the wave, which
    // starts at 1.
    FlowWorld w(FlowScene().WaveTime(45), {{"Level", 7}});
    w.Step();
    nlohmann::json game = DumpLine(w.t)["game"];
    EXPECT_EQ(game["started"], false);
    EXPECT_EQ(game["fight"], false);
    EXPECT_EQ(game["wave"], 1);
    EXPECT_EQ(game["countdown"], 45);
    EXPECT_EQ(game["wood"], 0);
    EXPECT_EQ(game["levelMoney"], 0);
    EXPECT_EQ(game["totalMoney"], 0);
    EXPECT_EQ(game["storedLevel"], 7);
    EXPECT_EQ(game["timeScale"], 1);
    EXPECT_EQ(game["openPopups"], nlohmann::json::parse(R"(["StartPopup"])"));
    // Checks only that the list is there; its content is tested above.
    EXPECT_TRUE(game.contains("characters"));

    w.controller().GameStart();
    w.controller().AddWood(3);
    // Taking 2 from nothing shows that both money counters are written with their sign and not
    // held at 0.
    w.controller().AddMoney(-2);
    w.t.Get<UIController>("UI").CloseStartPopup();
    w.controller().WaveStart();
    // No step follows these calls, so the dump must show their effect at once, even with time
    // stopped.
    w.t.SetTimeScale(0);
    game = DumpLine(w.t)["game"];
    EXPECT_EQ(game["started"], true);
    EXPECT_EQ(game["fight"], true);
    EXPECT_EQ(game["countdown"], 0);
    EXPECT_EQ(game["wood"], 3);
    EXPECT_EQ(game["levelMoney"], -2);
    EXPECT_EQ(game["totalMoney"], -2);
    EXPECT_EQ(game["timeScale"], 0);
    EXPECT_EQ(game["openPopups"], nlohmann::json::parse(R"(["WaveBanner"])"));
}

// Buttons on the start popup and the overlay, a closed popup's button, and the displays.
constexpr const char* kInterface = R"(,
    {"name": "PlayButton", "parent": "@start", "components": [{"type": "Button"}]},
    {"name": "LockedButton", "parent": "@start", "components": [{"type": "Button", "interactable": false}]},
    {"name": "ContinueButton", "parent": "@win", "components": [{"type": "Button"}]},
    {"name": "SkipButton", "parent": "@overlay", "components": [{"type": "Button"}]},
    {"name": "Hud", "parent": "@overlay", "components": [
      {"type": "WaveCounter", "_timerText": "@timerText/Text", "_waveNumberText": "@waveText/Text"},
      {"type": "WoodCounter", "textField": "@woodText/Text"},
      {"type": "MoneyViewer", "isTotal": true, "textField": "@goldText/Text"}],
     "children": [{"id": "timerText", "components": [{"type": "Text"}]},
                  {"id": "waveText", "components": [{"type": "Text"}]},
                  {"id": "woodText", "components": [{"type": "Text"}]},
                  {"id": "goldText", "components": [{"type": "Text"}]}]})";

TEST(StateDump, TheInterfaceShowsThePressableButtonsTheQuestAndTheDisplaysAsShown) {
    // The extra objects begin with a comma because they are added to the scene's list, where their
    // "@" references find their parents. 75.2 seconds is 1 minute and 15.2 seconds, so the display
    // must cut the fraction off: rounding up would show 01:16.
    FlowWorld w(FlowScene().WaveTime(75.2f).With(kInterface), {{"Money", 7}});
    w.Step();
    nlohmann::json game = DumpLine(w.t)["game"];
    // LockedButton sits on the same open popup but is not interactable, and the other two belong
    // to a popup and an overlay that are not showing.
    EXPECT_EQ(game["buttons"], nlohmann::json::parse(R"(["PlayButton"])"));
    EXPECT_EQ(game["tutorialQuest"], 0);
    EXPECT_EQ(game["hud"]["countdown"], "") << "the overlay has not been shown yet";

    w.controller().GameStart();
    w.t.Get<UIController>("UI").CloseStartPopup();
    w.controller().AddWood(12);
    w.Step();
    game = DumpLine(w.t)["game"];
    EXPECT_EQ(game["buttons"], nlohmann::json::parse(R"(["SkipButton"])"))
        << "the overlay's; the start popup closed";
    // These are strings because they are the text on display, unlike the numbers in the counters
    // above. The gold is the stored 7.
    EXPECT_EQ(game["hud"],
              nlohmann::json::parse(R"({"wave": "1", "countdown": "01:15", "wood": "12", "gold": "7"})"));

    w.controller().WaveStart();
    w.Step();
    game = DumpLine(w.t)["game"];
    EXPECT_EQ(game["tutorialQuest"], 2) << "the first wave's jump";
    // Starting the wave ends the countdown early, and the display follows after the step.
    EXPECT_EQ(game["hud"]["countdown"], "00:00");
}

}  // namespace
}  // namespace th
