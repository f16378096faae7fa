/*
 * Exposes the trail's width, lifetime and colour as described fields.
 */
#include "platform/presentation/Trail.h"

#include "platform/core/Fields.h"

namespace th {

void Trail::Describe(Fields& f) {
    f("startWidth", _startWidth);
    f("lifetime", _lifetime);
    f("color", _color);
}

}  // namespace th
