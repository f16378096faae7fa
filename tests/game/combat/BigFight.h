#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/combat/AllyController.h"
#include "game/combat/ArmyFixtures.h"
#include "game/combat/EnemyController.h"
#include "support/TestEngine.h"

namespace th {

// A wave of 1,000 raiders against 200 soldiers and the hero, on a field with stand-ins for the
// barrack, the fort and the shop, watched by a camera above the soldiers. The characters are
// copies of the shipped templates; the raiders get their target list (the soldiers, the three
// buildings, the hero) at once, the soldiers theirs (every raider) when the wave launch would
// hand it over. There is no gate, so the soldiers leave their posts and fight hand to hand.
// Everything is placed from fixed seeds; every run plays the same fight.
class BigFight {
public:
    static constexpr int kRaiders = 1000;
    static constexpr int kSoldiers = 200;
    static constexpr int kSoldiersListFrame = 120;

    // The raiders come in a block from `raidersFrom` (z) towards the soldiers near z = 8..18.
    explicit BigFight(TestEngine& t, float raidersFrom = -50) : _t(t) {
        RegisterArmyFixtures(t);
        t.Load(Scene());
        std::mt19937 random(5);
        hero = &CopyTemplate(t, "hero", {0, 0, 18});
        for (int i = 0; i < kSoldiers; ++i) {
            soldiers.push_back(
                CopyTemplate(t, "soldier", SoldierPost(i, random)).GetComponent<AllyController>());
        }
        for (int i = 0; i < kRaiders; ++i) {
            raiders.push_back(CopyTemplate(t, RaiderKind(random), RaiderSpawn(i, raidersFrom, random))
                                  .GetComponent<EnemyController>());
        }
        HandRaidersTheirList();
    }

    // One frame; the soldiers are handed their list on the frame the wave launch would.
    void Step(float frameTime = 1.0f / 60) {
        if (++_frame == kSoldiersListFrame) {
            HandSoldiersTheirList();
        }
        _t.engine.Step(frameTime);
    }

    SceneObject* hero = nullptr;
    std::vector<AllyController*> soldiers;
    std::vector<EnemyController*> raiders;

private:
    struct Stand {
        const char* name;
        Vec3 position;
    };
    static constexpr Stand kBuildings[] = {
        {"Barrack", {-14, 0, 24}}, {"Fort", {0, 0, 28}}, {"Shop", {14, 0, 24}}};

    static std::string Number(float v) { return std::to_string(v); }
    static std::string At(Vec3 p) {
        return "[" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + "]";
    }

    static std::string Scene() {
        std::string json =
            R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], "objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [120, 1, 120], "navigation": "walkable"}]},
            {"name": "Camera", "position": [0, 24, -8], "rotation": [48, 0, 0], "components": [{"type": "Camera"}]})";
        for (const Stand& b : kBuildings) {
            json += R"(, {"name": ")" + std::string(b.name) + R"(", "position": )" + At(b.position) +
                    R"(, "components": [{"type": "BoxCollider", "size": [8, 4, 6], "center": [0, 2, 0],
                                         "navigation": "obstacle"}, {"type": "GateStandIn", "_maxHp": 5000}]})";
        }
        return json + "]}";
    }

    static Vec3 SoldierPost(int i, std::mt19937& random) {
        std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
        return {-25 + static_cast<float>(i % 20) * 1.1f + jitter(random), 0,
                8 + static_cast<float>(i / 20) * 1.1f + jitter(random)};
    }

    static Vec3 RaiderSpawn(int i, float from, std::mt19937& random) {
        std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
        return {-26 + static_cast<float>(i % 40) * 1.3f + jitter(random), 0,
                from + static_cast<float>(i / 40) * 1.3f + jitter(random)};
    }

    static const char* RaiderKind(std::mt19937& random) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        return roll < 50 ? "raider_basic" : roll < 85 ? "raider_armed" : "raider_heavy";
    }

    void HandRaidersTheirList() {
        auto list = std::make_shared<TargetList>();
        for (AllyController* soldier : soldiers) {
            list->push_back(Ref<IDamageTaker>(soldier, soldier->Object()));
        }
        for (const Stand& b : kBuildings) {
            list->push_back(DamageTakerOn(_t.Find(b.name)));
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

    TestEngine& _t;
    int _frame = 0;
};

}  // namespace th
