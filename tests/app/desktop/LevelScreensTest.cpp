// The shipped level in a real window, played by the autoplay bot on a fixed step: the start
// popup, a building's popup as the bot walks into its zone, a fight at the gate, the won wave
// and the hero's defeat. Each frame is read back and checked where it matters; with
// TH_TEST_PICTURES set to a folder (docs/ for the README) they are saved there as level-*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/bot/BotSight.h"
#include "app/desktop/SceneScreenFixture.h"
#include "game/base/Building.h"
#include "game/combat/PlayerController.h"
#include "game/forest/Tree.h"
#include "game/ui/Popup.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

class LevelScreensTest : public SceneScreenFixture {
protected:
    LevelScreensTest() : SceneScreenFixture(TH_SOURCE_DIR "/assets/scenes/level.scene.json") {}

    // The bot plays until `moment` holds (looked at every frame) or `seconds` of run time have
    // passed; a second more with nobody at the controls follows, painted frame by frame, so
    // particles and transitions have run as in the window.
    bool PlayUntil(const std::function<bool(const BotSight&)>& moment, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (moment(LookAround(t.engine))) {
                t.Input().SetKeyAxes({});
                for (int i = 0; i < 60; ++i) {
                    t.Step(1, kFrame);
                    PaintFrame(kFrame * t.engine.Time().Scale());
                }
                return true;
            }
            bot.Play(t.engine);
            t.Step(1, kFrame);
        }
        return false;
    }

    // Steps `seconds` with nobody at the controls, painting every frame.
    void Watch(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            t.Step(1, kFrame);
            PaintFrame(kFrame * t.engine.Time().Scale());
        }
    }
    // Past the fade, Play pressed.
    void StartPlaying() {
        for (int i = 0; i < 84; ++i) {
            t.Step(1, kFrame);
        }
        t.Get<Button>("PlayButton").Click();
    }
    // Where the frame's camera shows a world point on the screen; false when behind it.
    bool OnScreenAt(Vec3 world, Vec2& at) {
        float depth = 0;
        return painter->Batch().camera.Project(world, static_cast<float>(Width()),
                                               static_cast<float>(Height()), at.x, at.y, depth);
    }

    AutoplayBot bot;
};

TEST_F(LevelScreensTest, TheLevelPlayedByTheBotFromTheStartPopupToTheHerosDefeat) {
    // Before the bot presses Play: once the fade has cleared, the popup over the dimmed base.
    for (int i = 0; i < 84; ++i) {
        t.Step(1, kFrame);
    }
    // A network with an ad of each kind at hand, so the ad buttons look as a player meets them.
    t.Ads().FinishInitialising();
    t.Ads().CompleteLoad(AdFormat::Interstitial);
    t.Ads().CompleteLoad(AdFormat::Rewarded);
    Picture start = Paint("level-start");
    EXPECT_TRUE(ShowsPanel(start, t.Find("StartPopup")));
    const Rgb grass = start.At({270, 800});
    EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b)
        << "the clearing's grass below the popup " << Shown(grass);

    // Walking into a standing building opens its popup.
    ASSERT_TRUE(
        PlayUntil([](const BotSight& s) { return s.IsOpen("BarrackPopup") || s.IsOpen("FortPopup"); }, 240));
    const std::string popup = t.Get<Popup>("BarrackPopup").IsOpen() ? "BarrackPopup" : "FortPopup";
    Picture building = Paint("level-building");
    EXPECT_TRUE(ShowsPanel(building, t.Find(popup)));

    // Raiders at the gate, the soldiers behind it, the storm over the base.
    ASSERT_TRUE(PlayUntil(
        [](const BotSight& s) {
            const SeenBuilding* gate = s.FindBuilding(s.mainGate);
            return s.fight && gate && gate->located && gate->hp < gate->maxHp && s.raiders.size() >= 3;
        },
        300));
    Picture fight = Paint("level-fight");
    EXPECT_TRUE(t.Find("FightingIcon").IsActiveInHierarchy());
    EXPECT_FALSE(t.Find("NextWaveButton").IsActiveInHierarchy()) << "no early wave during a fight";

    ASSERT_TRUE(PlayUntil([](const BotSight& s) { return s.IsOpen("WinPopup"); }, 200));
    Picture won = Paint("level-win");
    EXPECT_TRUE(ShowsPanel(won, t.Find("WinPopup")));

    // The hero falls: the world holds still under the defeat popup, the gold revive priced for
    // the level.
    t.Get<Button>("ContinueButton").Click();
    t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    for (int i = 0; i < 60; ++i) {
        t.Step(1, kFrame);
    }
    ASSERT_TRUE(t.Get<Popup>("YouDiePopup").IsOpen());
    EXPECT_EQ(t.engine.Time().Scale(), 0);
    Picture fallen = Paint("level-defeat");
    EXPECT_TRUE(ShowsPanel(fallen, t.Find("YouDiePopup")));
    EXPECT_EQ(t.Get<Button>("ReviveButton").Label(), "Revive 10");
}

// At the start in portrait, on the window and on a phone's page, the first view shows a tree
// with the first hint's hand over it, and the plots' prices are whole on the screen. Once the hero has walked
// off, the tree out of view, an arrow at the screen's edge points the way back to it.
TEST_F(LevelScreensTest, TheFirstViewShowsATreeAndAnArrowAtTheEdgePointsToItOnceItIsOutOfView) {
    StartPlaying();
    Watch(3);
    ASSERT_TRUE(t.Get<Popup>("HintWood").IsOpen());
    SceneObject& hint = t.Find("HintWood");
    const Vec3 target = hint.Transform().Position();
    bool isTree = false;
    for (const Component* component : t.engine.Components()) {
        isTree |= dynamic_cast<const Tree*>(component) &&
                  SquaredDistance(component->Object().Transform().Position(), target) < 0.01f;
    }
    EXPECT_TRUE(isTree) << "the hint points at a tree";
    // The window's size and a phone's page.
    for (const Vec2 size : {Vec2{540, 960}, Vec2{390, 844}}) {
        t.engine.Screen().width = size.x;
        t.engine.Screen().height = size.y;
        PaintFrame(0);
        const std::string at = std::to_string(Width()) + "x" + std::to_string(Height());
        const DrawnWidget* hintPanel = DrawnOf(hint);
        const DrawnWidget* display = DrawnOf(t.Find("Resources"));
        ASSERT_TRUE(hintPanel && display) << at;
        Vec2 tree;
        ASSERT_TRUE(OnScreenAt(target + Vec3{0, 1.5f, 0}, tree)) << at;
        EXPECT_TRUE(Screen().Contains(tree) && tree.y > display->bounds.max.y &&
                    tree.y < hintPanel->bounds.min.y)
            << at << ": the hint's tree in view, clear of the display and the hint";
        const DrawnWidget* hand = DrawnOf(Below(hint, "PointerHand"));
        ASSERT_TRUE(hand) << at;
        EXPECT_TRUE(Inside(hand->bounds, Screen())) << at;
        EXPECT_FALSE(DrawnOf(Below(hint, "EdgeArrowImage"))) << at << ": no arrow to what is in view";
        for (const char* building : {"Barrack", "Shop", "Fort"}) {
            // The building's own label, placed on it by the scene (the fort's gates carry theirs).
            const th::Transform* label = nullptr;
            for (const th::Transform* child : t.Find(building).Transform().Children()) {
                label = child->Object().Name() == "CostLabel" ? child : label;
            }
            ASSERT_TRUE(label) << building;
            const DrawnWidget* price = DrawnOf(Below(label->Object(), "CostLabelPanel"));
            ASSERT_TRUE(price) << at << " " << building;
            EXPECT_TRUE(Inside(price->bounds, Screen()))
                << at << ": " << building << "'s price whole on the screen";
        }
    }
    t.engine.Screen().width = 540;
    t.engine.Screen().height = 960;
    Paint("level-first-view");

    PutHeroAt({14, 0, -2});
    Watch(3);
    Vec2 tree;
    ASSERT_TRUE(OnScreenAt(target + Vec3{0, 1.5f, 0}, tree));
    EXPECT_LT(tree.x, 0) << "the tree out of view to the left";
    const DrawnWidget* arrow = DrawnOf(Below(hint, "EdgeArrowImage"));
    ASSERT_TRUE(arrow) << "an arrow points to it";
    EXPECT_TRUE(Inside(arrow->bounds, Screen()));
    EXPECT_LT(arrow->bounds.min.x, 10) << "at the left edge";
    const Vec2 centre{Width() * 0.5f, Height() * 0.5f};
    const Vec2 arrowAt{(arrow->bounds.min.x + arrow->bounds.max.x) / 2,
                       (arrow->bounds.min.y + arrow->bounds.max.y) / 2};
    EXPECT_NEAR(std::atan2(arrowAt.y - centre.y, arrowAt.x - centre.x),
                std::atan2(tree.y - centre.y, tree.x - centre.x), 0.05f)
        << "on the way from the screen's centre to the tree";
}

// Whatever stands between the camera and the hero is see-through while it does: the fort's
// tower and roof while he holds the gate from inside, the palisade while he stands behind it
// on the trail. He himself is always drawn solid; walked out from behind, all is solid again.
TEST_F(LevelScreensTest, WhateverStandsBetweenTheCameraAndTheHeroIsSeeThrough) {
    StartPlaying();
    t.Get<Building>("Fort").LevelUp(false);
    struct Case {
        const char* name;
        Vec3 hero;
        Vec3 inTheWay;  // the centre of what hides him
        const char* picture;
    };
    const Case cases[] = {
        {"at the gate, the fort in the way", {0, 0, 14.6f}, {0, 0, 11.5f}, "level-see-through"},
        {"on the trail, the palisade in the way", {4, 0, 17.6f}, {20.6f, 0, 16.5f}, ""},
    };
    const auto seeThrough = [this] {
        std::vector<MeshInstance> all;
        for (const std::vector<MeshInstance>& list : painter->Batch().seeThrough) {
            all.insert(all.end(), list.begin(), list.end());
        }
        return all;
    };
    for (const Case& c : cases) {
        PutHeroAt(c.hero);
        Watch(3);
        const std::vector<MeshInstance> faded = seeThrough();
        EXPECT_TRUE(std::any_of(faded.begin(), faded.end(), [&c](const MeshInstance& m) {
            return std::hypot(m.axisX[3] - c.inTheWay.x, m.axisZ[3] - c.inTheWay.z) < 1 && m.color[3] < 0.5f;
        })) << c.name;
        const Vec3 hero = t.Find("Hero").Transform().Position();
        EXPECT_TRUE(std::none_of(faded.begin(), faded.end(),
                                 [&hero](const MeshInstance& m) {
                                     return std::hypot(m.axisX[3] - hero.x, m.axisZ[3] - hero.z) < 0.6f &&
                                            m.axisY[3] < 2;
                                 }))
            << c.name << ": the hero drawn solid";
        Paint(c.picture);
    }
    PutHeroAt({0, 0, 0});
    Watch(3);
    EXPECT_TRUE(seeThrough().empty()) << "nothing in the way";
}

}  // namespace
}  // namespace th
