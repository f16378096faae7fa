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

// The level's buildings, by the names its scene gives them.
constexpr std::string_view kBarrack = "Barrack";
constexpr std::string_view kFort = "Fort";
constexpr std::string_view kShop = "Shop";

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
    const BotSight sight = LookAround(engine);
    _gameTime = engine.Time().GameTime();
    _ledger.Observe(sight, _gameTime);
    if (sight.hero.generation == 0) {
        _walker.Halt();
        return;
    }
    if (!(sight.hero == _hero)) {
        NewPlayThrough(sight);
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

void AutoplayBot::NewPlayThrough(const BotSight& sight) {
    _hero = sight.hero;
    _home = sight.heroPosition;
    _walker.Halt();
    _avoided.clear();
    _adUntil = 0;
    _adTried = false;
    _restartPressed = false;
    _waitingAt.clear();
    _shut.clear();
    _wasFight = false;
    _gateLeftAfterWave = 0;
}

// True when the popups on show take this look: a button was pressed, or the game waits on one.
bool AutoplayBot::AnswerPopups(const BotSight& sight, double now) {
    if ((sight.IsOpen("StartPopup") && Press(sight, "PlayButton")) ||
        (sight.IsOpen("WinPopup") && Press(sight, "ContinueButton"))) {
        return true;
    }
    if (sight.IsOpen("YouDiePopup")) {
        _walker.Halt();
        if (_restartPressed || now < _adUntil || Press(sight, "ReviveButton")) {
            return true;
        }
        if (!_adTried && Press(sight, "AdReviveButton")) {
            _adTried = true;
            _adUntil = now + kAdPatience;
            return true;
        }
        _restartPressed = Press(sight, "RestartButton");
        return true;
    }
    if (!sight.heroDead) {
        _adTried = false;
        _adUntil = 0;
    }
    if (sight.IsOpen("ArmyDiePopup")) {
        if (sight.totalMoney < 2 * kGoldReserve || !Press(sight, "RallyButton")) {
            Press(sight, "FightOnButton");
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
    for (std::string_view name : {kBarrack, kFort, kShop}) {
        order.push_back(sight.FindBuilding(name));
    }
    for (const SeenBuilding* building : order) {
        if (!NeedsWood(building) || !building->located) {
            continue;
        }
        const Vec3 spot = building->name == sight.mainGate ? GateSpot(sight) : StandBy(*building);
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
    const SeenBuilding* barrack = sight.FindBuilding(kBarrack);
    const SeenBuilding* fort = sight.FindBuilding(kFort);
    if (!IsStanding(barrack) || !IsStanding(fort) || !barrack->located || !fort->located) {
        return false;
    }
    const SeenBuilding& target = fort->level < barrack->level ? *fort : *barrack;
    if (IsShut(target.name)) {
        return false;
    }
    if (sight.wood < target.woodMissing) {
        return Trade(sight, target.woodMissing);
    }
    if (AtCounter(target, sight)) {
        Press(sight, "UpgradeButton");
    }
    return true;
}

// Gold for wood, keeping enough back to get up again once.
bool AutoplayBot::Trade(const BotSight& sight, int woodWanted) {
    const SeenBuilding* shop = sight.FindBuilding(kShop);
    if (!IsStanding(shop) || !shop->located || IsShut(shop->name) || sight.wood >= woodWanted ||
        sight.totalMoney <= kGoldReserve) {
        return false;
    }
    if (AtCounter(*shop, sight)) {
        Press(sight, "BuyWoodButton");
    }
    return true;
}

// Walks to the building; true once its popup is open. A popup that does not open while the
// hero stands there (a scene without one, say) shuts that counter for a while.
bool AutoplayBot::AtCounter(const SeenBuilding& building, const BotSight& sight) {
    _walker.Head(StandBy(building), 0.4f);
    if (sight.IsOpen(building.name + "Popup")) {
        _waitingAt.clear();
        return true;
    }
    if (!_walker.HasArrived()) {
        return false;
    }
    if (_waitingAt != building.name) {
        _waitingAt = building.name;
        _waitingSince = _gameTime;
    } else if (_gameTime - _waitingSince > kPopupPatience) {
        _shut.push_back({building.name, _gameTime + kCounterShutFor});
        _waitingAt.clear();
    }
    return false;
}

bool AutoplayBot::IsShut(const std::string& building) const {
    return std::any_of(_shut.begin(), _shut.end(), [&](const Shut& s) { return s.building == building; });
}

// The next wave early, when the last one hardly scratched the gate and the base has all it
// can get for now.
bool AutoplayBot::CallNextWave(const BotSight& sight) {
    const SeenBuilding* gate = sight.FindBuilding(sight.mainGate);
    const bool ready = _gateLeftAfterWave >= kStrongGate && IsStanding(gate) &&
                       Share(gate->hp, gate->maxHp) >= kStrongGate &&
                       Share(sight.heroHp, _heroFullHp) >= 0.95f;
    return ready && Press(sight, "NextWaveButton");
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

bool AutoplayBot::Press(const BotSight& sight, std::string_view name) {
    Button* button = sight.FindButton(name);
    if (!button) {
        return false;
    }
    button->Click();
    return true;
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
