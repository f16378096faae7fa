// A whole fight without a window: the shared character templates against each other, with the
// target lists handed over as the wave launch does, until one side is gone.

#include <gtest/gtest.h>

#include <algorithm>

#include "ArmyFixtures.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"
#include "platform/presentation/Animator.h"

namespace th {
namespace {

constexpr float kFightSeconds = 60;

// The hero holding the gate, three soldiers at posts behind it and six raiders of three kinds
// coming from the far side.
struct Fight {
    Fight() {
        RegisterArmyFixtures(t);
        std::string error;
        if (!t.engine.LoadScene(TH_SOURCE_DIR "/tests/game/combat/fixtures/fight.scene.json", error)) {
            throw std::runtime_error(error);
        }
        gate = DamageTakerOn(t.Find("Gate"));
        hero = DamageTakerOn(Copy("hero", {0, 0, 7.8f}));

        const Vec3 spawns[] = {{-3, 0, 13}, {0, 0, 13}, {3, 0, 13}};
        const Vec3 posts[] = {{-3, 0, 9}, {0, 0, 10}, {3, 0, 9}};
        for (int i = 0; i < 3; ++i) {
            AllyController& soldier = *Copy("soldier", spawns[i]).GetComponent<AllyController>();
            soldier.SetDefencePosition(posts[i]);
            soldiers.push_back(&soldier);
        }

        const std::pair<const char*, Vec3> waves[] = {
            {"raider_basic", {-5, 0, -14}}, {"raider_basic", {5, 0, -14}},  {"raider_armed", {-2, 0, -16}},
            {"raider_armed", {2, 0, -16}},  {"raider_heavy", {-6, 0, -18}}, {"raider_heavy", {6, 0, -18}}};
        for (const auto& [kind, at] : waves) {
            raiders.push_back(Copy(kind, at).GetComponent<EnemyController>());
        }
        HandOverLists();
    }

    SceneObject& Copy(const std::string& templateName, Vec3 position) {
        return CopyTemplate(t, templateName, position);
    }

    // The raiders go for the gate, then the soldiers, then the hero; the soldiers for every
    // raider in spawn order.
    void HandOverLists() {
        auto raidersTargets = std::make_shared<TargetList>(TargetList{gate});
        for (AllyController* soldier : soldiers) {
            raidersTargets->push_back(Ref<IDamageTaker>(soldier, soldier->Object()));
        }
        raidersTargets->push_back(hero);
        auto soldiersTargets = std::make_shared<TargetList>();
        for (EnemyController* raider : raiders) {
            raider->SetTargetsList(raidersTargets);
            soldiersTargets->push_back(Ref<IDamageTaker>(raider, raider->Object()));
        }
        for (AllyController* soldier : soldiers) {
            soldier->SetTargetsList(soldiersTargets);
            soldier->SetGate(gate);
        }
    }

    bool AllRaidersDead() const {
        return std::all_of(raiders.begin(), raiders.end(), [](EnemyController* r) { return r->IsDeath(); });
    }
    bool AllDefendersDead() const {
        return gate->IsDeath() && hero->IsDeath() &&
               std::all_of(soldiers.begin(), soldiers.end(), [](AllyController* s) { return s->IsDeath(); });
    }
    int SoldierTriggers(const char* trigger) const {
        int count = 0;
        for (AllyController* soldier : soldiers) {
            count += soldier->GetComponent<Animator>()->TriggerCount(trigger);
        }
        return count;
    }

    TestEngine t;
    Ref<IDamageTaker> gate;
    Ref<IDamageTaker> hero;
    std::vector<AllyController*> soldiers;
    std::vector<EnemyController*> raiders;
};

TEST(HeadlessFight, SixRaidersAgainstTheHeroThreeSoldiersAndAGateEndWithOneSideGone) {
    Fight fight;
    fight.t.StepSeconds(kFightSeconds);

    EXPECT_TRUE(fight.AllRaidersDead() != fight.AllDefendersDead())
        << "raiders all dead: " << fight.AllRaidersDead()
        << ", defenders all dead: " << fight.AllDefendersDead();
    EXPECT_GT(fight.t.Get<GateStandIn>("Gate").DamageTaken(), 0) << "the raiders went for the gate first";
    EXPECT_GT(fight.SoldierTriggers("RangeAttack"), 0) << "the soldiers threw from their posts";
}

}  // namespace
}  // namespace th
