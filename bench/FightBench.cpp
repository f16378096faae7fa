#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocatedBytes.h"
#include "BareCrowd.h"
#include "BarePhysics.h"
#include "BenchScenes.h"
#include "StepTimes.h"
#include "game/combat/AllyController.h"
#include "game/combat/ArmyFixtures.h"
#include "game/combat/EnemyController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundFolder.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A wave of raiders against 200 soldiers and the hero, on a field with the barrack, the fort
// and the shop and 500 pickups lying about, each with its collection zone. The characters are
// copies of the shipped templates; the target lists are built as the wave launch builds them
// and handed over at its pace: the raiders' list (the fort's main gate when there is one, the
// soldiers, the barrack, fort and shop, the hero) at once, the soldiers' list (every raider)
// two seconds later. There is no gate here, so the soldiers leave their posts and fight hand to
// hand, the costlier way. Everything is placed from fixed seeds; every run plays the same fight.
// The scene sizes the crowd for its characters: raiders + soldiers + the hero.
constexpr int kSoldiers = 200;
constexpr int kPickups = 500;
constexpr float kFrame = 1.0f / 60;
constexpr int kSettleFrames = 180;       // the pickups come to rest before the wave
constexpr int kSoldiersListFrame = 120;  // as the wave launch hands the soldiers theirs
constexpr int kFightFrames = 1200;
constexpr int kRaidersPerRow = 40;
constexpr float kRaiderSpacing = 1.3f;
constexpr float kFrontRow = -18.8f;  // the raiders' row nearest the base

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

std::vector<PlacedPickup> FieldPickups() {
    return PickupsLying(kPickups, 55, 23, OnABuilding);
}

// The field is 120 across; behind it, a strip as deep as the raiders' block needs for them to
// line up on.
float BackOfField(int raiders) {
    const int rows = (raiders + kRaidersPerRow - 1) / kRaidersPerRow;
    return std::min(-60.0f, kFrontRow - static_cast<float>(rows) * kRaiderSpacing - 4);
}

std::string FieldScene(int raiders) {
    const float back = BackOfField(raiders);
    std::string json = R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], )" +
                       std::string(R"("navigation": {"boundsMin": [-60, -2, )") + std::to_string(back - 1) +
                       R"(], "boundsMax": [60, 10, 60], "maxAgents": )" +
                       std::to_string(raiders + kSoldiers + 1) + R"(}, "objects": [)" + Floor(120);
    if (back < -60) {
        const float depth = -60 - back;
        json += R"(, {"name": "Approach", "position": [0, -0.5, )" + std::to_string(-60 - depth * 0.5f) +
                R"(], "components": [{"type": "BoxCollider", "size": [60, 1, )" +
                std::to_string(depth + 0.5f) + R"(], "navigation": "walkable"}]})";
    }
    for (const Building& b : kBuildings) {
        json +=
            R"(, {"name": ")" + std::string(b.name) + R"(", "position": )" + Vec(b.position) +
            R"(, "components": [{"type": "BoxCollider", "size": )" + Vec(kBuildingSize) +
            R"(, "center": [0, 2, 0], "navigation": "obstacle"}, {"type": "GateStandIn", "_maxHp": 5000}]})";
    }
    for (const PlacedPickup& pickup : FieldPickups()) {
        json += ", " + PickupObject(pickup, true);
    }
    return json + "]}";
}

// The soldiers muster in front of the barrack, the raiders come in a block from the far side,
// the first of them in the row nearest the base.
Vec3 SoldierPost(int i, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    return {-25 + static_cast<float>(i % 20) * 1.1f + jitter(random), 0,
            8 + static_cast<float>(i / 20) * 1.1f + jitter(random)};
}

Vec3 RaiderSpawn(int i, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    return {-26 + static_cast<float>(i % kRaidersPerRow) * kRaiderSpacing + jitter(random), 0,
            kFrontRow - static_cast<float>(i / kRaidersPerRow) * kRaiderSpacing + jitter(random)};
}

const char* RaiderKind(std::mt19937& random) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    return roll < 50 ? "raider_basic" : roll < 85 ? "raider_armed" : "raider_heavy";
}

class Fight {
public:
    explicit Fight(int raiderCount) {
        DebugLog log;
        LoadSoundFolder(sound, TH_SOURCE_DIR "/assets/sounds", log);
        RegisterArmyFixtures(t);  // the buildings' stand-ins
        t.Load(FieldScene(raiderCount));
        t.Step(kSettleFrames);
        // The benchmark's own lists of the characters are not the engine's memory.
        soldiers.reserve(kSoldiers);
        raiders.reserve(static_cast<std::size_t>(raiderCount));
        agents.reserve(static_cast<std::size_t>(raiderCount + kSoldiers + 1));
        bodies.reserve(agents.capacity());
        bytesBeforeSpawn = AllocatedBytes();
        libraryBytesBeforeSpawn = LibraryAllocatedBytes();
        std::mt19937 random(5);
        hero = &CopyTemplate(t, "hero", {0, 0, 18});
        for (int i = 0; i < kSoldiers; ++i) {
            soldiers.push_back(
                CopyTemplate(t, "soldier", SoldierPost(i, random)).GetComponent<AllyController>());
        }
        for (int i = 0; i < raiderCount; ++i) {
            raiders.push_back(
                CopyTemplate(t, RaiderKind(random), RaiderSpawn(i, random)).GetComponent<EnemyController>());
        }
        for (Component* component : t.engine.Components()) {
            if (auto* agent = dynamic_cast<NavAgent*>(component)) {
                agents.push_back(agent);
                bodies.push_back(agent->Object().GetComponent<CapsuleCollider>());
            }
        }
        HandRaidersTheirList();
        bytesAfterSpawn = AllocatedBytes();
        libraryBytesAfterSpawn = LibraryAllocatedBytes();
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

    // Steps the engine and hands over the soldiers' list on its frame.
    void Frame(int frame) {
        const std::size_t before = AllocatedBytes();
        const std::size_t libraryBefore = LibraryAllocatedBytes();
        if (frame == kSoldiersListFrame) {
            HandSoldiersTheirList();
        }
        t.engine.Step(kFrame);
        frameBytes += AllocatedBytes() - before;
        libraryFrameBytes += LibraryAllocatedBytes() - libraryBefore;
    }

    int Characters() const { return static_cast<int>(agents.size()); }

    int Standing(const auto& side) const {
        return static_cast<int>(
            std::count_if(side.begin(), side.end(), [](auto* c) { return !c->IsDeath(); }));
    }

    // Heard as the headless runner hears: the sounds' lengths, no device, no log. The tests'
    // recording double would keep every effect of the fight, and its growing record is no memory
    // of the game's.
    NullAudioBackend silence;
    SoundService sound{silence};
    TestEngine t{1, nullptr, &sound};
    std::size_t bytesBeforeSpawn = 0;
    std::size_t bytesAfterSpawn = 0;
    std::size_t frameBytes = 0;               // handed out inside the fight's frames
    std::size_t libraryBytesBeforeSpawn = 0;  // the same three, of Bullet's and Detour's own
    std::size_t libraryBytesAfterSpawn = 0;
    std::size_t libraryFrameBytes = 0;
    SceneObject* hero = nullptr;
    std::vector<AllyController*> soldiers;
    std::vector<EnemyController*> raiders;
    std::vector<NavAgent*> agents;         // in the order the engine's crowd took them in
    std::vector<CapsuleCollider*> bodies;  // the same characters' colliders
};

// The fight's physics done by Bullet alone: the same ground, buildings and pickups with their
// zones, and a capsule for each character, moved where the engine's crowd put it.
class BareFightPhysics {
public:
    explicit BareFightPhysics(const Fight& fight) {
        _bare.AddBox({0, -0.5f, 0}, {60, 0.5f, 60});
        for (const Building& b : kBuildings) {
            _bare.AddBox(b.position + Vec3{0, 2, 0}, kBuildingSize * 0.5f);
        }
        for (const PlacedPickup& p : FieldPickups()) {
            _bare.AddPickup(p, true);
        }
        for (const CapsuleCollider* body : fight.bodies) {
            _bare.AddWalker(body->Radius(), body->Height(), body->Object().Transform().Position());
        }
        _feet.resize(fight.bodies.size());
    }

    // Where the characters are now, and which of them still have a collider; not measured.
    void Follow(const Fight& fight) {
        for (std::size_t i = 0; i < fight.bodies.size(); ++i) {
            _feet[i] = fight.bodies[i]->Object().Transform().Position();
            _bare.SetWalkerIn(i, fight.bodies[i]->IsLive());
        }
    }
    void Step() { _bare.Step(_feet, kFrame); }

private:
    BarePhysics _bare;
    std::vector<Vec3> _feet;
};

// Budgets: the frame's median <= 4 ms and p95 <= 5 ms of CPU time; navigation <= 1.1 times the
// bare crowd (`nav_ratio`); the whole frame <= 1.25 times the bare crowd plus the bare physics
// (`bare_ratio`).
//
// Each engine frame is timed (CPU and wall), with the engine's own profile of the frame's steps
// beside it; after it, in the same run, the bare crowd update of the same agents with the
// engine's steering settings following the same destinations, and the bare Bullet step of the
// same bodies, characters and zones. `nav_ratio` is the median of the engine's navigation step
// over the median bare crowd update; `physics_ratio` the same for physics (the physics budget
// itself is carried by PhysicsStepWithAThousandCharactersWalkingAmongPickups, where both sides
// move the same walkers); `bare_ratio` the median frame over the median of the two bare steps'
// sum.
void FightOfAThousandRaidersAndTwoHundredSoldiersAmongFiveHundredPickups(benchmark::State& state) {
    constexpr int kRaiders = 1000;
    for (auto _ : state) {
        Fight fight(kRaiders);
        fight.t.engine.SetProfiling(true);
        BareCrowd bareCrowd(fight.t.engine.Physics(), fight.t.engine.Navigation());
        bareCrowd.Follow(fight.agents);
        BareFightPhysics barePhysics(fight);
        StepTimes frames, navigation, physics, game, bareNavigation, bareSteps, bareFrames;
        for (int frame = 1; frame <= kFightFrames; ++frame) {
            frames.Time([&] { fight.Frame(frame); });
            const FrameProfile& profile = fight.t.engine.LastFrameProfile();
            navigation.Add(profile.navigation);
            physics.Add(profile.physics);
            game.Add(profile.game);
            bareCrowd.Follow(fight.agents);
            bareNavigation.Time([&] { bareCrowd.Update(kFrame); });
            barePhysics.Follow(fight);
            bareSteps.Time([&] { barePhysics.Step(); });
            bareFrames.Add(bareNavigation.CpuSeconds(bareNavigation.Count() - 1) +
                           bareSteps.CpuSeconds(bareSteps.Count() - 1));
        }
        state.SetIterationTime(frames.TotalCpuSeconds());
        frames.Report(state);
        game.Report(state, "game_");
        navigation.Report(state, "nav_");
        physics.Report(state, "physics_");
        bareNavigation.Report(state, "bare_nav_");
        bareSteps.Report(state, "bare_physics_");
        bareFrames.Report(state, "bare_");
        state.counters["nav_ratio"] = MedianRatio(navigation, bareNavigation);
        state.counters["physics_ratio"] = MedianRatio(physics, bareSteps);
        state.counters["bare_ratio"] = MedianRatio(frames, bareFrames);
        state.counters["raiders_left"] = fight.Standing(fight.raiders);
        state.counters["soldiers_left"] = fight.Standing(fight.soldiers);
    }
}
// Three runs, and their median: the machines are shared, and a neighbour's busy second shows in
// one run's slowest frames even on the CPU clock (through the caches).
BENCHMARK(FightOfAThousandRaidersAndTwoHundredSoldiersAmongFiveHundredPickups)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Budgets: at 4,000 raiders the median frame <= 20 ms; at every size <= 5 us of the median
// frame and <= 4 KB allocated per character.
//
// The same fight at 250, 1,000 and 4,000 raiders (200 soldiers and the hero always), without a
// baseline: how the engine scales. `us_per_character` is the median frame (CPU) over the
// characters; `bytes_per_character` the bytes operator new handed out while the characters were
// copied and inside the fight's frames, over the characters (what was freed meanwhile is not
// taken off; the benchmark's own records of characters and times are left out);
// `spawn_bytes_per_character` the part of it the copies took. Bullet and Recast/Detour take
// their memory through allocators of their own, which operator new does not see:
// `library_bytes_per_character` is what they took in the same moments, beside the others.
void FightAtScale(benchmark::State& state) {
    const int raiders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fight fight(raiders);
        fight.t.engine.SetProfiling(true);
        StepTimes frames, navigation, physics, game;
        for (int frame = 1; frame <= kFightFrames; ++frame) {
            frames.Time([&] { fight.Frame(frame); });
            const FrameProfile& profile = fight.t.engine.LastFrameProfile();
            navigation.Add(profile.navigation);
            physics.Add(profile.physics);
            game.Add(profile.game);
        }
        const std::size_t spawnBytes = fight.bytesAfterSpawn - fight.bytesBeforeSpawn;
        const double bytes = static_cast<double>(spawnBytes + fight.frameBytes);
        const double characters = fight.Characters();
        state.SetIterationTime(frames.TotalCpuSeconds());
        frames.Report(state);
        game.Report(state, "game_");
        navigation.Report(state, "nav_");
        physics.Report(state, "physics_");
        state.counters["characters"] = characters;
        state.counters["us_per_character"] = frames.MedianMs() * 1e3 / characters;
        state.counters["bytes_per_character"] = bytes / characters;
        state.counters["spawn_bytes_per_character"] = static_cast<double>(spawnBytes) / characters;
        const std::size_t libraryBytes =
            fight.libraryBytesAfterSpawn - fight.libraryBytesBeforeSpawn + fight.libraryFrameBytes;
        state.counters["library_bytes_per_character"] = static_cast<double>(libraryBytes) / characters;
        state.counters["raiders_left"] = fight.Standing(fight.raiders);
        state.counters["soldiers_left"] = fight.Standing(fight.soldiers);
    }
}
BENCHMARK(FightAtScale)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
