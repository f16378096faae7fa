#include "game/combat/TargetList.h"

#include <gtest/gtest.h>

#include "ArmyFixtures.h"
#include "game/combat/AllyController.h"
#include "game/combat/HP.h"

namespace th {
namespace {

// The list keeps where its first living entry is; these are the ways an entry before it can
// come back, each of which must send the next search back to the top.
TEST(TargetList, AnEntryThatComesBackIsFirstAgainWhicheverWayItRose) {
    struct Case {
        const char* how;
        void (*raise)(HP&);
    };
    const Case cases[] = {
        {"resurrected", [](HP& hp) { hp.Resurrect(); }},
        {"given hit points again", [](HP& hp) { hp.SetCurrentHp(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestEngine t;
        t.Load(R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], "objects": []})");
        std::vector<AllyController*> soldiers;
        TargetList list;
        for (int i = 0; i < 3; ++i) {
            soldiers.push_back(
                CopyTemplate(t, "soldier", {static_cast<float>(3 * i), 0, 0}).GetComponent<AllyController>());
            list.push_back(Ref<IDamageTaker>(soldiers.back(), soldiers.back()->Object()));
        }
        t.Step();  // their first frame sets up their hit points

        EXPECT_EQ(list.FirstLiving().Raw(), soldiers[0]);
        soldiers[0]->TakeDamage(1e6f);
        soldiers[1]->TakeDamage(1e6f);
        EXPECT_EQ(list.FirstLiving().Raw(), soldiers[2]) << "deaths move it on";

        c.raise(*soldiers[1]->GetComponent<HP>());
        EXPECT_EQ(list.FirstLiving().Raw(), soldiers[1]) << "the first living is found before the one kept";

        t.engine.Destroy(soldiers[1]->Object());
        t.Step();
        EXPECT_EQ(list.FirstLiving().Raw(), soldiers[2]) << "a removed entry is passed over";
        soldiers[2]->TakeDamage(1e6f);
        EXPECT_FALSE(list.FirstLiving()) << "nobody left";
    }
}

}  // namespace
}  // namespace th
