// Whole waves without a window, on two test scenes of the same layout: a wall across the
// ground with the fort's gateway in it, the cave twenty units out, and inside the barrack, the
// fort, the shop and the hero. The controller's first countdown is three seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BaseFixtures.h"
#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "game/base/EnemyCave.h"
#include "game/base/Fort.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"
#include "game/combat/HP.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameVariables.h"
#include "game/ui/Popup.h"
#include "platform/core/FrameClock.h"
#include "platform/presentation/Animator.h"
#include "platform/ui/Slider.h"

namespace th {
namespace {

constexpr float kLongestFight = 120;

struct WaveScene {
    explicit WaveScene(const std::string& file) {
        LoadFixture(t, file);
        t.Step();
        game().GameStart();
    }

    GameController& game() { return Game(t); }
    EnemyList raiders() { return *t.Get<EnemyCave>("Cave").GetAllEnemys(); }
    AllyList soldiers() { return *t.Get<Barrack>("Barrack").GetAllAllyes(); }
    bool CameraOn(const std::string& name) {
        return Distance(t.Find("CameraRig").Transform().Position(), t.Find(name).Transform().Position()) <
               1e-3f;
    }
    double Now() { return t.engine.Time().GameTime(); }

    TestEngine t;
};

// The living takers the raiders' target list names, in its order, with the hit points each
// had when last looked at.
struct Watched {
    std::string name;
    Ref<IDamageTaker> taker;
    float hp;
    double firstHit = -1;
    double fell = -1;
};

// The fill of the first health bar found under `root`, or -1 while none is shown.
float ShownBarValue(const Transform& root) {
    if (const Slider* bar = root.Object().GetComponent<Slider>()) {
        return root.Object().IsActiveInHierarchy() ? bar->Value() : -1;
    }
    for (const Transform* child : root.Children()) {
        if (const float value = ShownBarValue(*child); value != -1) {
            return value;
        }
    }
    return -1;
}

float HitPointsOf(TestEngine& t, const Watched& w) {
    return w.taker ? t.Get<HP>(w.name).GetCurrentHp() : 0;
}

TEST(Wave, TheGateHoldsWhileTheSoldiersStoneEveryRaiderAndTheWaveIsWon) {
    WaveScene scene("wave.scene.json");
    GameController& game = scene.game();
    const int storedLevel = scene.t.Get<GameVariables>("Progress").GetCurrentLevel();
    const double started = scene.Now();

    ASSERT_TRUE(StepUntil(scene.t, 4, [&] { return game.IsFight(); }));
    const double launched = scene.Now();
    EXPECT_NEAR(launched - started, 3, 1.5 / 60) << "the countdown ran out";

    // The launch: camera on the cave, one second later the armies, then the barrack, then the
    // hero again.
    scene.t.Step();
    EXPECT_TRUE(scene.CameraOn("Cave"));
    scene.t.StepSeconds(0.5f);
    EXPECT_TRUE(scene.raiders().empty());
    scene.t.StepSeconds(1);
    EXPECT_TRUE(scene.CameraOn("Cave"));
    const EnemyList raiders = scene.raiders();
    const AllyList soldiers = scene.soldiers();
    ASSERT_EQ(raiders.size(), 4u);
    for (const Ref<EnemyController>& raider : raiders) {
        EXPECT_EQ(raider->Object().Name(), "RaiderBasic");
    }
    ASSERT_EQ(soldiers.size(), 3u) << "two, and one for the barrack's level";
    scene.t.StepSeconds(1);
    EXPECT_TRUE(scene.CameraOn("Barrack"));
    scene.t.StepSeconds(1);
    EXPECT_TRUE(scene.CameraOn("Barrack"));
    scene.t.StepSeconds(1);
    EXPECT_TRUE(scene.CameraOn("Hero"));

    // The fight, watched frame by frame: every blow of the raiders goes to the gate, and every
    // stone leaves a soldier's hand at one of the posts.
    const Vec3 posts[] = {scene.t.Find("PostWest").Transform().Position(),
                          scene.t.Find("PostMiddle").Transform().Position(),
                          scene.t.Find("PostEast").Transform().Position()};
    const Building& gate = *scene.t.Get<Fort>("Fort").GetMainGate();
    std::vector<int> throws(soldiers.size());
    float farthestThrowFromAPost = 0;
    std::map<std::string, float> lowest;
    auto track = [&](const std::string& name, float hp) {
        auto [it, added] = lowest.try_emplace(name, hp);
        it->second = std::min(it->second, hp);
    };
    const char* defenders[] = {"Barrack", "Fort", "Shop", "Hero"};
    // A bar reads its hit points in its own step, so a blow landing later in a frame shows on
    // the next one.
    int framesTheGateBarWasWrong = 0;
    float gateHpBefore = gate.GetCurrentHpCount();
    while (game.IsFight() && scene.Now() - launched < kLongestFight) {
        scene.t.Step();
        const float shown = ShownBarValue(gate.Object().Transform());
        framesTheGateBarWasWrong +=
            game.IsFight() && shown != gate.GetCurrentHpCount() && shown != gateHpBefore;
        gateHpBefore = gate.GetCurrentHpCount();
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            const int count = soldiers[i]->GetComponent<Animator>()->TriggerCount("RangeAttack");
            if (count > throws[i]) {
                throws[i] = count;
                float nearest = 1e9f;
                for (Vec3 post : posts) {
                    nearest = std::min(nearest, Distance(post, soldiers[i]->GetPosition()));
                }
                farthestThrowFromAPost = std::max(farthestThrowFromAPost, nearest);
            }
            track("soldier " + std::to_string(i), soldiers[i]->GetComponent<HP>()->GetCurrentHp());
        }
        for (const char* name : defenders) {
            track(name, scene.t.Get<HP>(name).GetCurrentHp());
        }
    }
    const double fightSeconds = scene.Now() - launched;
    RecordProperty("fightSeconds", std::to_string(fightSeconds));
    ASSERT_FALSE(game.IsFight()) << "the wave ended within " << kLongestFight << " s";

    EXPECT_TRUE(std::all_of(raiders.begin(), raiders.end(), [](auto& r) { return r->IsDeath(); }));
    EXPECT_FALSE(gate.IsDestroy());
    EXPECT_LT(gate.GetCurrentHpCount(), gate.GetMaxHpCount()) << "the raiders went for the gate";
    EXPECT_EQ(framesTheGateBarWasWrong, 0) << "the gate's health bar shows its hit points all fight long";
    for (const char* name : defenders) {
        EXPECT_FLOAT_EQ(lowest[name], scene.t.Get<HP>(name).GetMaxHp()) << name << " was never hit";
    }
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        EXPECT_GT(throws[i], 0) << "soldier " << i << " threw";
        EXPECT_FLOAT_EQ(lowest["soldier " + std::to_string(i)], soldiers[i]->GetComponent<HP>()->GetMaxHp());
    }
    EXPECT_LT(farthestThrowFromAPost, 1.5f) << "stones are thrown from the posts";

    EXPECT_EQ(scene.t.Get<GameVariables>("Progress").GetCurrentLevel(), storedLevel + 1);
    EXPECT_TRUE(scene.raiders().empty());
    EXPECT_TRUE(scene.soldiers().empty());
    EXPECT_EQ(game.GetWaveNumber(), 2);
    EXPECT_FLOAT_EQ(game.GetNextWaveTimer(), 30) << "3 - 3 x 1, clamped";

    // The spawners sent their characters away; their removals are the characters' own.
    scene.t.StepSeconds(15.5f);
    EXPECT_TRUE(std::none_of(raiders.begin(), raiders.end(), [](auto& r) { return bool(r); }));
    EXPECT_TRUE(std::none_of(soldiers.begin(), soldiers.end(), [](auto& s) { return bool(s); }));
    EXPECT_FALSE(game.IsFight());
}

// Gate, soldier and buildings too weak for four raiders, and a worn-out hero: the raiders take
// their list from the top, each entry hurt only once the one before it has fallen, down to the
// hero, whose death opens the defeat popup.
TEST(Wave, ABaseTooWeakForTheWaveFallsEntryByEntryDownToTheHero) {
    WaveScene scene("weak_base.scene.json");
    GameController& game = scene.game();
    ASSERT_TRUE(StepUntil(scene.t, 4, [&] { return game.IsFight(); }));
    const double launched = scene.Now();
    ASSERT_TRUE(StepUntil(scene.t, 2, [&] { return !scene.soldiers().empty(); }));
    scene.t.Step();

    std::vector<Watched> list;
    auto watch = [&](const std::string& name) {
        list.push_back({name, DamageTakerOn(scene.t.Find(name)), scene.t.Get<HP>(name).GetCurrentHp()});
    };
    watch(scene.t.Get<Fort>("Fort").GetMainGate()->Object().Name());
    ASSERT_EQ(scene.soldiers().size(), 1u);
    watch("Soldier");
    for (const char* name : {"Barrack", "Fort", "Shop", "Hero"}) {
        watch(name);
    }

    PlayerController& hero = scene.t.Get<PlayerController>("Hero");
    while (!hero.IsDeath() && scene.Now() - launched < kLongestFight) {
        scene.t.Step();
        for (Watched& w : list) {
            const float hp = HitPointsOf(scene.t, w);
            if (hp < w.hp && w.firstHit < 0) {
                w.firstHit = scene.Now();
            }
            if (w.taker && w.taker->IsDeath() && w.fell < 0) {
                w.fell = scene.Now();
            }
            w.hp = hp;
        }
    }
    RecordProperty("secondsToTheHerosDeath", std::to_string(scene.Now() - launched));
    ASSERT_TRUE(hero.IsDeath()) << "within " << kLongestFight << " s";

    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        EXPECT_GE(list[i].firstHit, 0) << "was attacked";
        EXPECT_GE(list[i].fell, 0) << "fell";
        if (i > 0) {
            EXPECT_GE(list[i].firstHit, list[i - 1].fell) << "not before " << list[i - 1].name << " fell";
        }
    }
    scene.t.Step();
    EXPECT_TRUE(scene.t.Get<Popup>("YouDiePopup").IsOpen()) << "on the controller's next frame";
    EXPECT_TRUE(game.IsFight());
    const EnemyList raiders = scene.raiders();
    EXPECT_TRUE(std::any_of(raiders.begin(), raiders.end(), [](auto& r) { return !r->IsDeath(); }));
}

}  // namespace
}  // namespace th
