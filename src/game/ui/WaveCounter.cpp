/*
 * Copies the wave state from the game controller to the overlay every frame. OnFrame checks that
 * the controller exists and then runs SetIcon, RefreshTimerValue and RefreshWaveNumber, which use
 * it without a test and so must not be called without that check. The two labels are rewritten
 * only when their figure changes, while the icons and the bar are set each frame.
 */
#include "game/ui/WaveCounter.h"

#include <cmath>
#include <cstdio>

#include "game/flow/GameController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

std::string WaveCounter::FormatCountdown(float seconds) {
    // 125.5 s rounds to 126 and reads 02:06. There is no hours part, so 3600 s reads 60:00.
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void WaveCounter::OnCreate() {
    World().Index().Add(*this);
}

void WaveCounter::OnRemove() {
    World().Index().Remove(*this);
}

void WaveCounter::OnFirstFrame() {
    const GameController* controller = GameController::instance;
    if (_slider && controller) {
        // Gives the bar its range before the first value arrives; the lower end is set only here.
        _slider->SetMinValue(0);
        _slider->SetMaxValue(controller->GetNextWaveMaxTimer());
    }
}

void WaveCounter::OnFrame() {
    if (!GameController::instance) {
        return;
    }
    SetIcon();
    RefreshTimerValue();
    RefreshWaveNumber();
}

void WaveCounter::SetIcon() {
    const bool fight = GameController::instance->IsFight();
    if (_fightIcon) {
        _fightIcon->SetActive(fight);
    }
    if (_waitIcon) {
        _waitIcon->SetActive(!fight);
    }
}

void WaveCounter::RefreshTimerValue() {
    const GameController& controller = *GameController::instance;
    _waveTimer = controller.GetNextWaveTimer();
    const long shownSeconds = std::lround(_waveTimer);
    // Rounded as in FormatCountdown, so the text is rebuilt just when it would differ: 12.4 and
    // 11.6 both count as 12. The empty optional differs from any number, so the first pass always
    // writes.
    if (_timerText && shownSeconds != _shownSeconds) {
        _timerText->SetText(FormatCountdown(_waveTimer));
        _shownSeconds = shownSeconds;
    }
    if (_slider) {
        // The maximum can change from wave to wave, so it is refreshed, and before the value,
        // which belongs to the new range.
        _slider->SetMaxValue(controller.GetNextWaveMaxTimer());
        _slider->SetValue(_waveTimer);
    }
}

void WaveCounter::RefreshWaveNumber() {
    const int wave = GameController::instance->GetWaveNumber();
    if (_waveNumberText && wave != _shownWave) {
        _waveNumberText->SetText(std::to_string(wave));
        _shownWave = wave;
    }
}

void WaveCounter::Describe(Fields& f) {
    f("_waitIcon", _waitIcon);
    f("_fightIcon", _fightIcon);
    f("_slider", _slider);
    f("_timerText", _timerText);
    f("_waveNumberText", _waveNumberText);
}

}  // namespace th
