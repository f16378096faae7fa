/*
 * Fades an image's alpha through a sequence that advances once a frame. FaidOn and FaidOff both go
 * through FadeTo, which replaces the running sequence, and _color holds the alpha when there is no
 * image.
 */
#include "game/ui/Faid.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/ui/Image.h"

namespace th {

void Faid::OnCreate() {
    SetAlpha(isOn ? 1.0f : 0.0f);
}

void Faid::FaidOn(float duration) {
    FadeTo(1, duration);
}

void Faid::FaidOff(float duration) {
    FadeTo(0, duration);
}

void Faid::FadeTo(float target, float duration) {
    // Two sequences left running together would both write the alpha in the same frame.
    if (_changeAlphaCoroutine) {
        StopSequence(_changeAlphaCoroutine);
    }
    _changeAlphaCoroutine = StartSequence(ChangeAlpha(target, duration));
}

Sequence Faid::ChangeAlpha(float target, float duration) {
    const float start = CurrentAlpha();
    float t = 0;
    // A duration of 0 skips the loop, and with it the division, so the target alpha is set at
    // once.
    while (!(t >= duration)) {
        t += Time().UnscaledDelta();
        const float u = std::min(t / duration, 1.0f);
        // Fading from 1 to 0 over 1 s, the alpha is 0.75 after 0.25 s.
        SetAlpha(start + (target - start) * u);
        co_await Wait::Frame();
    }
    SetAlpha(target);
}

float Faid::CurrentAlpha() const {
    return image ? image->ImageColor().a : _color.a;
}

void Faid::SetAlpha(float value) {
    Color color = image ? image->ImageColor() : _color;
    color.a = value;
    _color = color;
    if (image) {
        image->SetColor(color);
    }
}

void Faid::Describe(Fields& f) {
    f("isOn", isOn);
    f("image", image);
}

}  // namespace th
