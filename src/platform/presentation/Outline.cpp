/*
 * Exposes the outline's settings to the scene's field description.
 */
#include "platform/presentation/Outline.h"

#include "platform/core/Fields.h"

namespace th {

void Outline::Describe(Fields& f) {
    f("enabled", _enabled);
    f("color", _color);
    f("width", _width);
}

}  // namespace th
