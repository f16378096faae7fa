#include "app/desktop/ButtonPresser.h"

#include "app/desktop/InterfaceLayout.h"
#include "platform/core/SceneObject.h"

namespace th {

std::vector<ButtonHit> ButtonHitsOf(const std::vector<UiElement>& elements) {
    std::vector<ButtonHit> hits;
    for (const UiElement& element : elements) {
        ScreenTransform fromScreen;
        // A button scaled to nothing is nowhere to be pressed.
        if (element.kind == UiElementKind::Button && element.transform.Invert(fromScreen)) {
            hits.push_back({element.rect, fromScreen, static_cast<Button*>(element.widget)});
        }
    }
    return hits;
}

bool IsPressable(const Button* button) {
    return button && button->IsInteractable() && button->IsShown();
}

Button* ButtonPresser::ButtonAt(Vec2 point) const {
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        if (hit->button && hit->Contains(point)) {
            return hit->button.Get();
        }
    }
    return nullptr;
}

void ButtonPresser::Press(Vec2 point) {
    Button* button = ButtonAt(point);
    _pressed = IsPressable(button) ? button : nullptr;
}

void ButtonPresser::Release(Vec2 point) {
    Button* pressed = _pressed.Get();
    _pressed = nullptr;
    if (pressed && ButtonAt(point) == pressed) {
        pressed->Click();
    }
}

}  // namespace th
