#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace th {

struct Rgb {
    int r, g, b;
    int Chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    int Luminance() const { return (3 * r + 6 * g + b) / 10; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::string Shown(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << Shown(c);
}

// Every channel within `tolerance` of the other colour's.
inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A frame read back from the window, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at a point, clamped to the picture.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const std::uint8_t* at = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {at[0], at[1], at[2]};
    }
    Rgb At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    int Count(Rgb colour) const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += At(x, y) == colour;
            }
        }
        return count;
    }
};

// A point just inside the left edge of a widget, half way down: clear of labels and corners.
inline Vec2 LeftEdgeOf(const Widget& widget, float inset = 10) {
    const Rect r = widget.ScreenRect();
    return {r.min.x + inset, (r.min.y + r.max.y) * 0.5f};
}

// A panel is drawn inside the screen when its own colour shows where nothing is drawn on it.
inline testing::AssertionResult ShowsPanel(const Picture& picture, const SceneObject& panel) {
    const Image& image = *panel.GetComponent<Image>();
    const Rect r = image.ScreenRect();
    if (r.min.x < 0 || r.min.y < 0 || r.max.x > picture.width || r.max.y > picture.height) {
        return testing::AssertionFailure() << panel.Name() << " reaches off the screen";
    }
    const Color c = image.ImageColor();
    const Rgb want{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    const Rgb got = picture.At(LeftEdgeOf(image));
    const int off = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (off > 20) {
        return testing::AssertionFailure()
               << panel.Name() << " shows " << Shown(got) << ", its colour is " << Shown(want);
    }
    return testing::AssertionSuccess();
}

}  // namespace th
