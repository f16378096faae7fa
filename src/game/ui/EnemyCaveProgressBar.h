#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Slider;

// The approach bar: it fills as the next wave comes nearer and stands full during a fight.
class EnemyCaveProgressBar final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void RefreshTimerValue();

    Ref<Slider> _slider;
    float _waveTimer = 0;
    float _waveMaxTimer = 0;
};

}  // namespace th
