#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Image;

// The screen fade: a full-screen image whose alpha goes to 1 (FaidOn) or 0 (FaidOff) over a
// duration of unscaled time, so it runs on while the game is paused. A fade starts from the
// alpha the image has at the call and always takes the full duration; the first change comes
// in the frame of the call. Only the fade started last runs.
class Faid final : public Component {
public:
    void FaidOn() { FaidOn(kDefaultDuration); }
    void FaidOn(float duration);
    void FaidOff() { FaidOff(kDefaultDuration); }
    void FaidOff(float duration);

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    static constexpr float kDefaultDuration = 1.0f;

    void FadeTo(float target, float duration);
    Sequence ChangeAlpha(float target, float duration);
    float CurrentAlpha() const;
    void SetAlpha(float value);

    bool isOn = false;
    Ref<Image> image;
    SequenceHandle _changeAlphaCoroutine;
    Color _color;
};

}  // namespace th
