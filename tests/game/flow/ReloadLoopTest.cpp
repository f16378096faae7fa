// Fifty lost games in a row in one engine: every restart reloads the scene, the two modules
// that outlive it stay the same single objects, and nothing else piles up. The sanitizer build
// runs it too.

#include <gtest/gtest.h>

#include "game/flow/FlowFixtures.h"
#include "game/services/AdsModule.h"
#include "game/services/StatModule.h"

namespace th {
namespace {

struct Census {
    std::size_t objects = 0;
    std::size_t statModules = 0;
    std::size_t adsModules = 0;
};

void Count(const SceneObject& object, Census& census) {
    ++census.objects;
    census.statModules += object.GetComponents<StatModule>().size();
    census.adsModules += object.GetComponents<AdsModule>().size();
    for (const th::Transform* child : object.Transform().Children()) {
        Count(child->Object(), census);
    }
}

Census Take(const Engine& engine) {
    Census census;
    for (const SceneObject* root : engine.Roots()) {
        Count(*root, census);
    }
    return census;
}

TEST(ReloadLoop, FiftyRestartsKeepOneOfEachSurvivorAndNoGrowth) {
    FlowWorld w(FlowScene().With(R"(, {"name": "Ads", "components": [{"type": "AdsModule"}]})"));
    w.Step();
    const Census before = Take(w.t.engine);
    const std::size_t components = w.t.engine.Components().size();
    StatModule* stats = StatModule::Instance();
    AdsModule* ads = AdsModule::instance;
    ASSERT_TRUE(stats && ads);

    for (int restart = 1; restart <= 50; ++restart) {
        SCOPED_TRACE(restart);
        const GameController* lost = GameController::instance;
        w.controller().GameStart();
        w.controller().WaveStart();
        w.StepSeconds(1.1f);  // the raiders and soldiers are out
        w.controller().GameLose();
        w.StepSeconds(1);
        ASSERT_NE(GameController::instance, lost) << "not reloaded";
        w.Step();
        const Census after = Take(w.t.engine);
        EXPECT_EQ(after.objects, before.objects);
        EXPECT_EQ(w.t.engine.Components().size(), components);
        EXPECT_EQ(after.statModules, 1u);
        EXPECT_EQ(after.adsModules, 1u);
        EXPECT_EQ(StatModule::Instance(), stats);
        EXPECT_EQ(AdsModule::instance, ads);
    }
    EXPECT_EQ(w.t.Analytics().Initializations(), 1);
}

}  // namespace
}  // namespace th
