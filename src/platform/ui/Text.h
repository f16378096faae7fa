/*
 * Holds a string with its font size, colour and alignment; code can change the string and colour,
 * while size and alignment are reached only through Describe.
 */
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace th {

class Text final : public Widget {
public:
    const std::string& Value() const { return _text; }
    // Taken by value and moved in, so a caller's temporary string is not copied.
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }  // reference pixels
    Color TextColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Horizontal alignment: 0 left, 0.5 centre, 1 right.
    float Alignment() const { return _alignment; }
    void Describe(Fields& f) override;

private:
    std::string _text;
    float _fontSize = 48;
    Color _color{1, 1, 1, 1};
    float _alignment = 0.5f;
};

}  // namespace th
