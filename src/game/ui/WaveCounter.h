#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Slider;
class Text;

// The overlay's wave display: the wave number, the countdown to the next wave as minutes and
// seconds with a bar that empties as it runs, and an icon for waiting or fighting. During a
// fight the countdown reads 00:00 and the bar stands empty.
class WaveCounter final : public Component {
public:
    // The countdown label for `seconds`: the time rounded to whole seconds first (halves away
    // from zero), then split, so 59.5 s reads 01:00, never 00:60.
    static std::string FormatCountdown(float seconds);

    void Describe(Fields& f) override;
    // Listed so the state dump can read the labels as shown.
    void OnCreate() override;
    void OnRemove() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    const Ref<Text>& TimerText() const { return _timerText; }
    const Ref<Text>& WaveNumberText() const { return _waveNumberText; }

private:
    void SetIcon();
    void RefreshTimerValue();
    void RefreshWaveNumber();

    Ref<SceneObject> _waitIcon;
    Ref<SceneObject> _fightIcon;
    Ref<Slider> _slider;
    Ref<Text> _timerText;
    Ref<Text> _waveNumberText;
    float _waveTimer = 0;
    // What the labels read now; each is written again only when its figure changes.
    std::optional<long> _shownSeconds;
    std::optional<int> _shownWave;
};

}  // namespace th
