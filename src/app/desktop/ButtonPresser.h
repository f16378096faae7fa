#pragma once

#include <vector>

#include "app/desktop/ScreenTransform.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace th {

struct UiElement;

// Where a button or a panel (an image that blocks the pointer) was drawn: its upright rectangle
// in engine screen pixels and the way back from the screen into it, undoing the scale and
// rotation it was drawn with.
struct ButtonHit {
    Rect rect;
    ScreenTransform fromScreen;
    Ref<Button> button;  // empty for a panel
    Ref<Image> panel;

    bool Contains(Vec2 screenPoint) const { return rect.Contains(fromScreen.Apply(screenPoint)); }
};

std::vector<ButtonHit> ButtonHitsOf(const std::vector<UiElement>& elements);

// A button the player can press now: alive, shown and interactable.
bool IsPressable(const Button* button);

// Turns pointer presses and releases into button clicks against the buttons as last drawn.
// A click needs the press and the release on the same button, and the button still pressable
// at the release, so dragging off a button cancels it as players expect.
class ButtonPresser {
public:
    void SetHits(std::vector<ButtonHit> hits) { _hits = std::move(hits); }
    // The topmost button at the point, pressable or not: a dimmed button still covers what is
    // drawn under it, and so does a panel.
    Button* ButtonAt(Vec2 point) const;
    bool IsPressableAt(Vec2 point) const { return IsPressable(ButtonAt(point)); }
    // A press here is the interface's: on a button that can be pressed, or anywhere on a panel
    // (a dimmed button on it included). Elsewhere, a dimmed button lets it through to the game.
    bool TakesPointerAt(Vec2 point) const;

    // The buttons a player can press now, each with the upright box it covers on the screen
    // as last drawn: pressable, and on top at the middle of that box, where a tap reaches it.
    struct PressableBox {
        Button* button;
        Rect box;
    };
    std::vector<PressableBox> PressableBoxes() const;

    void Press(Vec2 point);
    void Release(Vec2 point);
    void Cancel() { _pressed = nullptr; }
    // The button held down right now, for the pressed look.
    const Button* Pressed() const { return _pressed.Get(); }

private:
    std::vector<ButtonHit> _hits;
    Ref<Button> _pressed;
};

}  // namespace th
