// Indicators over the world: health bars shown only during a fight, cost labels only between
// waves, and objects that face the camera.

#include <gtest/gtest.h>

#include "game/base/Building.h"
#include "game/combat/HP.h"
#include "game/combat/PlayerController.h"
#include "game/flow/FlowFixtures.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// A bar over `owner`'s health: the bar component on a holder, the canvas below it (the holder
// stays on while the canvas is switched off and on).
// With `building`, the bar is a building's.
std::string BarOver(const std::string& owner, const std::string& hp, const std::string& building = "") {
    // Without a `building` the `_building` key is left out of the component, not written as an
    // empty reference. The leading comma lets the piece follow the `_slider` entry directly.
    const std::string standing = building.empty() ? "" : R"(, "_building": ")" + building + R"(")";
    // Every id is built from `owner`: "hero" gives heroBar, heroCanvas and heroFill, with the
    // holder parented to "@hero". So `owner` must be the id of an object in the scene and may be
    // used once per scene. The names repeat the ids, which is how the tests find the parts. The
    // text opens with a comma because it is appended to a list of objects.
    return R"(,
    {"id": ")" +
           owner + R"(Bar", "name": ")" + owner + R"(Bar", "parent": "@)" + owner + R"(",
     "components": [{"type": "HpBar", "_canvas": "@)" +
           owner + R"(Canvas/Canvas", "_hp": ")" + hp + R"(",
                     "_slider": "@)" +
           owner + R"(Fill/Slider")" + standing + R"(}],
     "children": [{"id": ")" +
           owner + R"(Canvas", "name": ")" + owner + R"(Canvas", "position": [0, 2.5, 0],
       "components": [{"type": "Canvas", "mode": "world", "referenceResolution": [160, 24]}],
       "children": [{"id": ")" +
           owner + R"(Fill", "name": ")" + owner + R"(Fill",
                     "components": [{"type": "Slider", "size": [160, 24]}]}]}]})";
}

// Three bars with no building set, so only the fight and the health decide: the barrack, the hero,
// and a bare HP component given no maximum.
class BarWorld : public FlowWorld {
public:
    BarWorld()
        : FlowWorld(FlowScene()
                        .With(R"(, {"id": "bare", "name": "Bare", "components": [{"type": "HP"}]})")
                        .With(BarOver("barrack", "@barrack/HP"))
                        .With(BarOver("hero", "@hero/HP"))
                        .With(BarOver("bare", "@bare/HP"))) {}
    // Takes the id given to BarOver ("barrack"), not the object's name ("Barrack"), and reads the
    // canvas's own switch; the holder's would tell nothing.
    bool barShown(const std::string& owner) { return t.Find(owner + "Canvas").IsActiveSelf(); }
};

TEST(HpBar, BarsShowOnlyDuringAFightForTheLivingWithAMaximum) {
    BarWorld w;
    w.Start();
    // Damage comes before the wave on purpose: it shows that a wound alone brings up no bar, and
    // the same 30 points are still missing when the slider is read in the fight.
    w.t.Get<Building>("Barrack").TakeDamage(30);
    w.Step();
    EXPECT_FALSE(w.barShown("barrack")) << "a damaged building between waves";
    EXPECT_FALSE(w.barShown("hero"));

    w.controller().WaveStart();
    w.Step();
    EXPECT_TRUE(w.barShown("barrack"));
    EXPECT_TRUE(w.barShown("hero"));
    EXPECT_FALSE(w.barShown("bare")) << "maximum 0";
    // The slider counts in health points, not in a share from 0 to 1: its end is the maximum, and
    // its value is that maximum less the 30 taken earlier.
    const Slider& fill = w.t.Get<Slider>("barrackFill");
    const HP& hp = w.t.Get<HP>("Barrack");
    EXPECT_EQ(fill.MaxValue(), hp.GetMaxHp());
    EXPECT_EQ(fill.Value(), hp.GetMaxHp() - 30);

    // One blow far above the hero's health. The barrack's bar staying on shows that a death hides
    // only the bar of the one who died.
    w.t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    w.Step();
    EXPECT_FALSE(w.barShown("hero")) << "the dead";
    EXPECT_TRUE(w.barShown("barrack"));
}

// An empty plot's health is full, yet nothing stands there to hurt: a building's bar shows only
// while it stands.
TEST(HpBar, ABuildingsBarShowsOnlyWhileItStands) {
    // The plot has a maximum of 50, so it would pass the test that hides the bare HP above; only
    // its `_building` reference can keep this bar off. The shop is the standing counterpart.
    FlowWorld w(FlowScene()
                    .With(R"(, {"id": "plot", "name": "Plot", "position": [0, 0, 20], "components": [
                        {"type": "HP"}, {"type": "Building", "_hp": "@plot/HP", "_maxHp": 50}]})")
                    .With(BarOver("plot", "@plot/HP", "@plot/Building"))
                    .With(BarOver("shop", "@shop/HP", "@shop/Building")));
    const auto shown = [&w](const std::string& owner) { return w.t.Find(owner + "Canvas").IsActiveSelf(); };
    w.Start();
    w.controller().WaveStart();
    w.Step();
    // Rules out the other reason for a hidden bar: the plot's health does not count as dead, so
    // what hides it next is the missing building.
    ASSERT_FALSE(w.t.Get<HP>("Plot").IsDeath());
    EXPECT_FALSE(shown("plot")) << "an empty plot";
    EXPECT_TRUE(shown("shop"));

    // Both changes fall in one frame of the same fight, so each bar has to follow its own
    // building: one comes on as the other goes off.
    w.t.Get<Building>("Plot").LevelUp(false);
    w.t.Get<Building>("Shop").TakeDamage(1e6f);
    w.Step();
    EXPECT_TRUE(shown("plot")) << "built";
    EXPECT_FALSE(shown("shop")) << "destroyed";
}

// An unbuilt plot round the hero (base cost 10) with its cost label; a standing shop's label.
constexpr const char* kCostLabels = R"(,
    {"id": "plot", "name": "Plot", "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
      {"type": "HP"}, {"type": "Building", "_hp": "@plot/HP"}]},
    {"name": "PlotCost", "parent": "@plot", "components": [
      {"type": "TargetBuildResCountViewer", "_canvas": "@plotCanvas/Canvas", "_building": "@plot/Building",
       "_text": "@plotText/Text"}],
     "children": [{"id": "plotCanvas", "name": "PlotCanvas", "position": [0, 3, 0],
                   "components": [{"type": "Canvas", "mode": "world", "referenceResolution": [200, 80]}],
                   "children": [{"id": "plotText", "name": "PlotText", "components": [{"type": "Text"}]}]}]},
    {"name": "ShopCost", "parent": "@shop", "components": [
      {"type": "TargetBuildResCountViewer", "_canvas": "@shopCanvas/Canvas", "_building": "@shop/Building",
       "_text": "@shopText/Text"}],
     "children": [{"id": "shopCanvas", "name": "ShopCanvas", "components": [{"type": "Canvas", "mode": "world"}],
                   "children": [{"id": "shopText", "name": "ShopText", "components": [{"type": "Text"}]}]}]})";

TEST(TargetBuildResCountViewer, ShowsTheWoodStillMissingOnlyBetweenWavesWhileUnbuiltOrDestroyed) {
    FlowWorld w(FlowScene().With(kCostLabels));
    // Held by reference and read again after each step, so it shows the label's state at that
    // moment.
    const SceneObject& label = w.t.Find("PlotCanvas");
    w.Start();
    w.Step();
    EXPECT_TRUE(label.IsActiveSelf());
    EXPECT_EQ(w.t.Get<Text>("PlotText").Value(), "10");
    // The hero stands inside the plot's 4 by 4 trigger, so the wood is carried in during the next
    // second: 10 less 3 leaves 7.
    w.controller().AddWood(3);
    w.StepSeconds(1);
    EXPECT_EQ(w.t.Get<Text>("PlotText").Value(), "7") << "the full price less the wood carried in";
    EXPECT_FALSE(w.t.Find("ShopCanvas").IsActiveSelf()) << "a standing building";

    w.controller().WaveStart();
    w.Step();
    EXPECT_FALSE(label.IsActiveSelf()) << "hidden in a fight";
    // Destroyed in mid-fight, the shop now qualifies for a label, yet the wave still hides it. It
    // may appear only once the wave is over.
    w.t.Get<Building>("Shop").TakeDamage(1e6f);
    w.Step();
    EXPECT_FALSE(w.t.Find("ShopCanvas").IsActiveSelf());
    // The loop can strike only raiders already in the list, so the wave gets a second to bring
    // them on. Their deaths are what end it.
    w.StepSeconds(1);
    w.Step();
    for (const Ref<EnemyController>& raider : *w.raiders()) {
        raider->TakeDamage(1e6f);
    }
    w.Step(3);
    EXPECT_TRUE(label.IsActiveSelf()) << "back after the wave";
    // Wood carried in before the wave still counts after it, so the price does not go back to 10.
    EXPECT_EQ(w.t.Get<Text>("PlotText").Value(), "7");
    EXPECT_TRUE(w.t.Find("ShopCanvas").IsActiveSelf()) << "destroyed: its renovation price";
    EXPECT_EQ(w.t.Get<Text>("ShopText").Value(), "10");
}

TEST(LookAtCamera, TurnsItsForwardAxisAtTheCameraWithTheWorldUpKept) {
    // The sign is listed before the camera: it finds it on its first frame all the same.
    TestEngine t;
    // From the sign to the camera is (0, 8, -6), of length 10, so the forward axis should become
    // (0, 0.8, -0.6): tilted up and turned back, which tests pitch as well as turn.
    t.Load(R"({"objects": [
        {"name": "Sign", "position": [2, 1, 0], "components": [{"type": "LookAtCamera"}]},
        {"name": "Camera", "position": [2, 9, -6], "components": [{"type": "Camera"}]}]})");
    t.Step();
    const th::Transform& sign = t.Find("Sign").Transform();
    const Vec3 toCamera = (t.Find("Camera").Transform().Position() - sign.Position()).Normalized();
    EXPECT_LT((sign.Forward() - toCamera).Length(), 1e-4f);
    // A level right axis means the sign may pitch but not lean sideways.
    EXPECT_NEAR(sign.Right().y, 0, 1e-4f) << "no roll";

    // Now at the sign's own height, 10 units along -x, so the expected direction is exactly (-1,
    // 0, 0). It also shows that the sign keeps following after its first frame.
    t.Find("Camera").Transform().SetPosition({-8, 1, 0});
    t.Step();
    EXPECT_LT((sign.Forward() - Vec3{-1, 0, 0}).Length(), 1e-4f);
}

}  // namespace
}  // namespace th
