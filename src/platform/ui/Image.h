#pragma once

#include "platform/ui/Widget.h"

namespace th {

// A filled, optionally rounded rectangle of one colour (the full-screen fade is one).
class Image final : public Widget {
public:
    Color ImageColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Rounding() const { return _rounding; }
    void Describe(Fields& f) override;

private:
    Color _color{1, 1, 1, 1};
    float _rounding = 0;
};

}  // namespace th
