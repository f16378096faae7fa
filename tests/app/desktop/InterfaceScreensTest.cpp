// The game's interface in a real window, on the fixture scene that places every interface
// template: the start popup, the display during a countdown, a building's popup, the shop, the
// wave banner in the storm, the hero's defeat and a won wave, in portrait and in landscape.
// Each frame is read back and checked where it matters: panels drawn inside the screen in their
// own colours, a button that cannot be pressed visibly greyed beside one that can, rain falling
// only in the fight. With TH_TEST_PICTURES set to a folder (docs/ for the README), the portrait
// frames are saved there as interface-*.png and two landscape ones beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/SceneScreenFixture.h"
#include "game/base/Building.h"
#include "game/base/EnemyCave.h"
#include "game/combat/EnemyController.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

class InterfaceScreensTest : public SceneScreenFixture {
protected:
    InterfaceScreensTest()
        : SceneScreenFixture(TH_SOURCE_DIR "/tests/game/ui/fixtures/interface.scene.json") {}

    // Steps `seconds` of real time, painting every third frame over the last second so that
    // particles and transitions have run as in the window.
    void Play(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            t.Step(1, kFrame);
            if (frames - i <= 60 && (frames - i) % 3 == 0) {
                PaintFrame(3 * kFrame * t.engine.Time().Scale());
            }
        }
    }
    // The same moment laid out and drawn on a landscape screen, then portrait again.
    testing::AssertionResult ShowsPanelInLandscape(const std::string& panel, const std::string& saveAs = "") {
        t.engine.Screen().width = 960;
        t.engine.Screen().height = 540;
        const testing::AssertionResult shown = ShowsPanel(Paint(saveAs), panel);
        t.engine.Screen().width = 540;
        t.engine.Screen().height = 960;
        return shown;
    }
    Vec2 LeftEdgeOf(const std::string& object, float inset = 10) {
        return th::LeftEdgeOf(*t.Find(object).GetComponent<Widget>(), inset);
    }
    testing::AssertionResult ShowsPanel(const Picture& picture, const std::string& panel) {
        return th::ShowsPanel(picture, t.Find(panel));
    }
    // A button that can be pressed keeps its colour; one that cannot is greyed.
    void ExpectLook(const Picture& picture, const std::string& button, bool pressable) {
        ASSERT_EQ(t.Get<Button>(button).IsInteractable(), pressable) << button;
        const Rgb face = picture.At(LeftEdgeOf(button, 8));
        if (pressable) {
            EXPECT_GT(face.Chroma(), 100) << button << " " << Shown(face);
        } else {
            EXPECT_LT(face.Chroma(), 70) << button << " " << Shown(face);
        }
    }
    GameController& game() { return *GameController::instance; }
    std::size_t Raindrops() const { return painter->Batch().particles.size(); }
};

TEST_F(InterfaceScreensTest, EveryPopupAndTheDisplayAreDrawnReadablyInPortraitAndLandscape) {
    // The fade clears and the start popup opens over a dimmed world.
    Play(1.4f);
    Picture start = Paint("interface-start");
    EXPECT_TRUE(ShowsPanel(start, "StartPopup"));
    ExpectLook(start, "PlayButton", true);
    EXPECT_TRUE(ShowsPanelInLandscape("StartPopup"));

    // Play: the overlay with the countdown, wood and gold, and the first quest's hint.
    t.Get<Button>("PlayButton").Click();
    Play(3.5f);
    EXPECT_EQ(t.Get<Text>("Countdown").Value(), "00:42");
    Picture hud = Paint("interface-hud");
    EXPECT_FALSE(t.Find("StartPopup").IsActiveSelf());
    EXPECT_TRUE(t.Get<Popup>("HintWood").IsOpen());
    EXPECT_TRUE(Below(t.Find("Shop"), "CostLabelCanvas").IsActiveInHierarchy()) << "the unbuilt shop's price";
    EXPECT_FALSE(Below(t.Find("Barrack"), "CostLabelCanvas").IsActiveInHierarchy());
    EXPECT_LT(hud.At(LeftEdgeOf("Resources", 218)).Luminance(), 110) << "the dark panel over the grass";
    const std::size_t calm = Raindrops();

    // Into the barrack's zone with wood for one level: its popup, the ad button greyed.
    game().AddWood(25);
    PutHeroAt({-1.2f, 0, 13.5f});
    Play(1.5f);
    ASSERT_TRUE(t.Get<Popup>("BarrackPopup").IsOpen());
    Picture barrack = Paint("interface-barrack");
    EXPECT_TRUE(ShowsPanel(barrack, "BarrackPopup"));
    EXPECT_EQ(t.Get<Text>("LevelText").Value(), "1 lvl");
    ExpectLook(barrack, "UpgradeButton", true);
    ExpectLook(barrack, "AdUpgradeButton", false);
    EXPECT_TRUE(ShowsPanelInLandscape("BarrackPopup", "interface-barrack-landscape"));

    // The shop's plot: the wood flies in, the shop stands and its trades open; gold to sell, no
    // gold to buy with.
    game().AddWood(100);
    PutHeroAt({1.2f, 0, 13.5f});
    Play(2);
    ASSERT_TRUE(t.Get<Popup>("ShopPopup").IsOpen());
    EXPECT_FALSE(t.Get<Popup>("BarrackPopup").IsOpen());
    Picture shop = Paint("interface-shop");
    EXPECT_TRUE(ShowsPanel(shop, "ShopPopup"));
    ExpectLook(shop, "BuyGoldButton", true);
    ExpectLook(shop, "BuyWoodButton", false);

    // The countdown runs out: the banner, the storm, the popups closed by the fight.
    PutHeroAt({0, 0, 16});
    Play(game().GetNextWaveTimer() + 1.2f);
    ASSERT_TRUE(game().IsFight());
    ASSERT_TRUE(t.Get<Popup>("WaveBanner").IsOpen());
    Picture wave = Paint("interface-wave");
    EXPECT_TRUE(ShowsPanel(wave, "WaveBanner"));
    EXPECT_FALSE(t.Get<Popup>("ShopPopup").IsOpen());
    EXPECT_GT(Raindrops(), calm + 100) << "rain in the fight";
    EXPECT_TRUE(t.Find("FightingIcon").IsActiveSelf());

    // Every raider falls: the wave is won.
    Play(1);
    for (const Ref<EnemyController>& raider : *t.Get<EnemyCave>("Cave").GetAllEnemys()) {
        raider->TakeDamage(1e6f);
    }
    Play(1.2f);
    ASSERT_TRUE(t.Get<Popup>("WinPopup").IsOpen());
    Picture won = Paint("interface-win");
    EXPECT_TRUE(ShowsPanel(won, "WinPopup"));
    EXPECT_EQ(t.Get<Text>("WaveNumber").Value(), "2");

    // The hero falls with gold enough to rise again, and no ad to watch.
    t.Get<Button>("ContinueButton").Click();
    game().AddMoney(80);
    t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    Play(1.5f);
    ASSERT_TRUE(t.Get<Popup>("YouDiePopup").IsOpen());
    EXPECT_EQ(t.engine.Time().Scale(), 0) << "the world stands still";
    Picture fallen = Paint("interface-defeat");
    EXPECT_TRUE(ShowsPanel(fallen, "YouDiePopup"));
    EXPECT_EQ(t.Get<Button>("ReviveButton").Label(), "Revive 50");
    ExpectLook(fallen, "ReviveButton", true);
    ExpectLook(fallen, "AdReviveButton", false);
    ExpectLook(fallen, "RestartButton", true);
    EXPECT_TRUE(ShowsPanelInLandscape("YouDiePopup", "interface-defeat-landscape"));
}

// The wood and gold counts stay on one line inside their panel, clear of each other and of the
// icons, up to six digits, on the default window, a phone's page and in landscape.
TEST_F(InterfaceScreensTest, CountsOfUpToSixDigitsStayOnOneLineInsideTheirPanel) {
    Play(1.4f);
    t.Get<Button>("PlayButton").Click();
    Play(1);
    struct Case {
        const char* name;
        float width, height;
        int count;
    };
    const Case cases[] = {
        {"four digits", 540, 960, 1234},
        {"six digits", 540, 960, 999999},
        {"six digits on a phone's page", 390, 844, 999999},
        {"six digits in landscape", 960, 540, 999999},
    };
    for (const Case& c : cases) {
        game().AddWood(c.count - game().GetWoodCount());
        game().AddMoney(c.count - game().GetTotalMoney());
        t.engine.Screen().width = c.width;
        t.engine.Screen().height = c.height;
        t.Step(1, kFrame);
        Paint(c.width == 540 && c.count == 999999 ? "interface-counts" : "");
        ASSERT_EQ(t.Get<Text>("WoodText").Value(), std::to_string(c.count)) << c.name;
        ASSERT_EQ(t.Get<Text>("GoldText").Value(), std::to_string(c.count)) << c.name;
        const DrawnWidget* panel = DrawnOf(t.Find("Resources"));
        const DrawnWidget* wood = DrawnOf(t.Find("WoodText"));
        const DrawnWidget* gold = DrawnOf(t.Find("GoldText"));
        const DrawnWidget* goldIcon = DrawnOf(t.Find("GoldIcon"));
        ASSERT_TRUE(panel && wood && gold && goldIcon) << c.name;
        EXPECT_EQ(wood->lines, 1) << c.name;
        EXPECT_EQ(gold->lines, 1) << c.name;
        EXPECT_TRUE(Inside(wood->bounds, panel->bounds)) << c.name;
        EXPECT_TRUE(Inside(gold->bounds, panel->bounds)) << c.name;
        EXPECT_LT(wood->bounds.max.x, goldIcon->bounds.min.x)
            << c.name << ": the wood count clear of the gold";
        EXPECT_GT(gold->bounds.Size().y, panel->bounds.Size().y * 0.3f) << c.name << ": still readable";
    }
}

// In a fight a bar stands over what stands, the barrack, the fort and its gate, never over the
// shop's empty plot. A building that falls lies in ruins, lower and charred, without its bar;
// after the wave the barrack's ruin and the gate's opening show the wood that raises them, and
// the barrack, raised, stands as it did.
TEST_F(InterfaceScreensTest, BarsStandOverWhatStandsAndTheFallenLieInRuinsWithTheirPrice) {
    Play(1.4f);
    t.Get<Button>("PlayButton").Click();
    Play(1);
    const Vec3 barrack = t.Find("Barrack").Transform().Position();
    const auto barsOver = [this](const std::string& building) {
        return DrawnOf(Below(t.Find(building), "HpBarFill")) != nullptr;
    };
    const auto tallest = [this, barrack] {
        float top = 0;
        for (const MeshInstance& mesh : MeshesNear(painter->Batch(), barrack, 2)) {
            top = std::max(top, TopOf(mesh));
        }
        return top;
    };
    const auto brightest = [this, barrack] {
        float bright = 0;
        for (const MeshInstance& mesh : MeshesNear(painter->Batch(), barrack, 2)) {
            bright = std::max(bright, 0.3f * mesh.color[0] + 0.59f * mesh.color[1] + 0.11f * mesh.color[2]);
        }
        return bright;
    };
    const float standingTop = tallest();
    ASSERT_GT(standingTop, 2);

    PutHeroAt({0, 0, 16});
    game().WaveStart();
    Play(6);
    ASSERT_TRUE(game().IsFight());
    EXPECT_TRUE(barsOver("Barrack"));
    EXPECT_TRUE(barsOver("Fort"));
    EXPECT_TRUE(barsOver("GateWood"));
    EXPECT_FALSE(barsOver("Shop")) << "nothing stands on the shop's plot";

    t.Get<Building>("Barrack").TakeDamage(1e6f);
    t.Get<Building>("GateWood").TakeDamage(1e6f);
    Play(1.5f);
    EXPECT_FALSE(barsOver("Barrack"));
    EXPECT_FALSE(barsOver("GateWood")) << "no bar over the opening a fallen gate leaves";
    EXPECT_LT(tallest(), standingTop * 0.5f) << "the barrack lies in ruins";
    EXPECT_LT(brightest(), 0.3f) << "charred";

    for (const Ref<EnemyController>& raider : *t.Get<EnemyCave>("Cave").GetAllEnemys()) {
        raider->TakeDamage(1e6f);
    }
    Play(1.2f);
    ASSERT_TRUE(t.Get<Popup>("WinPopup").IsOpen());
    t.Get<Button>("ContinueButton").Click();
    Play(1);
    Paint("interface-ruins");
    for (const char* building : {"Barrack", "GateWood"}) {
        const DrawnWidget* price = DrawnOf(Below(t.Find(building), "CostLabelText"));
        ASSERT_TRUE(price) << building << " shows the wood it wants";
        EXPECT_EQ(static_cast<const Text*>(price->widget)->Value(), "10") << building;
        EXPECT_TRUE(Inside(DrawnOf(Below(t.Find(building), "CostLabelPanel"))->bounds, Screen())) << building;
    }
    EXPECT_LT(tallest(), standingTop * 0.5f) << "a ruin until it is raised";

    game().AddWood(20);
    PutHeroAt(barrack);
    Play(2);
    ASSERT_FALSE(t.Get<Building>("Barrack").IsDestroy());
    EXPECT_FLOAT_EQ(tallest(), standingTop) << "raised again, it stands as it did";
}

}  // namespace
}  // namespace th
