#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace th {

// A filled, optionally rounded rectangle of one colour (the full-screen fade is one), or a
// sprite: a PNG file named relative to the game's assets folder ("sprites/gold.png"), stretched
// over the rectangle and tinted by the colour (white shows it as drawn; rounding does not apply).
// The window loads each file once, the first time a widget shows it; a file that cannot be read
// is said once on the log and the image is drawn as its plain rectangle.
class Image final : public Widget {
public:
    Color ImageColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Rounding() const { return _rounding; }
    const std::string& Sprite() const { return _sprite; }  // empty: a plain rectangle
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // A panel: a press on it is the interface's and never reaches the game's pointer, so a tap
    // on a popup's background does not walk the hero away under it.
    bool BlocksPointer() const { return _blocksPointer; }
    void Describe(Fields& f) override;

private:
    Color _color{1, 1, 1, 1};
    float _rounding = 0;
    std::string _sprite;
    bool _blocksPointer = false;
};

}  // namespace th
