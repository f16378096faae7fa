#include "app/headless/StateDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/combat/HP.h"
#include "support/TestEngine.h"

namespace th {
namespace {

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
    EXPECT_EQ(line["game"], nlohmann::json::object());
}

TEST(StateDump, CharactersListHitPointsAndDeathOfEveryActiveObjectWithHealth) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Wall", "components": [{"type": "HP"}]},
        {"name": "Raider", "components": [{"type": "HP"}]},
        {"name": "Stored", "active": false, "components": [{"type": "HP"}]}]})");
    t.Get<HP>("Wall").SetUp(50, 0, 1);
    t.Get<HP>("Wall").SpendHp(12.5f);
    t.Get<HP>("Raider").SetUp(35, 0, 1);
    t.Get<HP>("Raider").SpendHp(35);
    t.Step();
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "Wall", "hp": 37.5, "dead": false},
        {"name": "Raider", "hp": 0, "dead": true}])");
    EXPECT_EQ(DumpLine(t)["game"]["characters"], expected);

    t.engine.Destroy(t.Find("Raider"));
    t.Step();
    EXPECT_EQ(DumpLine(t)["game"]["characters"].size(), 1u);
}

}  // namespace
}  // namespace th
