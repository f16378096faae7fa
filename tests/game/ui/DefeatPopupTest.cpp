// The defeat popups holding the game still and bringing the hero or the army back, and the
// watcher that opens the army's popup.

#include <gtest/gtest.h>

#include "game/base/Building.h"
#include "game/combat/AllyController.h"
#include "game/combat/PlayerController.h"
#include "game/flow/FlowFixtures.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

// A hero-defeat popup and an army-defeat popup with their buttons, each costing 50 gold, on a
// canvas of their own; the army watcher feeds the interface controller's army popup.
constexpr const char* kDefeatPopups = R"(,
    {"id": "defeat", "name": "Defeat", "components": [{"type": "Canvas"}], "children": [
      {"id": "fallen", "name": "Fallen", "active": false, "components": [
        {"type": "Popup", "closeDelay": 0.25},
        {"type": "PlayerDiePopup", "_resurrectCost": 50, "_resurrectButton": "@revive/Button",
         "_adsResurrectButton": "@reviveAd/Button", "_restartGameButton": "@restart/Button"}],
       "children": [
        {"id": "revive", "name": "Revive", "components": [{"type": "Button", "label": "Revive"}]},
        {"id": "reviveAd", "name": "ReviveAd", "components": [{"type": "Button"}]},
        {"id": "restart", "name": "Restart", "components": [{"type": "Button"}]}]},
      {"id": "routed", "name": "Routed", "active": false, "components": [
        {"type": "Popup", "closeDelay": 0.25},
        {"type": "ArmyDiePopup", "_resurrectCost": 50, "_resurrectButton": "@rally/Button",
         "_closePopupButton": "@giveUp/Button"}],
       "children": [
        {"id": "rally", "name": "Rally", "components": [{"type": "Button"}]},
        {"id": "giveUp", "name": "GiveUp", "components": [{"type": "Button"}]}]}]},
    {"name": "ArmyWatch", "components": [{"type": "ArmyDefeatWatcher", "_barrack": "@barrack/Barrack",
      "_enemyCave": "@cave/EnemyCave", "_uiController": "@ui/UIController"}]})";

class DefeatWorld : public FlowWorld {
public:
    // Unlike in PopupWorld, `more` must begin with a comma, because it is appended to the scene
    // text right after the popups. The gold goes into the store, so it counts towards the total
    // but not towards what was earned.
    explicit DefeatWorld(int gold = 0, const std::string& more = "")
        : FlowWorld(FlowScene().With(kDefeatPopups).With(more), {{"Money", gold}}) {}
    Button& button(const std::string& name) { return t.Get<Button>(name); }
    float timeScale() { return t.engine.Time().Scale(); }
    PlayerController& hero() { return t.Get<PlayerController>("Hero"); }
    // The hero falls and his popup is shown; it holds the game from the next frame on.
    void HeroFalls() {
        // The popup is opened by hand after the fatal hit, and two frames follow so that its
        // per-frame step has set the button and stopped time before a test looks.
        Start();
        hero().TakeDamage(1e6f);
        popup("Fallen").OpenPopup();
        Step(2);
    }
    // A wave with its raiders and two soldiers on the field.
    void WaveUnderWay() {
        Start();
        controller().WaveStart();
        // The soldiers arrive about a second after the wave starts, so this wait is needed before
        // KillSoldiers has anyone to hit.
        StepSeconds(1);
        Step();
    }
    void KillSoldiers() {
        for (const Ref<AllyController>& soldier : *soldiers()) {
            soldier->TakeDamage(1e6f);
        }
    }
    // An empty list also gives false, so a test that needs soldiers to have existed must check
    // that separately.
    bool anySoldierStands() {
        for (const Ref<AllyController>& soldier : *soldiers()) {
            if (!soldier->IsDeath()) {
                return true;
            }
        }
        return false;
    }
};

TEST(PlayerDiePopup, TheGoldButtonNeedsTheWholePriceAndShowsIt) {
    struct Case {
        int gold;
        bool interactable;
    };
    // Exactly 50 is enough, 49 is not and 51 is. The label is "Revive 50" in all three cases: the
    // price is added to the scene's own text whether or not the player can pay.
    for (const Case c : {Case{50, true}, Case{49, false}, Case{51, true}}) {
        SCOPED_TRACE(c.gold);
        DefeatWorld w(c.gold);
        w.HeroFalls();
        EXPECT_EQ(w.button("Revive").IsInteractable(), c.interactable);
        EXPECT_EQ(w.button("Revive").Label(), "Revive 50");
    }
}

// Pressed in the frame the popup opened, before its own per-frame step, with too little gold:
// nobody comes back, nothing is paid, and the dump does not offer the button.
TEST(DefeatPopups, AResurrectionPressedAsThePopupOpensNeedsTheWholePrice) {
    for (const char* popup : {"Fallen", "Routed"}) {
        SCOPED_TRACE(popup);
        DefeatWorld w(49);
        // The hero and the soldiers are all brought down in both rounds, so whichever popup is
        // opened has somebody it could bring back and the 49 gold is the reason nothing happens.
        w.WaveUnderWay();
        w.KillSoldiers();
        w.hero().TakeDamage(1e6f);
        w.Step();
        w.popup(popup).OpenPopup();
        const std::string button = std::string(popup) == "Fallen" ? "Revive" : "Rally";
        // The report is kept in a local because the loop below walks a list that belongs to it.
        const Report game = w.t.GameReport();
        // The list must exist before it is dereferenced. Without this check a dump lacking its
        // buttons would crash the test instead of failing it.
        ASSERT_TRUE(game.Find("buttons") && game.Find("buttons")->AsList());
        for (const Report& listed : *game.Find("buttons")->AsList()) {
            EXPECT_NE(*listed.AsText(), button) << "the dump offers it";
        }
        w.button(button).Click();
        EXPECT_EQ(w.controller().GetTotalMoney(), 49);
        EXPECT_EQ(w.t.Prefs().GetInt("Money", 0), 49);
        EXPECT_TRUE(w.hero().IsDeath());
        EXPECT_FALSE(w.anySoldierStands());
        EXPECT_TRUE(w.popup(popup).IsOpen());
    }
}

TEST(PlayerDiePopup, TheGoldResurrectionChargesThePriceAndLetsTimeRunAgain) {
    DefeatWorld w(60);
    w.HeroFalls();
    EXPECT_EQ(w.timeScale(), 0);
    w.Step(30);
    EXPECT_EQ(w.timeScale(), 0) << "held every frame while open";

    w.t.Haptics().Clear();
    // The effects are checked without a frame in between: payment, storing, resurrection and the
    // running clock all belong to the press. 60 - 50 leaves 10 gold, and the play-through's own
    // earnings go from 0 to -50.
    w.button("Revive").Click();
    EXPECT_EQ(w.controller().GetTotalMoney(), 10);
    EXPECT_EQ(w.controller().GetLevelMoney(), -50);
    EXPECT_EQ(w.t.Prefs().GetInt("Money", 0), 10) << "stored at once";
    EXPECT_FALSE(w.hero().IsDeath());
    EXPECT_FALSE(w.popup("Fallen").IsOpen());
    EXPECT_EQ(w.timeScale(), 1);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Heavy), 1u);
    // Further frames show that the closed popup does not set the time scale back to 0.
    w.Step(30);
    EXPECT_EQ(w.timeScale(), 1);
}

TEST(PlayerDiePopup, WithoutAReadyRewardedAdTheAdButtonIsOff) {
    const std::string ads = R"(, {"name": "Ads", "components": [{"type": "AdsModule"}]})";
    for (const std::string& more : {std::string(), ads}) {
        SCOPED_TRACE(more.empty() ? "no ad module" : "no ad loaded");
        DefeatWorld w(0, more);
        w.HeroFalls();
        // The static pointer must be null in the round without a module, so the popup has to cope
        // with that, and set in the round with one.
        EXPECT_EQ(AdsModule::instance != nullptr, !more.empty());
        EXPECT_FALSE(w.button("ReviveAd").IsInteractable());
        // Pressing the button while it is off must not bring the hero back or close the popup,
        // with or without a module.
        w.button("ReviveAd").Click();
        w.Step(10);
        EXPECT_TRUE(w.hero().IsDeath());
        EXPECT_TRUE(w.popup("Fallen").IsOpen());
    }
}

// The advertising module with its rewarded unit over the scripted ad network.
constexpr const char* kAds = R"(, {"id": "ads", "name": "Ads", "components": [{"type": "AdsReward"},
    {"type": "AdsModule", "reward": "@ads/AdsReward", "isBannerOn": false}]})";

TEST(PlayerDiePopup, AWatchedAdBringsTheHeroBackWhileTheGameHoldsStillUntilItEnds) {
    DefeatWorld w(0, kAds);
    w.t.Ads().CompleteLoad(AdFormat::Rewarded);
    w.HeroFalls();
    ASSERT_TRUE(w.button("ReviveAd").IsInteractable());
    w.button("ReviveAd").Click();
    EXPECT_EQ(w.t.Ads().ShowCount(AdFormat::Rewarded), 1);
    EXPECT_EQ(AdsModule::instance->reward->GetOutcome().placement, "player_revive");
    w.t.Ads().Display(AdFormat::Rewarded);
    // Showing the ad is not yet a reward: half a minute's worth of patience is not assumed, only
    // that during these frames the hero stays down and time stays stopped.
    w.Step(30);
    EXPECT_EQ(w.timeScale(), 0) << "while the ad plays";
    EXPECT_TRUE(w.hero().IsDeath());

    w.t.Ads().EarnReward();
    w.t.Ads().Hide(AdFormat::Rewarded);
    // The time scale is still 0 when the ad ends, so the reward has to arrive within these frames
    // without waiting on scaled time.
    w.Step(3);
    EXPECT_FALSE(w.hero().IsDeath());
    EXPECT_EQ(w.timeScale(), 1);
    EXPECT_FALSE(w.popup("Fallen").IsOpen());
    EXPECT_EQ(w.controller().GetTotalMoney(), 0) << "an ad costs no gold";
}

TEST(PlayerDiePopup, AnAdEndedUnwatchedLeavesTheHeroDownAndThePopupOpen) {
    struct Case {
        const char* name;
        void (*end)(ScriptedAdSdk&);
    };
    const Case cases[] = {
        {"closed early",
         [](ScriptedAdSdk& ads) {
             ads.Display(AdFormat::Rewarded);
             ads.Hide(AdFormat::Rewarded);
         }},
        {"failed to display", [](ScriptedAdSdk& ads) { ads.FailDisplay(AdFormat::Rewarded); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 60 gold covers the price of 50, so the check at the end can show that a failed ad leaves
        // the paid way open.
        DefeatWorld w(60, kAds);
        w.t.Ads().CompleteLoad(AdFormat::Rewarded);
        w.HeroFalls();
        w.button("ReviveAd").Click();
        c.end(w.t.Ads());
        // Ten frames give a reward wrongly granted for an unwatched ad the time to show itself.
        w.Step(10);
        EXPECT_TRUE(w.hero().IsDeath());
        EXPECT_TRUE(w.popup("Fallen").IsOpen());
        EXPECT_EQ(w.timeScale(), 0);
        EXPECT_TRUE(w.button("Revive").IsInteractable()) << "gold still brings him back";
    }
}

// The popup keeps setting the time scale to 0 while the restart fades out in real time.
TEST(PlayerDiePopup, RestartReloadsTheSceneAboutOneRealSecondLater) {
    DefeatWorld w(0);
    w.HeroFalls();
    // The id is copied because the reload replaces the controller; comparing ids taken before and
    // after tells the two objects apart.
    const ObjectId before = GameController::instance->Object().Id();
    w.button("Restart").Click();
    // The press itself sets the scale to 1, and the popup's next per-frame steps put it back to 0,
    // so the restart cannot be timed by scaled time.
    EXPECT_EQ(w.timeScale(), 1);
    w.Step(2);
    EXPECT_EQ(w.timeScale(), 0);
    // With the two frames above this makes 60 after the press, and the old controller is still
    // there. Ten more bring the total to 70, by which point the scene has been replaced.
    w.Step(58);
    EXPECT_EQ(GameController::instance->Object().Id(), before);
    w.Step(10);
    EXPECT_NE(GameController::instance->Object().Id(), before)
        << "a new controller: the scene was loaded again";
    // The scene text declares this popup inactive, so the reload also takes it off the screen.
    EXPECT_FALSE(w.t.Find("Fallen").IsActiveSelf());
}

TEST(ArmyDiePopup, ClosingWithoutPayingLetsTimeRunAndBringsNobodyBack) {
    // 100 gold would pay for the resurrection twice over, so the soldiers stay down because the
    // player declined and not because he was short.
    DefeatWorld w(100);
    w.WaveUnderWay();
    w.KillSoldiers();
    w.popup("Routed").OpenPopup();
    w.Step(2);
    EXPECT_EQ(w.timeScale(), 0);
    w.button("GiveUp").Click();
    EXPECT_EQ(w.timeScale(), 1);
    EXPECT_FALSE(w.popup("Routed").IsOpen());
    w.Step(5);
    EXPECT_FALSE(w.anySoldierStands());
    EXPECT_EQ(w.controller().GetTotalMoney(), 100);
}

TEST(ArmyDiePopup, TheGoldResurrectionChargesThePriceAndBringsEverySoldierBack) {
    struct Case {
        int gold;
        bool interactable;
    };
    for (const Case c : {Case{50, true}, Case{49, false}}) {
        SCOPED_TRACE(c.gold);
        DefeatWorld w(c.gold);
        w.WaveUnderWay();
        w.KillSoldiers();
        w.popup("Routed").OpenPopup();
        w.Step(2);
        EXPECT_EQ(w.button("Rally").IsInteractable(), c.interactable);
        // With 50 gold the whole sum is spent, the soldiers stand and time runs, all at the press.
        // With 49 the press is refused: the gold stays and the popup goes on holding the game at
        // scale 0.
        w.button("Rally").Click();
        EXPECT_EQ(w.anySoldierStands(), c.interactable);
        EXPECT_EQ(w.controller().GetTotalMoney(), c.interactable ? 0 : c.gold);
        EXPECT_EQ(w.timeScale(), c.interactable ? 1 : 0);
    }
}

TEST(ArmyDefeatWatcher, OpensTheArmyPopupOncePerWaveWhenEverySoldierFellAndARaiderStands) {
    DefeatWorld w;
    // This is the popup the interface controller holds, found in the flow scene under its own
    // name, and not the Routed one added above.
    Popup& armyPopup = w.popup("ArmyDiePopup");
    w.Start();
    w.controller().WaveStart();
    // Ten frames are well short of the second the soldiers need. An empty army must not be
    // mistaken for one that has fallen.
    w.Step(10);
    EXPECT_FALSE(armyPopup.IsOpen()) << "no soldiers yet: the wave's armies come a second in";
    w.StepSeconds(1);
    // The size is asserted before front() is used, since calling that on an empty list is
    // undefined. Two soldiers are also needed for the case where one falls and one stands.
    ASSERT_EQ(w.soldiers()->size(), 2u);
    w.soldiers()->front()->TakeDamage(1e6f);
    w.Step();
    EXPECT_FALSE(armyPopup.IsOpen()) << "one soldier still stands";
    w.KillSoldiers();
    w.Step();
    EXPECT_TRUE(armyPopup.IsOpen());

    // The popup is closed and the soldiers are raised first, so that their second fall meets the
    // opening conditions again and only the once-per-wave rule keeps it shut.
    armyPopup.ClosePopup();
    w.controller().ResurrectAllAllyes();
    w.Step();
    w.KillSoldiers();
    w.Step(5);
    EXPECT_FALSE(armyPopup.IsOpen()) << "once per wave";
}

TEST(ArmyDefeatWatcher, StaysQuietWhenTheRaidersFellTooOrTheWaveHadNoSoldiers) {
    DefeatWorld w;
    w.WaveUnderWay();
    // Raiders and soldiers fall with no frame between them, so the watcher never sees a fallen
    // army facing a raider that still stands.
    for (const Ref<EnemyController>& raider : *w.raiders()) {
        raider->TakeDamage(1e6f);
    }
    w.KillSoldiers();
    w.Step(3);
    EXPECT_FALSE(w.popup("ArmyDiePopup").IsOpen());
    EXPECT_EQ(w.controller().GetWaveNumber(), 2);

    // A destroyed barrack sends nobody.
    w.t.Get<Building>("Barrack").TakeDamage(1e6f);
    w.controller().WaveStart();
    w.StepSeconds(1);
    w.Step(3);
    // Confirms that the wave really came without soldiers; otherwise the closed popup below would
    // say nothing about this case.
    ASSERT_TRUE(w.soldiers()->empty());
    EXPECT_FALSE(w.popup("ArmyDiePopup").IsOpen());
}

}  // namespace
}  // namespace th
