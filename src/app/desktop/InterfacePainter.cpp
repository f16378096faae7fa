/*
 * Turns laid-out widgets into shapes on one ImGui draw list, in the order given, so later widgets
 * cover earlier ones. For each element Paint notes the vertex count, lets PaintOne draw the widget
 * upright, then reworks just the vertices added since: first the transform and fade, then the
 * bounds it reports. This relies on ImGui appending vertices to the end of the buffer, so nothing
 * else may write to the list in between. Shapes are drawn in drawable pixels, while transforms and
 * reported bounds are in engine screen pixels, hence the conversions by `pixels`.
 */
#include "app/desktop/InterfacePainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string_view>

#include "app/desktop/InterfaceLayout.h"
#include "app/desktop/SpriteLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

ImU32 ToImColor(Color c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, Clamp01(c.a * alpha)));
}

Color Shaded(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Greyed and faded, so a button that cannot be pressed reads as such at a glance.
Color Dimmed(Color c) {
    // The weights add up to 1, so a grey keeps its level here. Pure red gives grey 0.3, and the
    // blend below turns it into about (0.44, 0.16, 0.16).
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const auto toward = [grey](float channel) { return (channel * 0.35f + grey * 0.65f) * 0.8f; };
    return {toward(c.r), toward(c.g), toward(c.b), c.a * 0.7f};
}

struct Box {
    ImVec2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};

// The widest word of `text` at `size`.
float WidestWord(const ImFont& font, std::string_view text, float size) {
    float widest = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of(" \n", begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Two separators in a row enclose an empty word, which is skipped. Text of nothing but
        // separators therefore measures 0 and never causes shrinking.
        if (end > begin) {
            widest = std::max(widest,
                              font.CalcTextSizeA(size, FLT_MAX, 0, text.data() + begin, text.data() + end).x);
        }
        begin = end + 1;
    }
    return widest;
}

// Lines of `text` broken between words to fit `width`, each drawn at the alignment, the block
// centred vertically in the box; the number of lines.
int DrawTextBlock(ImDrawList& list, const ImFont& font, std::string_view text, float size, Box box,
                  float alignment, ImU32 colour, ImU32 shadow) {
    if (text.empty() || size <= 0) {
        return 0;
    }
    // A collapsed or inverted box would otherwise give a zero or negative width, and the shrinking
    // below would carry that into the text size.
    const float width = std::max(box.Width(), 1.0f);
    // Text width grows in proportion to size, so one multiplication is enough: a word 100 wide at
    // size 20 in a box 80 wide brings the whole text to size 16.
    if (const float widest = WidestWord(font, text, size); widest > width) {
        size *= width / widest;
    }
    // ImGui's wrapping call takes a scale relative to the font's own size, unlike the measuring
    // and drawing calls, which take the size itself. It must be computed after the shrinking, or
    // lines would break for the old size.
    const float scale = size / font.FontSize;
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        const char* lineEnd = font.CalcWordWrapPositionA(scale, at, end, width);
        if (lineEnd == at) {
            lineEnd = at + 1;  // rounding left a word a hair too wide: it still takes a line
        }
        lines.push_back({at, lineEnd});
        at = lineEnd;
        // Dropping the blanks at a break makes the next line start with its word, which matters
        // because each line is measured and aligned by itself.
        while (at < end && (*at == ' ' || *at == '\n')) {
            ++at;
        }
    }
    const float lineHeight = size;
    // Three lines of 20 in a box 100 high start 20 below its top. A block taller than the box
    // gives a negative offset and spills equally above and below.
    float y = box.min.y + (box.Height() - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    const float shadowDrop = std::max(1.0f, size * 0.06f);
    for (const Line& line : lines) {
        const float lineWidth = font.CalcTextSizeA(size, width, 0, line.begin, line.end).x;
        const float x = box.min.x + (box.Width() - lineWidth) * Clamp01(alignment);
        list.AddText(&font, size, ImVec2(x, y + shadowDrop), shadow, line.begin, line.end);
        list.AddText(&font, size, ImVec2(x, y), colour, line.begin, line.end);
        y += lineHeight;
    }
    return static_cast<int>(lines.size());
}

// A texture of 0 means no sprite can be drawn, and the image falls back to a plain rectangle of
// its colour. Rounding applies to that fallback only; a sprite is stretched over the full box and
// tinted.
void PaintImage(const InterfacePainter& p, const Image& image, Box box, float referencePixel) {
    if (const unsigned int texture = p.sprites.TextureFor(image, p.log)) {
        // The backend takes the GL texture name as ImGui's texture id.
        p.list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), box.min, box.max,
                        ImVec2(0, 0), ImVec2(1, 1), ToImColor(image.ImageColor()));
        return;
    }
    p.list.AddRectFilled(box.min, box.max, ToImColor(image.ImageColor()), image.Rounding() * referencePixel);
}

void PaintSlider(const InterfacePainter& p, const Slider& slider, Box box) {
    const float rounding = box.Height() * 0.5f;
    p.list.AddRectFilled(box.min, box.max, ToImColor(slider.BackgroundColor()), rounding);
    const float fill = box.Width() * Clamp01(slider.Fraction());
    if (fill <= 0) {
        return;
    }
    const ImVec2 fillMax(box.min.x + fill, box.max.y);
    // The corner radius may not exceed half the fill's width: on a bar 20 high the radius is 10,
    // but a fill of 6 gets 3.
    p.list.AddRectFilled(box.min, fillMax, ToImColor(slider.FillColor()), std::min(rounding, fill * 0.5f));
    // A lighter upper band gives the bar some body.
    const float inset = std::min(rounding * 0.5f, fill * 0.5f);
    // On that same bar the band is inset by 5 at each end, so at a fill of 10 or less its ends
    // meet and it has no width.
    p.list.AddRectFilled(ImVec2(box.min.x + inset, box.min.y + box.Height() * 0.15f),
                         ImVec2(fillMax.x - inset, box.min.y + box.Height() * 0.45f),
                         IM_COL32(255, 255, 255, 50), inset);
}

int PaintButton(const InterfacePainter& p, const Button& button, Box box, float referencePixel) {
    const bool pressable = button.IsInteractable();
    const Color face = pressable ? button.ButtonColor() : Dimmed(button.ButtonColor());
    const float depth = box.Height() * 0.08f;
    const float rounding = std::min(box.Height(), box.Width()) * 0.3f;
    const float sink = &button == p.pressed ? depth : 0;
    // With a box 100 high, `depth` is 8: the base spans 8 to 100 and the body 0 to 92. Pressing
    // moves the body to 8 to 100, exactly over the base, so the button never leaves its box.
    const Box body{{box.min.x, box.min.y + sink}, {box.max.x, box.max.y - depth + sink}};
    p.list.AddRectFilled(ImVec2(box.min.x, box.min.y + depth), box.max, ToImColor(Shaded(face, 0.6f)),
                         rounding);
    p.list.AddRectFilled(body.min, body.max, ToImColor(face), rounding);

    float size = button.FontSize() * referencePixel;
    // The label is measured unwrapped so that it shrinks before DrawTextBlock would break it: 120
    // wide on a body of 100 is scaled by 0.75 to fit 90.
    const float labelWidth = p.font.CalcTextSizeA(size, FLT_MAX, 0, button.Label().c_str()).x;
    if (labelWidth > body.Width() * 0.9f) {
        size *= body.Width() * 0.9f / labelWidth;  // a long label shrinks to fit rather than spill
    }
    const float labelAlpha = pressable ? 1.0f : 0.6f;
    return DrawTextBlock(p.list, p.font, button.Label(), size, body, 0.5f,
                         ToImColor(button.LabelColor(), labelAlpha), ToImColor({0, 0, 0, 0.3f}, labelAlpha));
}

// The shadow's alpha follows the text colour's, so text made translucent through its colour
// doesn't leave a dark shadow behind.
int PaintText(const InterfacePainter& p, const Text& text, Box box, float referencePixel) {
    const Color colour = text.TextColor();
    return DrawTextBlock(p.list, p.font, text.Value(), text.FontSize() * referencePixel, box,
                         text.Alignment(), ToImColor(colour), ToImColor({0, 0, 0, 0.45f * colour.a}));
}

// The joystick's own positions are used instead of its laid-out rectangle. When it isn't held it
// adds no vertices, which also keeps it out of the drawn list.
void PaintJoystick(const InterfacePainter& p, const Joystick& joystick) {
    if (!joystick.IsHeld()) {
        return;
    }
    const float radius = joystick.RadiusPixels() * p.pixels;
    const auto toDrawable = [&p](Vec2 v) { return ImVec2(v.x * p.pixels, v.y * p.pixels); };
    const ImVec2 base = toDrawable(joystick.BaseScreenPosition());
    const ImVec2 handle = toDrawable(joystick.HandleScreenPosition());
    p.list.AddCircleFilled(base, radius, IM_COL32(0, 0, 0, 60));
    p.list.AddCircle(base, radius, IM_COL32(255, 255, 255, 140), 0, std::max(2.0f, radius * 0.05f));
    p.list.AddCircleFilled(ImVec2(handle.x, handle.y + radius * 0.06f), radius * 0.42f,
                           IM_COL32(0, 0, 0, 70));
    p.list.AddCircleFilled(handle, radius * 0.42f, IM_COL32(255, 255, 255, 210));
}

// Carries the vertices a widget just added through its transform (in drawable pixels) and fades
// them by its alpha.
void TransformAndFade(ImDrawList& list, int firstVertex, const UiElement& element, float pixels) {
    const ScreenTransform& m = element.transform;
    // The joystick skips the transform but is still faded with its panel.
    const bool moves = element.kind != UiElementKind::Joystick && !m.IsIdentity();
    const bool fades = element.alpha < 1;
    if (!moves && !fades) {
        return;
    }
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& vertex = list.VtxBuffer[i];
        if (moves) {
            // With `pixels` at 2, a vertex at (200, 100) enters the transform as (100, 50), and
            // the result is doubled again.
            const Vec2 at = m.Apply({vertex.pos.x / pixels, vertex.pos.y / pixels});
            vertex.pos = ImVec2(at.x * pixels, at.y * pixels);
        }
        if (fades) {
            // Only the alpha byte changes; 200 at an element alpha of 0.5 becomes 100, with the
            // added 0.5 rounding to nearest. Layout drops elements at alpha 0 or below, so the
            // product stays within the byte.
            const auto alpha = static_cast<float>((vertex.col >> IM_COL32_A_SHIFT) & 0xff) * element.alpha;
            vertex.col =
                (vertex.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha + 0.5f) << IM_COL32_A_SHIFT);
        }
    }
}

// The bounds of the vertices from `firstVertex` on, in engine screen pixels.
Rect BoundsOf(const ImDrawList& list, int firstVertex, float pixels) {
    // Starts inside out so that the first vertex sets both corners. With no vertices it would stay
    // that way, so Paint calls this only after something was added.
    Rect bounds{{FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX}};
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        const ImVec2 at = list.VtxBuffer[i].pos;
        bounds.min = {std::min(bounds.min.x, at.x / pixels), std::min(bounds.min.y, at.y / pixels)};
        bounds.max = {std::max(bounds.max.x, at.x / pixels), std::max(bounds.max.y, at.y / pixels)};
    }
    return bounds;
}

}  // namespace

void InterfacePainter::Paint(const std::vector<UiElement>& elements, std::vector<DrawnWidget>& drawn) const {
    for (const UiElement& element : elements) {
        const int firstVertex = list.VtxBuffer.Size;
        const int lines = PaintOne(element);
        TransformAndFade(list, firstVertex, element, pixels);
        if (list.VtxBuffer.Size > firstVertex) {
            drawn.push_back({element.kind, element.widget, BoundsOf(list, firstVertex, pixels), lines});
        }
    }
}

int InterfacePainter::PaintOne(const UiElement& element) const {
    const Box box{{element.rect.min.x * pixels, element.rect.min.y * pixels},
                  {element.rect.max.x * pixels, element.rect.max.y * pixels}};
    const float referencePixel = element.scale * pixels;  // drawable pixels per reference pixel
    // The casts below are unchecked and rely on `kind` matching the widget's exact type, as KindOf
    // established during layout.
    const Widget& widget = *element.widget;
    switch (element.kind) {
        case UiElementKind::Image:
            PaintImage(*this, static_cast<const Image&>(widget), box, referencePixel);
            return 0;
        case UiElementKind::Slider:
            PaintSlider(*this, static_cast<const Slider&>(widget), box);
            return 0;
        case UiElementKind::Button:
            return PaintButton(*this, static_cast<const Button&>(widget), box, referencePixel);
        case UiElementKind::Text:
            return PaintText(*this, static_cast<const Text&>(widget), box, referencePixel);
        case UiElementKind::Joystick:
            PaintJoystick(*this, static_cast<const Joystick&>(widget));
            return 0;
    }
    return 0;
}

}  // namespace th
