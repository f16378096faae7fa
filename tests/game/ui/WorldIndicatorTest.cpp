// Indicators over the world: health bars shown only during a fight, and objects that face the
// camera.

#include <gtest/gtest.h>

#include "game/base/Building.h"
#include "game/combat/HP.h"
#include "game/combat/PlayerController.h"
#include "game/flow/FlowFixtures.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"

namespace th {
namespace {

// A bar over `owner`'s health: the bar component on a holder, the canvas below it (the holder
// stays on while the canvas is switched off and on).
std::string BarOver(const std::string& owner, const std::string& hp) {
    return R"(,
    {"id": ")" +
           owner + R"(Bar", "name": ")" + owner + R"(Bar", "parent": "@)" + owner + R"(",
     "components": [{"type": "HpBar", "_canvas": "@)" +
           owner + R"(Canvas/Canvas", "_hp": ")" + hp + R"(",
                     "_slider": "@)" +
           owner + R"(Fill/Slider"}],
     "children": [{"id": ")" +
           owner + R"(Canvas", "name": ")" + owner + R"(Canvas", "position": [0, 2.5, 0],
       "components": [{"type": "Canvas", "mode": "world", "referenceResolution": [160, 24]}],
       "children": [{"id": ")" +
           owner + R"(Fill", "name": ")" + owner + R"(Fill",
                     "components": [{"type": "Slider", "size": [160, 24]}]}]}]})";
}

class BarWorld : public FlowWorld {
public:
    BarWorld()
        : FlowWorld(FlowScene()
                        .With(R"(, {"id": "bare", "name": "Bare", "components": [{"type": "HP"}]})")
                        .With(BarOver("barrack", "@barrack/HP"))
                        .With(BarOver("hero", "@hero/HP"))
                        .With(BarOver("bare", "@bare/HP"))) {}
    bool barShown(const std::string& owner) { return t.Find(owner + "Canvas").IsActiveSelf(); }
};

TEST(HpBar, BarsShowOnlyDuringAFightForTheLivingWithAMaximum) {
    BarWorld w;
    w.Start();
    w.t.Get<Building>("Barrack").TakeDamage(30);
    w.Step();
    EXPECT_FALSE(w.barShown("barrack")) << "a damaged building between waves";
    EXPECT_FALSE(w.barShown("hero"));

    w.controller().WaveStart();
    w.Step();
    EXPECT_TRUE(w.barShown("barrack"));
    EXPECT_TRUE(w.barShown("hero"));
    EXPECT_FALSE(w.barShown("bare")) << "maximum 0";
    const Slider& fill = w.t.Get<Slider>("barrackFill");
    const HP& hp = w.t.Get<HP>("Barrack");
    EXPECT_EQ(fill.MaxValue(), hp.GetMaxHp());
    EXPECT_EQ(fill.Value(), hp.GetMaxHp() - 30);

    w.t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    w.Step();
    EXPECT_FALSE(w.barShown("hero")) << "the dead";
    EXPECT_TRUE(w.barShown("barrack"));
}

TEST(LookAtCamera, TurnsItsForwardAxisAtTheCameraWithTheWorldUpKept) {
    // The sign is listed before the camera: it finds it on its first frame all the same.
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Sign", "position": [2, 1, 0], "components": [{"type": "LookAtCamera"}]},
        {"name": "Camera", "position": [2, 9, -6], "components": [{"type": "Camera"}]}]})");
    t.Step();
    const th::Transform& sign = t.Find("Sign").Transform();
    const Vec3 toCamera = (t.Find("Camera").Transform().Position() - sign.Position()).Normalized();
    EXPECT_LT((sign.Forward() - toCamera).Length(), 1e-4f);
    EXPECT_NEAR(sign.Right().y, 0, 1e-4f) << "no roll";

    t.Find("Camera").Transform().SetPosition({-8, 1, 0});
    t.Step();
    EXPECT_LT((sign.Forward() - Vec3{-1, 0, 0}).Length(), 1e-4f);
}

}  // namespace
}  // namespace th
