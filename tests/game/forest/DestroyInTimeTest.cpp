#include "game/forest/DestroyInTime.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

// The object goes on the first frame that begins with strictly more than `lifeTime` seconds of
// game time counted; counting starts on the component's first frame.
TEST(DestroyInTime, RemovesItsObjectOnTheFirstFrameThatBeginsPastTheLifetime) {
    struct Case {
        float lifeTime;
        float timeScale;
        int lastLivingFrame;  // of 0.25 s frames, counted from the component's first
    };
    const Case cases[] = {
        {0, 1, 1},     // a lifetime of 0 still lives through its first frame
        {0.5f, 1, 3},  // 0.5 counted is not past 0.5
        {1, 1, 5},
        {0.5f, 0.5f, 5},  // game time, not wall time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifeTime " << c.lifeTime << " scale " << c.timeScale);
        TestEngine t;
        t.Load(R"({"objects": [{"name": "Corpse", "children": [{"name": "Limb"}]}]})");
        t.Step();
        Ref<SceneObject> corpse(&t.Find("Corpse"));
        Ref<SceneObject> limb(&t.Find("Limb"));
        corpse->AddComponent<DestroyInTime>().lifeTime = c.lifeTime;
        t.SetTimeScale(c.timeScale);
        for (int frame = 1; frame <= c.lastLivingFrame; ++frame) {
            t.Step(1, 0.25f);
            ASSERT_TRUE(corpse) << "gone after frame " << frame;
        }
        t.Step(1, 0.25f);
        EXPECT_FALSE(corpse);
        EXPECT_FALSE(limb);
    }
}

TEST(DestroyInTime, TheLifetimeIsASceneSettingWithADefaultOfTwoSeconds) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Label", "components": [{"type": "DestroyInTime"}]},
                           {"name": "Flash", "components": [{"type": "DestroyInTime", "lifeTime": 0.5}]}]})");
    Ref<SceneObject> label(&t.Find("Label"));
    Ref<SceneObject> flash(&t.Find("Flash"));
    t.Step(3, 0.25f);  // 0.5 counted before the third frame: not past 0.5
    EXPECT_TRUE(flash);
    t.Step(1, 0.25f);
    EXPECT_FALSE(flash);
    t.Step(5, 0.25f);  // 2 counted before the ninth frame
    EXPECT_TRUE(label);
    t.Step(1, 0.25f);
    EXPECT_FALSE(label);
}

}  // namespace
}  // namespace th
