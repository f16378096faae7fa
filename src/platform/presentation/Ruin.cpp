/*
 * Keeps the fall as a progress that grows evenly with game time while ruined and is squared when
 * read, so half the time gives a collapse of 0.25. Raising the object resets the progress.
 */
#include "platform/presentation/Ruin.h"

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"

namespace th {

void Ruin::SetRuined(bool ruined) {
    if (!ruined) {
        _progress = 0;
    } else if (!_ruined && !(_collapseTime > 0)) {
        // With no time to fall in, a new fall is complete here, before any frame step.
        _progress = 1;
    }
    _ruined = ruined;
}

float Ruin::Collapse() const {
    // Slow at first, then down hard, as a building gives way.
    return _progress * _progress;
}

void Ruin::OnFrame() {
    if (_ruined && _progress < 1) {
        _progress = _collapseTime > 0 ? Clamp01(_progress + Time().Delta() / _collapseTime) : 1;
    }
}

void Ruin::OnCreate() {
    _height = Clamp01(_height);
}

void Ruin::Describe(Fields& f) {
    f("height", _height);
    f("collapseTime", _collapseTime);
}

}  // namespace th
