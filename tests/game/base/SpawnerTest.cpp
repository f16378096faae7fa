/*
 * Runs small JSON scenes frame by frame to check how a cave and a barrack spawn, list and dismiss
 * their characters. A test loads a scene, steps it once, and then either lets the GameController
 * start the waves or calls the spawners itself. GetAllEnemys and GetAllAllyes hand out a pointer
 * to the spawner's own list, so a pointer fetched once shows later spawns and removals too. Tests
 * that need the old characters afterwards copy the list first; a ref in such a copy turns false
 * when its character is removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BaseFixtures.h"
#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "game/base/EnemyCave.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"

namespace th {
namespace {

// Returns by value, so the refs outlive the emptying of the cave's own list.
std::vector<Ref<EnemyController>> Copy(const EnemyList& list) {
    return list;
}

// Raiders set up their hit points on their first frame, the frame after they were spawned.
void KillAll(TestEngine& t, const EnemyList& raiders) {
    t.Step();
    // No frame passes between the blows, so the controller's next step finds the whole wave dead
    // at once.
    for (const Ref<EnemyController>& raider : raiders) {
        raider->TakeDamage(1e6f);
    }
}

// Waves are won one after another by killing every raider; the cave spawns each new wave one
// second into its launch, by the wave number alone.
TEST(EnemyCave, EachWaveBringsRaidersByItsNumberBasicOnesFirst) {
    struct Kinds {
        int basic, armed, heavy;
    };
    // Wave 3, for example, is six basic raiders, one armed and no heavy one. Waves 7 and 8 have no
    // entry: they are still played and won, but their raiders are not compared.
    const std::map<int, Kinds> expected = {{1, {4, 0, 0}}, {2, {5, 0, 0}}, {3, {6, 1, 0}}, {4, {7, 1, 0}},
                                           {5, {3, 1, 1}}, {6, {4, 2, 1}}, {9, {7, 3, 1}}, {10, {3, 3, 2}}};
    TestEngine t;
    t.Load(BaseScene(
        {Ground(), Controller(R"("_enemyCave": "@cave/EnemyCave")"), Placed("cave", "cave", "[0, 0, -10]")}));
    t.Step();
    GameController& game = Game(t);
    game.GameStart();
    const std::shared_ptr<EnemyList> raiders = t.Get<EnemyCave>("Cave").GetAllEnemys();

    for (int wave = 1; wave <= 10; ++wave) {
        SCOPED_TRACE(testing::Message() << "wave " << wave);
        // The number rises only by winning, so a mismatch here would compare the raiders with the
        // wrong row; the assert stops the test instead.
        ASSERT_EQ(game.GetWaveNumber(), wave);
        game.WaveStart();
        ASSERT_TRUE(StepUntil(t, 2, [&] { return !raiders->empty(); }));
        if (auto it = expected.find(wave); it != expected.end()) {
            std::vector<std::string> names;
            for (const Ref<EnemyController>& raider : *raiders) {
                names.push_back(raider->Object().Name());
            }
            // Lays the names out in spawn order: wave 5 gives three RaiderBasic, one RaiderArmed,
            // one RaiderHeavy. Comparing vectors checks the order as well as the counts.
            std::vector<std::string> wanted(it->second.basic, "RaiderBasic");
            wanted.insert(wanted.end(), it->second.armed, "RaiderArmed");
            wanted.insert(wanted.end(), it->second.heavy, "RaiderHeavy");
            EXPECT_EQ(names, wanted);
        }
        KillAll(t, *raiders);
        // The deaths came after the last frame, so the controller needs one more to notice them
        // and end the wave.
        t.Step();
        ASSERT_FALSE(game.IsFight()) << "the wave is won";
        EXPECT_TRUE(raiders->empty()) << "the cave sent its raiders away";
    }
    t.StepSeconds(15.5f);
    EXPECT_EQ(t.engine.FindByName("RaiderBasic"), nullptr) << "removed 15 seconds after their wave";
}

// The controller keeps the cave's own list: emptied by DeleteArmy, it makes a wave that never
// counts as won, however dead the raiders it held are.
TEST(EnemyCave, DeleteArmyEmptiesTheListTheControllerHolds) {
    TestEngine t;
    t.Load(BaseScene(
        {Ground(), Controller(R"("_enemyCave": "@cave/EnemyCave")"), Placed("cave", "cave", "[0, 0, -10]")}));
    t.Step();
    EnemyCave& cave = t.Get<EnemyCave>("Cave");
    Game(t).GameStart();
    Game(t).WaveStart();
    ASSERT_TRUE(StepUntil(t, 2, [&] { return !cave.GetAllEnemys()->empty(); }));
    // Taken before DeleteArmy, which leaves nothing in the shared list to check the deaths on.
    const std::vector<Ref<EnemyController>> spawned = Copy(*cave.GetAllEnemys());

    KillAll(t, spawned);
    cave.DeleteArmy();
    // Several frames, so that a controller still holding the dead raiders would have had time to
    // end the wave.
    t.Step(5);
    ASSERT_TRUE(std::all_of(spawned.begin(), spawned.end(), [](auto& r) { return r->IsDeath(); }));
    EXPECT_TRUE(cave.GetAllEnemys()->empty());
    EXPECT_TRUE(Game(t).IsFight());
}

// A new wave while the last one is still listed: the old characters go at the end of this
// frame, not after DeSpawn's delays.
TEST(Spawners, SpawningAgainRemovesTheEarlierWaveAtOnce) {
    TestEngine t;
    t.Load(BaseScene({Ground(), Controller(), Placed("cave", "cave", "[0, 0, -10]"),
                      Placed("barrack", "barrack", "[0, 0, 10]", R"({"Building": {"_startLevel": 1}})")}));
    t.Step();
    EnemyCave& cave = t.Get<EnemyCave>("Cave");
    Barrack& barrack = t.Get<Barrack>("Barrack");
    cave.SpawnEnemys();
    barrack.SpawnAllyes();
    t.Step();
    const std::vector<Ref<EnemyController>> oldRaiders = *cave.GetAllEnemys();
    const AllyList oldSoldiers = *barrack.GetAllAllyes();
    // The sizes are asserted because none_of is true for an empty list, which would let the checks
    // below pass without any character.
    ASSERT_EQ(oldRaiders.size(), 4u);
    ASSERT_EQ(oldSoldiers.size(), 2u);

    cave.SpawnEnemys();
    barrack.SpawnAllyes();
    t.Step();
    EXPECT_TRUE(std::none_of(oldRaiders.begin(), oldRaiders.end(), [](auto& r) { return bool(r); }));
    EXPECT_TRUE(std::none_of(oldSoldiers.begin(), oldSoldiers.end(), [](auto& s) { return bool(s); }));
    // Still 4 and 2, not 8 and 4: spawning again replaces the list's entries rather than adding to
    // them.
    EXPECT_EQ(cave.GetAllEnemys()->size(), 4u);
    EXPECT_EQ(barrack.GetAllAllyes()->size(), 2u);
}

// The count is the start count plus the bonus times the level: 2 + 3 x 3 = 11 at level 3, and 2 +
// 0 at level 0. Being destroyed overrides the sum, which would be 8 at level 2.
TEST(Barrack, SendsNoSoldiersWhileDestroyedTheStartCountUnbuiltAndThreeBonusesAtLevelThree) {
    struct Case {
        const char* name;
        int level;
        bool destroyed;
        int soldiers;
    };
    for (Case c :
         {Case{"destroyed", 2, true, 0}, Case{"unbuilt", 0, false, 2}, Case{"level 3", 3, false, 11}}) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        t.Load(BaseScene(
            {Ground(),
             Placed("barrack", "barrack", "[0, 0, 0]",
                    R"({"Building": {"_startLevel": )" + std::to_string(c.level) +
                        R"(}, "Barrack": {"_startAllyesCount": 2, "_levelBonusAllyesCount": 3}})")}));
        t.Step();
        Barrack& barrack = t.Get<Barrack>("Barrack");
        if (c.destroyed) {
            barrack.GetBuilding()->TakeDamage(1e6f);
        }
        // The count is asked for before anything is spawned; SpawnAllyes must then create exactly
        // that many.
        EXPECT_EQ(barrack.GetAllyesCount(), c.soldiers);
        barrack.SpawnAllyes();
        EXPECT_EQ(static_cast<int>(barrack.GetAllAllyes()->size()), c.soldiers);
    }
}

// Eight soldiers of a level-3 barrack behind a standing gate, three posts to hold. Each one
// draws its post; after the wave they are sent away through the barrack's list, which is the
// controller's too.
TEST(Barrack, SoldiersHoldRandomPostsAndAreSentAwayThroughTheSharedList) {
    TestEngine t;
    t.Load(BaseScene({Ground(), WallsBesideTheGateway(),
                      Controller(R"("_fort": "@fort/Fort", "_barrack": "@barrack/Barrack")"),
                      Placed("fort", "fort", "[0, 0, 5]", R"({"Building": {"_startLevel": 1}})"),
                      R"({"id": "postA", "name": "PostA", "position": [-4, 0, 2.2]},
            {"id": "postB", "name": "PostB", "position": [0, 0, 2]},
            {"id": "postC", "name": "PostC", "position": [4, 0, 2.2]})",
                      Placed("barrack", "barrack", "[-9, 0, 9]",
                             R"({"Building": {"_startLevel": 3},
                    "Barrack": {"_startAllyesCount": 2, "_levelBonusAllyesCount": 2,
                                "_defensePositions": ["@postA", "@postB", "@postC"]}})")}));
    t.Step();
    Barrack& barrack = t.Get<Barrack>("Barrack");
    const std::shared_ptr<AllyList> soldiers = barrack.GetAllAllyes();
    const Vec3 posts[] = {{-4, 0, 2.2f}, {0, 0, 2}, {4, 0, 2.2f}};
    Game(t).WaveStart();
    t.StepSeconds(10);
    ASSERT_EQ(soldiers->size(), 8u);
    bool held[3] = {};
    for (const Ref<AllyController>& soldier : *soldiers) {
        // Picks the post closest to the soldier; its offset from the start of the array is the
        // index into `held`.
        auto nearest = std::min_element(std::begin(posts), std::end(posts), [&](Vec3 a, Vec3 b) {
            return Distance(a, soldier->GetPosition()) < Distance(b, soldier->GetPosition());
        });
        EXPECT_LT(Distance(*nearest, soldier->GetPosition()), 2.0f) << "every soldier stands at a post";
        held[nearest - std::begin(posts)] = true;
    }
    // With even, independent draws all eight share one post once in 2187 runs, 3 x (1/3)^8. Asking
    // for all three posts would fail by chance in about 12 percent of runs.
    EXPECT_GE(std::count(std::begin(held), std::end(held), true), 2)
        << "the posts are drawn, not all the same";

    const AllyList wave = *soldiers;
    // One soldier has to be dead, or ResurrectAllAllyes would have nobody to raise and the check
    // below would prove nothing.
    wave.front()->TakeDamage(1e6f);
    barrack.DeleteArmy();
    EXPECT_TRUE(soldiers->empty());
    Game(t).ResurrectAllAllyes();
    EXPECT_TRUE(wave.front()->IsDeath()) << "the controller's list is the emptied one";

    // A point 2.6 units along the barrack's own z axis, turned into world space.
    const Vec3 door = barrack.Transform().TransformPoint({0, 0, 2.6f});
    const float before = Distance(wave.back()->GetPosition(), door);
    t.StepSeconds(2);
    EXPECT_LT(Distance(wave.back()->GetPosition(), door), before - 1) << "the living walk home";
    // Together with the two seconds above this makes 16, just past the longest delay.
    t.StepSeconds(14);
    EXPECT_TRUE(std::none_of(wave.begin(), wave.end(), [](auto& s) { return bool(s); }))
        << "all gone within 15 seconds";
}

}  // namespace
}  // namespace th
