/*
 * Holds a bar's range, value and colours, and leaves turning them into a filled share to
 * Fraction().
 */
#pragma once

#include "platform/ui/Widget.h"

namespace th {

// A bar filled from the left by (value - min) / (max - min).
class Slider final : public Widget {
public:
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    float Value() const { return _value; }
    void SetMinValue(float v) { _min = v; }
    void SetMaxValue(float v) { _max = v; }
    // Stored as given, even outside the range; Fraction() clamps on reading, so 250 in 0..200
    // shows a full bar.
    void SetValue(float v) { _value = v; }
    float Fraction() const;
    Color FillColor() const { return _fillColor; }
    Color BackgroundColor() const { return _backgroundColor; }
    void Describe(Fields& f) override;

private:
    float _min = 0;
    float _max = 1;
    float _value = 0;
    Color _fillColor{0.3f, 0.85f, 0.3f, 1};
    Color _backgroundColor{0.1f, 0.1f, 0.1f, 0.6f};
};

}  // namespace th
