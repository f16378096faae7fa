/*
 * Drives a slider from the game controller's countdown to the next wave. The first frame sets the
 * range, and OnFrame then reads both the time left and the maximum again, so a changed maximum is
 * followed.
 */
#include "game/ui/EnemyCaveProgressBar.h"

#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/ui/Slider.h"

namespace th {

void EnemyCaveProgressBar::OnFirstFrame() {
    if (!GameController::instance) {
        return;
    }
    _waveMaxTimer = GameController::instance->GetNextWaveMaxTimer();
    if (_slider) {
        _slider->SetMinValue(0);
        _slider->SetMaxValue(_waveMaxTimer);
    }
}

void EnemyCaveProgressBar::OnFrame() {
    if (GameController::instance) {
        RefreshTimerValue();
    }
}

void EnemyCaveProgressBar::RefreshTimerValue() {
    const GameController& controller = *GameController::instance;
    // Zero time left makes the value equal the maximum, which is the full bar of a fight.
    _waveTimer = controller.IsFight() ? 0 : controller.GetNextWaveTimer();
    _waveMaxTimer = controller.GetNextWaveMaxTimer();
    if (_slider) {
        _slider->SetMaxValue(_waveMaxTimer);
        // With a maximum of 30 and 12 left, the slider stands at 18.
        _slider->SetValue(_waveMaxTimer - _waveTimer);
    }
}

void EnemyCaveProgressBar::Describe(Fields& f) {
    f("_slider", _slider);
}

}  // namespace th
