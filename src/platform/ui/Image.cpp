/*
 * Passes the colour, rounding, sprite and pointer-blocking fields to Fields after the base
 * widget's own.
 */
#include "platform/ui/Image.h"

#include "platform/core/Fields.h"

namespace th {

void Image::Describe(Fields& f) {
    Widget::Describe(f);
    f("color", _color);
    f("rounding", _rounding);
    f("sprite", _sprite);
    f("blocksPointer", _blocksPointer);
}

}  // namespace th
