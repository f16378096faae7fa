/*
 * Turns the start and end of play into analytics progression events and times the play between
 * them. GameStart zeroes and opens the count, OnFrame adds ticks while it is open, and GameEnd
 * sends the total, converted to seconds only then, before closing it.
 */
#include "game/services/StatModule.h"

#include <cmath>
#include <cstdio>

#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AnalyticsSdk.h"

namespace th {

StatModule* StatModule::_instance = nullptr;

std::string LevelText(int level) {
    return "Level_" + std::to_string(level);
}

std::string PlayTimeText(double seconds) {
    // Under the default rounding mode nearbyint rounds halves to even. Printed from a double so
    // that no play time, however long, overflows an integer.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", std::nearbyint(seconds));
    return std::string("PlayTime_") + digits;
}

void StatModule::OnCreate() {
    // A second module returns before Initialize, so analytics is not initialised again and
    // `_instance` keeps pointing at the first.
    if (_instance && _instance != this) {
        Destroy(Object());
        return;
    }
    Initialize();
}

void StatModule::Initialize() {
    _instance = this;
    Analytics().Initialize();
    _isGameStart = false;
    _playTimer = 0;
    Object().SurviveReloads();
}

void StatModule::OnFrame() {
    if (_isGameStart) {
        _playTimer += Time().DeltaTicks();
    }
}

void StatModule::OnRemove() {
    // The removal of a copy must not clear the pointer to the live module.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void StatModule::GameStart(int level) {
    LevelStartEvent(level);
    _isGameStart = true;
    _playTimer = 0;
}

void StatModule::GameEnd(bool isWin, int level) {
    LevelFinishEvent(level, isWin);
    // The timer stops but keeps its value: another finish before the next start reports the same
    // time.
    _isGameStart = false;
}

void StatModule::LevelStartEvent(int level) {
    Analytics().ProgressionEvent(ProgressionStatus::Start, LevelText(level));
}

void StatModule::LevelFinishEvent(int level, bool isWin) {
    Analytics().ProgressionEvent(isWin ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                 LevelText(level), PlayTimeText(FrameClock::Seconds(_playTimer)));
}

}  // namespace th
