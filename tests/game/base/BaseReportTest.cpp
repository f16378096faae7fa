/*
 * Checks what the base adds to the game's report: each test loads a scene, steps it, takes a
 * report and looks its values up by key. A report is a snapshot, so the first test takes another
 * once the wave is under way. The second test covers the two kinds of nothing, a null value and an
 * absent key.
 */
#include "game/base/BaseReport.h"

#include <gtest/gtest.h>

#include "BaseFixtures.h"
#include "platform/core/Report.h"

namespace th {
namespace {

// A missing key or a value of another type gives -1, which no check here expects, so it fails the
// comparison and is never dereferenced.
std::int64_t Int(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    return value && value->AsInt() ? *value->AsInt() : -1;
}

double Real(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    return value && value->AsReal() ? *value->AsReal() : -1;
}

TEST(BaseReport, TheDumpShowsEveryBuildingTheMainGateAndTheLivingOfTheWave) {
    TestEngine t;
    LoadFixture(t, "wave.scene.json");
    t.Step();
    Report report = t.GameReport();

    const Report* buildings = report.Find("buildings");
    ASSERT_TRUE(buildings && buildings->AsObject());
    std::vector<std::string> names;
    for (const auto& [name, entry] : *buildings->AsObject()) {
        names.push_back(name);
    }
    // Comparing vectors holds the order of the buildings as well as their names.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Fort", "GateWood", "GateBanded", "GateStone", "Barrack", "Shop"}));
    const Report& fort = *buildings->Find("Fort");
    EXPECT_EQ(Int(fort, "level"), 1);
    EXPECT_EQ(Real(fort, "hp"), 200);
    EXPECT_EQ(Real(fort, "maxHp"), 200);
    EXPECT_EQ(*fort.Find("destroyed")->AsBool(), false);
    EXPECT_EQ(Int(fort, "woodMissing"), 10);
    EXPECT_EQ(Real(*buildings->Find("GateWood"), "maxHp"), 250);
    EXPECT_EQ(*report.Find("mainGate")->AsText(), "GateWood");
    EXPECT_EQ(Int(report, "raidersAlive"), 0);
    EXPECT_EQ(Int(report, "soldiersAlive"), 0);

    Game(t).WaveStart();
    t.StepSeconds(1.5f);
    // The pointers into the old report, buildings and fort among them, must not be used past this
    // assignment.
    report = t.GameReport();
    EXPECT_EQ(Int(report, "raidersAlive"), 4);
    EXPECT_EQ(Int(report, "soldiersAlive"), 3);
}

TEST(BaseReport, AnUnbuiltFortHasNoMainGateAndASceneWithoutABaseAddsNothing) {
    TestEngine t;
    t.Load(BaseScene({Ground(), Placed("fort", "fort", "[0, 0, 5]")}));
    t.Step();
    // The key is there with a null value; in the bare scene below, Find gives a null pointer
    // because the key itself is absent.
    EXPECT_TRUE(t.GameReport().Find("mainGate")->IsNull());

    TestEngine bare;
    bare.Load(BaseScene({Ground(), Hero("[0, 0, 0]")}));
    bare.Step();
    EXPECT_EQ(bare.GameReport().Find("buildings"), nullptr);
    EXPECT_EQ(bare.GameReport().Find("mainGate"), nullptr);
}

}  // namespace
}  // namespace th
