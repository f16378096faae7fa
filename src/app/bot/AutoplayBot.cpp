#include "app/bot/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace th {

namespace {

constexpr double kThinkEvery = 0.05;    // run-time seconds between two looks
constexpr double kAdPatience = 45;      // run-time seconds a rewarded ad may take
constexpr int kGoldReserve = 10;        // kept back for a resurrection
constexpr float kRetreatBelow = 0.35f;  // share of the hero's hit points: home to heal
constexpr float kWaryBelow = 0.7f;      // the same: a step back from a heavy raider at the gate
constexpr float kWaryStepBack = 2.5f;
constexpr float kStandOff = 2.7f;       // from a building's centre: in its zone, clear of its walls
constexpr float kGateStandOff = 0.5f;   // behind the gate's outer face, within axe reach of it
constexpr float kTreeDetour = 8;        // a pickup this much further off still beats a tree
constexpr float kGiveUpAfter = 5;       // seconds of game time without getting closer
constexpr double kAvoidFor = 30;        // seconds of game time an unreachable goal is left alone
constexpr float kStrongGate = 0.6f;     // the gate kept this share through the last wave
constexpr double kPopupPatience = 1.5;  // seconds of game time for a popup to open
constexpr double kCounterShutFor = 60;  // seconds of game time a popup that did not open is left alone

// The names the level's interface gives the buttons and popups the bot answers, in the order
// of AutoplayBot::Control and AutoplayBot::Screen.
constexpr std::string_view kButtonNames[] = {
    "PlayButton",  "ContinueButton", "ReviveButton",  "AdReviveButton", "RestartButton",
    "RallyButton", "FightOnButton",  "UpgradeButton", "BuyWoodButton",  "NextWaveButton"};
constexpr std::string_view kScreenNames[] = {"StartPopup", "WinPopup", "YouDiePopup", "ArmyDiePopup"};
constexpr std::string_view kInterface = "Interface";

bool IsLive(const SceneObject& object) {
    return object.Stage() == ObjectStage::Live && !object.IsRemovalPending() && object.IsActiveInHierarchy();
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

float FlatDistance(Vec3 a, Vec3 b) {
    return Flat(b - a).Length();
}

bool IsStanding(const SeenBuilding* building) {
    return building && building->level > 0 && !building->destroyed;
}

bool NeedsWood(const SeenBuilding* building) {
    return building && (building->level == 0 || building->destroyed);
}

float Share(float part, float whole) {
    return whole > 0 ? part / whole : 0;
}

}  // namespace

void AutoplayBot::Play(Engine& engine) {
    const double now = engine.Time().UnscaledTime();
    if (now >= _nextThink) {
        Think(engine);
        _nextThink = now + kThinkEvery;
    }
    _walker.Steer(engine, _hero);
}

void AutoplayBot::WriteSummary(Engine& engine, std::ostream& out) const {
    _ledger.Write(out, engine.Time().GameTime());
}

void AutoplayBot::Think(Engine& engine) {
    LookAround(engine, _sight);
    const BotSight& sight = _sight;
    _engine = &engine;
    _gameTime = engine.Time().GameTime();
    _ledger.Observe(sight, _gameTime);
    if (sight.hero.generation == 0) {
        _walker.Halt();
        return;
    }
    if (!(sight.hero == _hero)) {
        NewPlayThrough(engine, sight);
    }
    _heroFullHp = std::max(_heroFullHp, sight.heroHp);
    if (sight.fight) {
        const SeenBuilding* gate = sight.FindBuilding(sight.mainGate);
        _lastGateShare = IsStanding(gate) ? Share(gate->hp, gate->maxHp) : 0;
    } else if (_wasFight) {
        _gateLeftAfterWave = _lastGateShare;
    }
    _wasFight = sight.fight;
    std::erase_if(_avoided, [this](const Avoided& a) { return a.until < _gameTime; });
    std::erase_if(_shut, [this](const Shut& s) { return s.until < _gameTime; });

    if (AnswerPopups(sight, engine.Time().UnscaledTime())) {
        return;
    }
    if (!sight.started || sight.heroDead || sight.timeScale == 0) {
        _walker.Halt();
        return;
    }
    if (sight.fight) {
        Fight(sight);
    } else {
        KeepPeace(sight);
    }
}

void AutoplayBot::NewPlayThrough(Engine& engine, const BotSight& sight) {
    FindControls(engine);
    _hero = sight.hero;
    _home = sight.heroPosition;
    _walker.Halt();
    _avoided.clear();
    _adUntil = 0;
    _adTried = false;
    _restartPressed = false;
    _waitingAt = {};
    _shut.clear();
    _wasFight = false;
    _gateLeftAfterWave = 0;
}

// Depth first through each interface, as a player's eye runs over the screen: of two buttons
// of a name on show, the first found is pressed.
void AutoplayBot::FindControls(Engine& engine) {
    for (auto& buttons : _buttons) {
        buttons.clear();
    }
    auto visit = [&](auto& self, SceneObject& object) -> void {
        const auto named = std::find(std::begin(kButtonNames), std::end(kButtonNames), object.Name());
        if (named != std::end(kButtonNames)) {
            if (Button* button = object.GetComponent<Button>()) {
                _buttons[static_cast<std::size_t>(named - std::begin(kButtonNames))].push_back(
                    {object.Id(), button});
            }
        }
        for (th::Transform* child : object.Transform().Children()) {
            self(self, child->Object());
        }
    };
    for (SceneObject* root : engine.Roots()) {
        if (root->Name() == kInterface) {
            visit(visit, *root);
        }
    }
    for (std::size_t i = 0; i < _screens.size(); ++i) {
        const SceneObject* popup = engine.FindByName(kScreenNames[i]);
        _screens[i] = popup ? popup->Id() : ObjectId{};
    }
}

bool AutoplayBot::IsOpen(Screen screen) const {
    const ObjectId popup = _screens[static_cast<std::size_t>(screen)];
    return popup.generation != 0 && _sight.IsOpen(popup);
}

// True when the popups on show take this look: a button was pressed, or the game waits on one.
bool AutoplayBot::AnswerPopups(const BotSight& sight, double now) {
    if ((IsOpen(Screen::Start) && Press(Control::Play)) ||
        (IsOpen(Screen::Win) && Press(Control::Continue))) {
        return true;
    }
    if (IsOpen(Screen::YouDie)) {
        _walker.Halt();
        if (_restartPressed || now < _adUntil || Press(Control::Revive)) {
            return true;
        }
        if (!_adTried && Press(Control::AdRevive)) {
            _adTried = true;
            _adUntil = now + kAdPatience;
            return true;
        }
        _restartPressed = Press(Control::Restart);
        return true;
    }
    if (!sight.heroDead) {
        _adTried = false;
        _adUntil = 0;
    }
    if (IsOpen(Screen::ArmyDie)) {
        if (sight.totalMoney < 2 * kGoldReserve || !Press(Control::Rally)) {
            Press(Control::FightOn);
        }
        return true;
    }
    return false;
}

// At the gate while it stands, hitting the raiders through it; among them once it is down;
// away from them to heal when hurt.
void AutoplayBot::Fight(const BotSight& sight) {
    if (Share(sight.heroHp, _heroFullHp) < kRetreatBelow) {
        _walker.Head(_home, 1.0f);
        return;
    }
    const SeenBuilding* gate = sight.FindBuilding(sight.mainGate);
    if (IsStanding(gate) && gate->located) {
        const Vec3 spot = GateSpot(sight);
        const bool heavyThere = std::any_of(
            sight.raiders.begin(), sight.raiders.end(),
            [&](const SeenRaider& r) { return r.heavy && FlatDistance(r.position, gate->position) < 3.5f; });
        if (heavyThere && Share(sight.heroHp, _heroFullHp) < kWaryBelow) {
            _walker.Head(spot + Flat(_home - spot).Normalized() * kWaryStepBack, 0.5f);
        } else {
            _walker.Head(spot, 0.3f);
        }
        return;
    }
    const SeenRaider* nearest = nullptr;
    for (const SeenRaider& raider : sight.raiders) {
        if (!nearest || FlatDistance(raider.position, sight.heroPosition) <
                            FlatDistance(nearest->position, sight.heroPosition)) {
            nearest = &raider;
        }
    }
    if (nearest) {
        _walker.Head(nearest->position, 0.9f);
    } else {
        _walker.Head(_home, 1.0f);
    }
}

void AutoplayBot::KeepPeace(const BotSight& sight) {
    if (Build(sight) || Upgrade(sight)) {
        return;
    }
    CallNextWave(sight);
    Gather(sight);
}

// Plots and ruins first: the gate, then the barrack, the fort and the shop.
bool AutoplayBot::Build(const BotSight& sight) {
    std::vector<const SeenBuilding*> order;
    if (const SeenBuilding* gate = sight.FindBuilding(sight.mainGate); gate && gate->destroyed) {
        order.push_back(gate);
    }
    for (ObjectId building : {sight.barrack, sight.fort, sight.shop}) {
        order.push_back(sight.FindBuilding(building));
    }
    for (const SeenBuilding* building : order) {
        if (!NeedsWood(building) || !building->located) {
            continue;
        }
        const Vec3 spot = building->object == sight.mainGate ? GateSpot(sight) : StandBy(*building);
        const bool there = FlatDistance(sight.heroPosition, spot) < 1.0f;
        if (sight.wood >= building->woodMissing || (there && sight.wood > 0)) {
            _walker.Head(spot, 0.4f);
            return true;
        }
        return Trade(sight, building->woodMissing);
    }
    return false;
}

// The barrack and the fort, keeping their levels even: more soldiers and a stronger gate
// matter alike. The popup opens as the hero walks into the zone.
bool AutoplayBot::Upgrade(const BotSight& sight) {
    const SeenBuilding* barrack = sight.FindBuilding(sight.barrack);
    const SeenBuilding* fort = sight.FindBuilding(sight.fort);
    if (!IsStanding(barrack) || !IsStanding(fort) || !barrack->located || !fort->located) {
        return false;
    }
    const SeenBuilding& target = fort->level < barrack->level ? *fort : *barrack;
    if (IsShut(target.object)) {
        return false;
    }
    if (sight.wood < target.woodMissing) {
        return Trade(sight, target.woodMissing);
    }
    if (AtCounter(target, sight)) {
        Press(Control::Upgrade);
    }
    return true;
}

// Gold for wood, keeping enough back to get up again once.
bool AutoplayBot::Trade(const BotSight& sight, int woodWanted) {
    const SeenBuilding* shop = sight.FindBuilding(sight.shop);
    if (!IsStanding(shop) || !shop->located || IsShut(shop->object) || sight.wood >= woodWanted ||
        sight.totalMoney <= kGoldReserve) {
        return false;
    }
    if (AtCounter(*shop, sight)) {
        Press(Control::BuyWood);
    }
    return true;
}

// Walks to the building; true once its popup is open. A popup that does not open while the
// hero stands there (a scene without one, say) shuts that counter for a while.
bool AutoplayBot::AtCounter(const SeenBuilding& building, const BotSight& sight) {
    _walker.Head(StandBy(building), 0.4f);
    if (building.popup.generation != 0 && sight.IsOpen(building.popup)) {
        _waitingAt = {};
        return true;
    }
    if (!_walker.HasArrived()) {
        return false;
    }
    if (!(_waitingAt == building.object)) {
        _waitingAt = building.object;
        _waitingSince = _gameTime;
    } else if (_gameTime - _waitingSince > kPopupPatience) {
        _shut.push_back({building.object, _gameTime + kCounterShutFor});
        _waitingAt = {};
    }
    return false;
}

bool AutoplayBot::IsShut(ObjectId building) const {
    return std::any_of(_shut.begin(), _shut.end(), [&](const Shut& s) { return s.building == building; });
}

// The next wave early, when the last one hardly scratched the gate and the base has all it
// can get for now.
bool AutoplayBot::CallNextWave(const BotSight& sight) {
    const SeenBuilding* gate = sight.FindBuilding(sight.mainGate);
    const bool ready = _gateLeftAfterWave >= kStrongGate && IsStanding(gate) &&
                       Share(gate->hp, gate->maxHp) >= kStrongGate &&
                       Share(sight.heroHp, _heroFullHp) >= 0.95f;
    return ready && Press(Control::NextWave);
}

// The nearest pickup that can be taken, or the nearest standing tree when that is much closer.
void AutoplayBot::Gather(const BotSight& sight) {
    const Vec3 hero = sight.heroPosition;
    auto nearest = [&](const std::vector<Vec3>& places, float& distance) -> const Vec3* {
        const Vec3* best = nullptr;
        distance = std::numeric_limits<float>::max();
        for (const Vec3& place : places) {
            const float d = FlatDistance(hero, place);
            if (d < distance && !IsAvoided(place)) {
                best = &place;
                distance = d;
            }
        }
        return best;
    };
    float pickupDistance = 0;
    float treeDistance = 0;
    const Vec3* pickup = nearest(sight.pickups, pickupDistance);
    const Vec3* tree = nearest(sight.trees, treeDistance);
    Vec3 goal;
    float arriveWithin = 0;
    if (pickup && (!tree || pickupDistance < treeDistance + kTreeDetour)) {
        goal = *pickup;
        arriveWithin = 0.5f;
    } else if (tree) {
        goal = *tree + Flat(hero - *tree).Normalized() * 1.2f;
        arriveWithin = 0.35f;
    } else {
        _walker.Head(_home, 1.0f);
        return;
    }
    if (FlatDistance(goal, _walker.Goal()) < 0.5f && _walker.StalledFor() > kGiveUpAfter) {
        _avoided.push_back({goal, _gameTime + kAvoidFor});
        _walker.Halt();
        return;
    }
    _walker.Head(goal, arriveWithin);
}

// The first button of its kind that a player could press now.
bool AutoplayBot::Press(Control control) {
    for (const ButtonSeen& seen : _buttons[static_cast<std::size_t>(control)]) {
        const SceneObject* object = _engine->FindObject(seen.object);
        if (object && IsLive(*object) && seen.button->IsShown() && seen.button->IsInteractable()) {
            seen.button->Click();
            return true;
        }
    }
    return false;
}

bool AutoplayBot::IsAvoided(Vec3 position) const {
    return std::any_of(_avoided.begin(), _avoided.end(),
                       [&](const Avoided& a) { return FlatDistance(a.position, position) < 1.0f; });
}

Vec3 AutoplayBot::StandBy(const SeenBuilding& building) const {
    return building.position + Flat(_home - building.position).Normalized() * kStandOff;
}

Vec3 AutoplayBot::GateSpot(const BotSight& sight) const {
    const SeenBuilding* gate = sight.FindBuilding(sight.mainGate);
    return gate->position + Flat(_home - gate->position).Normalized() * kGateStandOff;
}

}  // namespace th
