#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BareCrowd.h"
#include "BenchScenes.h"
#include "StepTimes.h"
#include "game/combat/AllyController.h"
#include "game/combat/ArmyFixtures.h"
#include "game/combat/EnemyController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budget: p95 of a step <= 8 ms.
//
// A wave of 1,000 raiders against 200 soldiers and the hero, on a field with the barrack, the
// fort and the shop and 500 pickups lying about. The characters are copies of the shipped
// templates; the target lists are built as the wave launch builds them and handed over at its
// pace: the raiders' list (the fort's main gate when there is one, the soldiers, the barrack,
// fort and shop, the hero) at once, the soldiers' list (every raider) two seconds later. There
// is no gate here, so the soldiers leave their posts and fight hand to hand, the costlier way.
// Everything is placed from fixed seeds; every run plays the same fight.
constexpr int kRaiders = 1000;
constexpr int kSoldiers = 200;
constexpr int kPickups = 500;
constexpr float kFrame = 1.0f / 60;
constexpr int kSettleFrames = 180;       // the pickups come to rest before the wave
constexpr int kSoldiersListFrame = 120;  // as the wave launch hands the soldiers theirs
constexpr int kFightFrames = 1200;

struct Building {
    const char* name;
    Vec3 position;
};
constexpr Building kBuildings[] = {{"Barrack", {-14, 0, 24}}, {"Fort", {0, 0, 28}}, {"Shop", {14, 0, 24}}};
constexpr Vec3 kBuildingSize{8, 4, 6};

bool OnABuilding(Vec3 p) {
    return std::any_of(std::begin(kBuildings), std::end(kBuildings), [&](const Building& b) {
        return std::abs(p.x - b.position.x) < kBuildingSize.x * 0.5f + 1 &&
               std::abs(p.z - b.position.z) < kBuildingSize.z * 0.5f + 1;
    });
}

std::string FieldScene() {
    std::string json =
        R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], "objects": [)" + Floor(120);
    for (const Building& b : kBuildings) {
        json +=
            R"(, {"name": ")" + std::string(b.name) + R"(", "position": )" + Vec(b.position) +
            R"(, "components": [{"type": "BoxCollider", "size": )" + Vec(kBuildingSize) +
            R"(, "center": [0, 2, 0], "navigation": "obstacle"}, {"type": "GateStandIn", "_maxHp": 5000}]})";
    }
    for (const Pickup& pickup : PickupsLying(kPickups, 55, 23, OnABuilding)) {
        json += ", " + PickupObject(pickup, true);
    }
    return json + "]}";
}

// The soldiers muster in front of the barrack, the raiders come in a block from the far side.
Vec3 SoldierPost(int i, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    return {-25 + static_cast<float>(i % 20) * 1.1f + jitter(random), 0,
            8 + static_cast<float>(i / 20) * 1.1f + jitter(random)};
}

Vec3 RaiderSpawn(int i, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    return {-26 + static_cast<float>(i % 40) * 1.3f + jitter(random), 0,
            -50 + static_cast<float>(i / 40) * 1.3f + jitter(random)};
}

const char* RaiderKind(std::mt19937& random) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    return roll < 50 ? "raider_basic" : roll < 85 ? "raider_armed" : "raider_heavy";
}

class Fight {
public:
    Fight() {
        RegisterArmyFixtures(t);  // the buildings' stand-ins
        t.Load(FieldScene());
        t.Step(kSettleFrames);
        std::mt19937 random(5);
        hero = &CopyTemplate(t, "hero", {0, 0, 18});
        for (int i = 0; i < kSoldiers; ++i) {
            soldiers.push_back(
                CopyTemplate(t, "soldier", SoldierPost(i, random)).GetComponent<AllyController>());
        }
        for (int i = 0; i < kRaiders; ++i) {
            raiders.push_back(
                CopyTemplate(t, RaiderKind(random), RaiderSpawn(i, random)).GetComponent<EnemyController>());
        }
        for (Component* component : t.engine.Components()) {
            if (auto* agent = dynamic_cast<NavAgent*>(component)) {
                agents.push_back(agent);
            }
        }
        HandRaidersTheirList();
    }

    void HandRaidersTheirList() {
        auto list = std::make_shared<TargetList>();
        for (AllyController* soldier : soldiers) {
            list->push_back(Ref<IDamageTaker>(soldier, soldier->Object()));
        }
        for (const Building& b : kBuildings) {
            list->push_back(DamageTakerOn(t.Find(b.name)));
        }
        list->push_back(DamageTakerOn(*hero));
        for (EnemyController* raider : raiders) {
            raider->SetTargetsList(list);
        }
    }

    void HandSoldiersTheirList() {
        auto list = std::make_shared<TargetList>();
        for (EnemyController* raider : raiders) {
            list->push_back(Ref<IDamageTaker>(raider, raider->Object()));
        }
        for (AllyController* soldier : soldiers) {
            soldier->SetTargetsList(list);
        }
    }

    int Standing(const auto& side) const {
        return static_cast<int>(
            std::count_if(side.begin(), side.end(), [](auto* c) { return !c->IsDeath(); }));
    }

    TestEngine t;
    SceneObject* hero = nullptr;
    std::vector<AllyController*> soldiers;
    std::vector<EnemyController*> raiders;
    std::vector<NavAgent*> agents;  // in the order the engine's crowd took them in
};

// Each engine step is timed, and beside it, in the same run, the bare crowd update of the same
// agents following the same destinations: `bare_ratio` is the median step over the median bare
// crowd update.
void FightOfAThousandRaidersAndTwoHundredSoldiersAmongFiveHundredPickups(benchmark::State& state) {
    for (auto _ : state) {
        Fight fight;
        BareCrowd bare(fight.t.engine.Physics(), fight.t.engine.Navigation().Settings());
        bare.Follow(fight.agents);
        StepTimes engineSteps, bareUpdates;
        for (int frame = 1; frame <= kFightFrames; ++frame) {
            if (frame == kSoldiersListFrame) {
                fight.HandSoldiersTheirList();
            }
            engineSteps.Time([&] { fight.t.engine.Step(kFrame); });
            bare.Follow(fight.agents);
            bareUpdates.Time([&] { bare.Update(kFrame); });
            bare.SettleArrivals();
        }
        state.SetIterationTime(engineSteps.TotalSeconds());
        state.counters["median_ms"] = engineSteps.MedianMs();
        state.counters["p95_ms"] = engineSteps.P95Ms();
        state.counters["bare_median_ms"] = bareUpdates.MedianMs();
        state.counters["bare_ratio"] = engineSteps.MedianMs() / bareUpdates.MedianMs();
        state.counters["raiders_left"] = fight.Standing(fight.raiders);
        state.counters["soldiers_left"] = fight.Standing(fight.soldiers);
    }
}
// Three runs, and their median: the machines are shared, and a neighbour's busy second shows in
// one run's slowest frames.
BENCHMARK(FightOfAThousandRaidersAndTwoHundredSoldiersAmongFiveHundredPickups)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
