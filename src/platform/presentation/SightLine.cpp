/*
 * Hands the three settings to the scene's fields and clamps the opacity on creation; height and
 * fade time stay as given.
 */
#include "platform/presentation/SightLine.h"

#include "platform/core/Fields.h"

namespace th {

void SightLine::OnCreate() {
    _alpha = Clamp01(_alpha);
}

void SightLine::Describe(Fields& f) {
    f("height", _height);
    f("alpha", _alpha);
    f("fadeTime", _fadeTime);
}

}  // namespace th
