/*
 * Checks which objects outlive a scene reload and which are dropped and built anew. A load
 * requested between frames is carried out by the next step, while one tried inside a frame is
 * refused. Two small components make the outcome visible: one marks its object as a survivor, the
 * other holds a number that a rebuilt object would have back at its loaded value. Objects are
 * compared by id or address, because a rebuilt one has the same name as the old one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Keeps itself across reloads; a later copy finds the first one and removes itself.
class Keeper : public Component {
public:
    void Describe(Fields& f) override { f("count", _count); }
    void OnCreate() override {
        // Looks for an earlier keeper among the roots. The new copy skips itself and has not been
        // marked yet, so only a marked survivor can match.
        for (SceneObject* root : static_cast<th::Engine&>(World()).Roots()) {
            if (root != &Object() && root->SurvivesReloads() && root->GetComponent<Keeper>()) {
                Destroy(Object());
                // Leaves before the marking below; otherwise the surplus copy would be marked as a
                // survivor too.
                return;
            }
        }
        Object().SurviveReloads();
    }
    int _count = 0;
};

// Holds a number to tell a kept object from a rebuilt one, and can try to load an empty scene from
// within its own frame step.
class Counter : public Component {
public:
    void Describe(Fields& f) override {
        f("count", _count);
        f("loadOnFrame", _loadOnFrame);
    }
    void OnFrame() override {
        if (_loadOnFrame) {
            // The result and the message are stored so that the test can read them once the step
            // is over.
            _loaded = static_cast<th::Engine&>(World()).LoadSceneText(R"({"objects": []})",
                                                                      "other.scene.json", _error);
        }
    }
    int _count = 0;
    bool _loadOnFrame = false;
    bool _loaded = false;
    std::string _error;
};

constexpr const char* kScene = R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Keeper"}]},
    {"name": "Plain", "components": [{"type": "Counter", "count": 1}]}
]})";

TEST(SceneReload, SurvivorKeepsItsStateWhileTheRestIsBuiltAnew) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Keeper>("Keeper");
    t.engine.ComponentTypes().Register<Counter>("Counter");
    t.Load(kScene, "arena.scene.json");
    t.Step();
    Keeper& keeper = t.Get<Keeper>("Keeper");
    // 7 and 42 both differ from the loaded values 0 and 1, so a kept object and a rebuilt one
    // cannot be confused after the reload.
    keeper._count = 7;
    t.Get<Counter>("Plain")._count = 42;
    ObjectId plainBefore = t.Find("Plain").Id();

    t.engine.RequestSceneLoad("arena");
    t.Step();
    // The first step carries out the load. The new keeper asks for its removal while being
    // created, and a removal waits for the end of a frame, so another step runs before the roots
    // are counted.
    t.Step();

    int keepers = 0;
    for (SceneObject* root : t.engine.Roots()) {
        keepers += root->GetComponent<Keeper>() != nullptr;
    }
    EXPECT_EQ(keepers, 1) << "the second copy removed itself at its creation";
    // The same address means the survivor is the very object from before, so the reference taken
    // earlier still holds.
    EXPECT_EQ(&t.Get<Keeper>("Keeper"), &keeper);
    EXPECT_EQ(keeper._count, 7);
    EXPECT_NE(t.Find("Plain").Id(), plainBefore);
    EXPECT_EQ(t.Get<Counter>("Plain")._count, 1);
}

// Asks for exactly one entry, so an object listed twice among the roots fails as well as one that
// is missing.
bool IsRoot(const Engine& engine, const SceneObject& object) {
    return std::count(engine.Roots().begin(), engine.Roots().end(), &object) == 1;
}

constexpr const char* kHandScene = R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Keeper"}]},
    {"name": "Hand", "children": [{"name": "Stone"}]}
]})";

// A stone let go of by the hand flies on its own: it is a root and goes with the scene.
TEST(SceneReload, AnObjectDetachedFromItsParentIsARootAndGoesWithTheScene) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Keeper>("Keeper");
    t.Load(kHandScene, "arena.scene.json");
    SceneObject& stone = t.Find("Stone");
    // The id is taken before the reload because the reference must not be used once the stone is
    // gone, and the new scene has another object named Stone.
    const ObjectId stoneId = stone.Id();
    stone.Transform().SetParent(nullptr);
    EXPECT_TRUE(IsRoot(t.engine, stone));

    t.engine.RequestSceneLoad("arena");
    t.Step();
    EXPECT_EQ(t.engine.FindObject(stoneId), nullptr);
}

TEST(SceneReload, AnObjectPutUnderASurvivorIsNoLongerARootAndStaysWithIt) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Keeper>("Keeper");
    t.Load(kHandScene, "arena.scene.json");
    SceneObject& hand = t.Find("Hand");
    const ObjectId handId = hand.Id();
    // Hand is not marked as a survivor itself; it stays only because its new parent is.
    hand.Transform().SetParent(&t.Find("Keeper").Transform());
    EXPECT_FALSE(IsRoot(t.engine, hand));

    t.engine.RequestSceneLoad("arena");
    t.Step();
    // Found by id, since the reloaded scene brings its own Hand; the address shows that the old
    // one was kept and not copied.
    EXPECT_EQ(t.engine.FindObject(handId), &hand);
}

TEST(SceneReload, AFailedReloadKeepsTheRunningSceneAndSaysWhy) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Keeper>("Keeper");
    t.engine.ComponentTypes().Register<Counter>("Counter");
    t.Load(kScene, "arena.scene.json");
    t.Get<Counter>("Plain")._count = 5;
    t.engine.RequestSceneLoad("no-such-scene");
    t.Step();
    // The file says 1, so a 5 shows that the old scene is still running and was not rebuilt.
    EXPECT_EQ(t.Get<Counter>("Plain")._count, 5);
    EXPECT_TRUE(t.Log().Contains("scene not loaded"));
}

TEST(SceneReload, ALoadDuringAFrameIsRefusedAndTheSceneRunsOn) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Counter>("Counter");
    t.Load(R"({"objects": [{"name": "Plain", "components": [{"type": "Counter", "loadOnFrame": true}]}]})");
    Counter& counter = t.Get<Counter>("Plain");
    t.Step();
    EXPECT_FALSE(counter._loaded);
    EXPECT_NE(counter._error.find("during a frame"), std::string::npos) << counter._error;
    // The scene it tried to load has no objects, so Plain would be gone if the load had gone
    // through.
    EXPECT_EQ(&t.Get<Counter>("Plain"), &counter);
}

}  // namespace
}  // namespace th
