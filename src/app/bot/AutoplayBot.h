#pragma once

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/bot/BotLedger.h"
#include "app/bot/BotSight.h"
#include "app/bot/BotWalker.h"

namespace th {

class Button;
class Engine;

// A player for the shipped level. It looks at the game the way a player does (see BotSight)
// and answers with input only: the steering keys and presses of the buttons on show. It chops
// the nearest standing tree and picks up what falls, carries wood into the plots and ruins of
// the base, upgrades the barrack and the fort in their popups when it can pay, buys wood in
// the shop when it is short, calls the next wave early when the last one hardly scratched the
// gate, fights at the gate beside the soldiers (or among them once the gate is down) and falls
// back to heal, and after a death pays gold, then watches an ad, then restarts. It keeps its
// score in a ledger and writes it as a summary line at the end of a run.
class AutoplayBot {
public:
    // Feeds this frame's input; call before stepping the frame.
    void Play(Engine& engine);
    void WriteSummary(Engine& engine, std::ostream& out) const;

private:
    struct Avoided {
        Vec3 position;
        double until;  // game time
    };
    struct Shut {
        ObjectId building;
        double until;  // game time
    };
    // The buttons and popups the bot answers, by the names the level's interface gives them.
    enum class Control {
        Play,
        Continue,
        Revive,
        AdRevive,
        Restart,
        Rally,
        FightOn,
        Upgrade,
        BuyWood,
        NextWave,
        Count
    };
    enum class Screen { Start, Win, YouDie, ArmyDie, Count };
    struct ButtonSeen {
        ObjectId object;
        Button* button;
    };

    void Think(Engine& engine);
    // Finds the play-through's buttons and popups by their names, once: looks then compare ids.
    void FindControls(Engine& engine);
    bool IsOpen(Screen screen) const;
    bool AnswerPopups(const BotSight& sight, double now);
    void Fight(const BotSight& sight);
    void KeepPeace(const BotSight& sight);
    bool Build(const BotSight& sight);
    bool Upgrade(const BotSight& sight);
    bool Trade(const BotSight& sight, int woodWanted);
    bool AtCounter(const SeenBuilding& building, const BotSight& sight);
    bool IsShut(ObjectId building) const;
    void Gather(const BotSight& sight);
    bool CallNextWave(const BotSight& sight);
    bool Press(Control control);
    bool IsAvoided(Vec3 position) const;
    Vec3 StandBy(const SeenBuilding& building) const;
    Vec3 GateSpot(const BotSight& sight) const;
    void NewPlayThrough(Engine& engine, const BotSight& sight);

    BotSight _sight;  // the latest look; its lists keep their room
    std::array<std::vector<ButtonSeen>, static_cast<std::size_t>(Control::Count)> _buttons;
    std::array<ObjectId, static_cast<std::size_t>(Screen::Count)> _screens;
    Engine* _engine = nullptr;  // of the latest look
    BotLedger _ledger;
    BotWalker _walker;
    ObjectId _hero;
    Vec3 _home;             // where the hero stood when the play-through began
    double _gameTime = 0;   // of the latest look
    double _nextThink = 0;  // run time
    double _adUntil = 0;    // run time until which a rewarded ad may still be playing
    bool _adTried = false;  // an ad resurrection was tried since the hero last fell
    bool _restartPressed = false;
    float _heroFullHp = 0;  // the most the hero has been seen with
    bool _wasFight = false;
    float _lastGateShare = 0;      // of the main gate's hit points, at the latest look in a fight
    float _gateLeftAfterWave = 0;  // the same when the last wave ended
    ObjectId _waitingAt;           // the building whose popup the hero stands waiting for
    double _waitingSince = 0;
    std::vector<Shut> _shut;        // buildings whose popup did not open
    std::vector<Avoided> _avoided;  // goals the hero could not reach
};

}  // namespace th
