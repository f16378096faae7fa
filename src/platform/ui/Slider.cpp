#include "platform/ui/Slider.h"

#include "platform/core/Fields.h"

namespace th {

// An empty range (max at or below min) shows an empty bar rather than dividing by zero.
float Slider::Fraction() const {
    const float range = _max - _min;
    return range > 0 ? Clamp01((_value - _min) / range) : 0.0f;
}

void Slider::Describe(Fields& f) {
    Widget::Describe(f);
    f("min", _min);
    f("max", _max);
    f("value", _value);
    f("fillColor", _fillColor);
    f("backgroundColor", _backgroundColor);
}

}  // namespace th
