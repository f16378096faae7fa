/*
 * Ties the game's behaviours to the platform: it fills the world's component registry with a name
 * for each behaviour type and hands the world two callbacks that write the game's reports.
 * RegisterGame is the entry point and passes the options on to the registration step. The options
 * never decide whether a type is registered; they only reach the constructors of the three types
 * that have a factory of their own. Factories and report callbacks can run after the call has
 * returned, so what they capture has to stay valid until then.
 */
#include "game/GameRegistration.h"

#include "game/GamePlayReport.h"
#include "game/GameReport.h"
#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "game/base/EnemyCave.h"
#include "game/base/Fort.h"
#include "game/base/GateOpenCloseController.h"
#include "game/base/MainGate.h"
#include "game/base/Shop.h"
#include "game/combat/AllyController.h"
#include "game/combat/CharacterAnimationController.h"
#include "game/combat/EnemyController.h"
#include "game/combat/HP.h"
#include "game/combat/MoveController.h"
#include "game/combat/PlayerController.h"
#include "game/combat/StoneBullet.h"
#include "game/combat/StoneGun.h"
#include "game/extras/MarketingHand.h"
#include "game/extras/Screenshoter.h"
#include "game/extras/StormController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameVariables.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/forest/AddResLog.h"
#include "game/forest/DestroyInTime.h"
#include "game/forest/DestroyWithChance.h"
#include "game/forest/GoldMoney.h"
#include "game/forest/Tree.h"
#include "game/forest/Trunk.h"
#include "game/forest/Wood.h"
#include "game/services/AdsBanner.h"
#include "game/services/AdsInterstitial.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "game/services/StatModule.h"
#include "game/ui/ArmyDefeatWatcher.h"
#include "game/ui/ArmyDiePopup.h"
#include "game/ui/BarrackPopup.h"
#include "game/ui/CameraMover.h"
#include "game/ui/EnemyCaveProgressBar.h"
#include "game/ui/Faid.h"
#include "game/ui/FortPopup.h"
#include "game/ui/HpBar.h"
#include "game/ui/LookAtCamera.h"
#include "game/ui/MoneyViewer.h"
#include "game/ui/PlayerDiePopup.h"
#include "game/ui/Popup.h"
#include "game/ui/RuinView.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/ShopPopup.h"
#include "game/ui/StartWavePopup.h"
#include "game/ui/TargetBuildResCountViewer.h"
#include "game/ui/TutorModule.h"
#include "game/ui/UIController.h"
#include "game/ui/WaveCounter.h"
#include "game/ui/WoodCounter.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/PlayReport.h"
#include "platform/core/World.h"

namespace th {

namespace {

// A new behaviour needs its header included above and a line here. The string is the key that
// scene data refers to, separate from the C++ type name: renaming a class leaves scenes working as
// long as its string stays as it is, odd spellings such as Faid included.
void RegisterComponents(ComponentRegistry& registry, const GameOptions& options) {
    registry.Register<HP>("HP");
    registry.Register<MoveController>("MoveController");
    registry.Register<CharacterAnimationController>("CharacterAnimationController");
    // Copied to a local so that the factories capture a plain bool. Capturing options by reference
    // could leave them dangling, because RegisterGame's default argument is a temporary that is
    // gone once the call ends.
    const bool debugKeys = options.debugKeys;
    registry.Register<PlayerController>(
        "PlayerController", [debugKeys] { return std::make_unique<PlayerController>(debugKeys); });
    registry.Register<AllyController>("AllyController");
    registry.Register<EnemyController>("EnemyController");
    registry.Register<StoneGun>("StoneGun");
    registry.Register<StoneBullet>("StoneBullet");
    // AllyController::DeSpawn also adds this one from code and sets its lifeTime there: 15 for a
    // dead soldier, a random value between 4 and 15 for a living one.
    registry.Register<DestroyInTime>("DestroyInTime");
    registry.Register<DestroyWithChance>("DestroyWithChance");
    registry.Register<Tree>("Tree");
    registry.Register<Trunk>("Trunk");
    registry.Register<Wood>("Wood");
    registry.Register<GoldMoney>("GoldMoney");
    registry.Register<AddResLog>("AddResLog");
    registry.Register<GameController>("GameController");
    registry.Register<GameVariables>("GameVariables",
                                     [debugKeys] { return std::make_unique<GameVariables>(debugKeys); });
    registry.Register<Level>("Level");
    registry.Register<LevelManager>("LevelManager");
    // Barrack, Fort, MainGate and Shop do not derive from Building; each holds a reference to one,
    // and that Building keeps the level and the deposited wood.
    registry.Register<Building>("Building");
    registry.Register<EnemyCave>("EnemyCave");
    registry.Register<Barrack>("Barrack");
    registry.Register<Fort>("Fort");
    registry.Register<MainGate>("MainGate");
    registry.Register<GateOpenCloseController>("GateOpenCloseController");
    registry.Register<Shop>("Shop");
    registry.Register<Popup>("Popup");
    registry.Register<UIController>("UIController");
    registry.Register<Faid>("Faid");
    registry.Register<StartWavePopup>("StartWavePopup");
    registry.Register<CameraMover>("CameraMover");
    registry.Register<TutorModule>("TutorModule");
    registry.Register<StatModule>("StatModule");
    registry.Register<AdsModule>("AdsModule");
    registry.Register<BarrackPopup>("BarrackPopup");
    registry.Register<FortPopup>("FortPopup");
    registry.Register<ShopPopup>("ShopPopup");
    registry.Register<SettingsPopup>("SettingsPopup");
    registry.Register<PlayerDiePopup>("PlayerDiePopup");
    registry.Register<ArmyDiePopup>("ArmyDiePopup");
    registry.Register<ArmyDefeatWatcher>("ArmyDefeatWatcher");
    registry.Register<WaveCounter>("WaveCounter");
    registry.Register<WoodCounter>("WoodCounter");
    registry.Register<MoneyViewer>("MoneyViewer");
    registry.Register<EnemyCaveProgressBar>("EnemyCaveProgressBar");
    registry.Register<HpBar>("HpBar");
    registry.Register<TargetBuildResCountViewer>("TargetBuildResCountViewer");
    registry.Register<RuinView>("RuinView");
    registry.Register<LookAtCamera>("LookAtCamera");
    registry.Register<StormController>("StormController");
    registry.Register<Screenshoter>("Screenshoter");
    // MarketingHand is registered even when the flag is false, so a scene that names it finds the
    // type either way; the flag only goes to its constructor.
    const bool promoHand = options.promoHand;
    registry.Register<MarketingHand>("MarketingHand",
                                     [promoHand] { return std::make_unique<MarketingHand>(promoHand); });
    registry.Register<AdsBanner>("AdsBanner");
    registry.Register<AdsInterstitial>("AdsInterstitial");
    registry.Register<AdsReward>("AdsReward");
}

}  // namespace

void RegisterGame(World& world, const GameOptions& options) {
    RegisterComponents(world.ComponentTypes(), options);
    // The world is captured by reference, so neither callback may be run after it is gone; each
    // reports the world as it is when the callback runs, not as it is now.
    world.SetStateReporter([&world](Report& out) { ReportGame(world, out); });
    world.SetPlayReporter([&world](PlayReport& out) { ReportPlay(world, out); });
}

}  // namespace th
