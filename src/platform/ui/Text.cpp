/*
 * Passes the text's own fields to Fields after the base widget's placement fields.
 */
#include "platform/ui/Text.h"

#include "platform/core/Fields.h"

namespace th {

void Text::Describe(Fields& f) {
    Widget::Describe(f);
    f("text", _text);
    f("fontSize", _fontSize);
    f("color", _color);
    f("alignment", _alignment);
}

}  // namespace th
