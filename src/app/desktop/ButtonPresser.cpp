#include "app/desktop/ButtonPresser.h"

#include "app/desktop/InterfaceLayout.h"
#include "platform/core/SceneObject.h"

namespace th {

std::vector<ButtonHit> ButtonHitsOf(const std::vector<UiElement>& elements) {
    std::vector<ButtonHit> hits;
    for (const UiElement& element : elements) {
        if (element.kind == UiElementKind::Button) {
            hits.push_back({element.rect, static_cast<Button*>(element.widget)});
        }
    }
    return hits;
}

bool IsPressable(const Button* button) {
    return button && button->IsInteractable() && button->Object().IsActiveInHierarchy();
}

Button* ButtonPresser::ButtonAt(Vec2 point) const {
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        if (hit->button && hit->rect.Contains(point)) {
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
