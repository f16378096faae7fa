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
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/SceneScreenFixture.h"
#include "game/base/EnemyCave.h"
#include "game/combat/EnemyController.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/navigation/NavAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

// The first object of that name in the tree under `root`.
SceneObject& Below(SceneObject& root, const std::string& name) {
    for (const th::Transform* child : root.Transform().Children()) {
        if (child->Object().Name() == name) {
            return child->Object();
        }
        try {
            return Below(child->Object(), name);
        } catch (const std::runtime_error&) {
        }
    }
    throw std::runtime_error("nothing named " + name + " under " + root.Name());
}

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
    // Puts the hero down at a point of the ground, his agent keeping him there.
    void PutHeroAt(Vec3 at) {
        NavAgent& agent = *t.Find("Hero").GetComponent<NavAgent>();
        agent.SetAgentEnabled(false);
        t.Find("Hero").Transform().SetPosition(at);
        agent.SetAgentEnabled(true);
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

}  // namespace
}  // namespace th
