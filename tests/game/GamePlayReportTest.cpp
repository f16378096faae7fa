/*
 * Loads the level scene into a test engine and plays it to three moments: the start popup, a wave
 * under way and the hero's death. At each one the same game state is read twice, as the typed
 * PlayReport filled by the engine and as the generic Report tree of the dump, and the two are
 * compared field by field. Small lookup helpers turn absent entries into plain values, so both
 * sides can be compared directly.
 */
#include "game/GamePlayReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "platform/core/PlayReport.h"
#include "platform/core/Report.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Whole numbers are tried before reals, so an integer 3 and a real 3.0 both come back as 3.0. A
// missing key or a value of another kind gives -1.
double Number(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    if (value && value->AsInt()) {
        return static_cast<double>(*value->AsInt());
    }
    return value && value->AsReal() ? *value->AsReal() : -1;
}

// A missing key counts as false, the same as a stored false.
bool Flag(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    return value && value->AsBool() && *value->AsBool();
}

// The typed report holds object ids where the dump holds names; an id that finds no object becomes
// an empty name.
std::string NameOf(TestEngine& t, ObjectId id) {
    const SceneObject* object = t.engine.FindObject(id);
    return object ? object->Name() : std::string();
}

// The typed report a player from outside reads must say what the state dump says.
void ExpectTheDumpsAccount(TestEngine& t) {
    PlayReport play;
    // No step runs between the two readings, so both describe the same frame.
    t.engine.ReportPlay(play);
    const Report dump = t.GameReport();

    EXPECT_EQ(play.started, Flag(dump, "started"));
    EXPECT_EQ(play.fight, Flag(dump, "fight"));
    EXPECT_EQ(play.wave, Number(dump, "wave"));
    EXPECT_EQ(play.wood, Number(dump, "wood"));
    EXPECT_EQ(play.totalMoney, Number(dump, "totalMoney"));
    EXPECT_FLOAT_EQ(play.timeScale, static_cast<float>(Number(dump, "timeScale")));

    std::vector<std::string> openInDump, openInPlay;
    for (const Report& name : *dump.Find("openPopups")->AsList()) {
        openInDump.push_back(*name.AsText());
    }
    for (const PlayReport::Popup& popup : play.openPopups) {
        openInPlay.emplace_back(popup.name);
        EXPECT_EQ(NameOf(t, popup.object), popup.name);
    }
    EXPECT_EQ(openInPlay, openInDump);

    std::vector<std::string> buildingsInDump, buildingsInPlay;
    for (const auto& [name, entry] : *dump.Find("buildings")->AsObject()) {
        buildingsInDump.push_back(name);
    }
    for (const PlayReport::Building& building : play.buildings) {
        SCOPED_TRACE(std::string(building.name));
        buildingsInPlay.emplace_back(building.name);
        const Report& entry = *dump.Find("buildings")->Find(building.name);
        EXPECT_EQ(building.level, Number(entry, "level"));
        EXPECT_FLOAT_EQ(building.hp, static_cast<float>(Number(entry, "hp")));
        EXPECT_FLOAT_EQ(building.maxHp, static_cast<float>(Number(entry, "maxHp")));
        EXPECT_EQ(building.destroyed, Flag(entry, "destroyed"));
        EXPECT_EQ(building.woodMissing, Number(entry, "woodMissing"));
    }
    // Order counts here, and a building only the dump lists shows up, which the loop above would
    // never visit.
    EXPECT_EQ(buildingsInPlay, buildingsInDump);
    const Report* gate = dump.Find("mainGate");
    // With no gate, both sides come out as an empty string and agree.
    EXPECT_EQ(NameOf(t, play.mainGate), gate && gate->AsText() ? *gate->AsText() : std::string());

    for (const Report& character : *dump.Find("characters")->AsList()) {
        if (*character.Find("name")->AsText() == "Hero") {
            EXPECT_FLOAT_EQ(play.heroHp, static_cast<float>(Number(character, "hp")));
            EXPECT_EQ(play.heroDead, Flag(character, "dead"));
        }
    }
}

TEST(GamePlayReport, SaysWhatTheStateDumpSaysThroughAPlayThrough) {
    TestEngine t;
    std::string error;
    ASSERT_TRUE(t.engine.LoadScene(TH_SOURCE_DIR "/assets/scenes/level.scene.json", error)) << error;
    t.Step();
    {
        SCOPED_TRACE("the start popup");
        ExpectTheDumpsAccount(t);
    }
    PlayReport play;
    t.engine.ReportPlay(play);
    // These four ids are checked by name here because the comparison with the dump leaves them
    // out.
    EXPECT_EQ(NameOf(t, play.hero), "Hero");
    EXPECT_EQ(NameOf(t, play.barrack), "Barrack");
    EXPECT_EQ(NameOf(t, play.fort), "Fort");
    EXPECT_EQ(NameOf(t, play.shop), "Shop");

    t.Get<Button>("PlayButton").Click();
    t.StepSeconds(2);
    GameController::instance->WaveStart();
    t.StepSeconds(4);
    // The report is a snapshot, so it has to be filled again after stepping.
    t.engine.ReportPlay(play);
    EXPECT_TRUE(play.fight);
    {
        SCOPED_TRACE("a wave");
        ExpectTheDumpsAccount(t);
    }
    t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    t.StepSeconds(2);
    t.engine.ReportPlay(play);
    EXPECT_TRUE(play.heroDead);
    EXPECT_FALSE(play.openPopups.empty()) << "the defeat popup";
    {
        SCOPED_TRACE("the hero fallen");
        ExpectTheDumpsAccount(t);
    }
}

}  // namespace
}  // namespace th
