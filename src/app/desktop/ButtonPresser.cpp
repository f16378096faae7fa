/*
 * Finds which button or panel lies under the pointer and turns a press and release into a click.
 * ButtonHitsOf records the drawn elements in their drawing order, and ButtonPresser searches that
 * list, so it must be refreshed through SetHits when the interface is drawn anew.
 */
#include "app/desktop/ButtonPresser.h"

#include <algorithm>

#include "app/desktop/InterfaceLayout.h"
#include "platform/core/SceneObject.h"

namespace th {

std::vector<ButtonHit> ButtonHitsOf(const std::vector<UiElement>& elements) {
    std::vector<ButtonHit> hits;
    for (const UiElement& element : elements) {
        ScreenTransform fromScreen;
        // A button scaled to nothing is nowhere to be pressed.
        if (!element.transform.Invert(fromScreen)) {
            continue;
        }
        if (element.kind == UiElementKind::Button) {
            // The casts here trust the element's kind to name the widget's real type.
            hits.push_back({element.rect, fromScreen, static_cast<Button*>(element.widget), nullptr});
        } else if (element.kind == UiElementKind::Image &&
                   static_cast<Image*>(element.widget)->BlocksPointer()) {
            hits.push_back({element.rect, fromScreen, nullptr, static_cast<Image*>(element.widget)});
        }
    }
    return hits;
}

bool IsPressable(const Button* button) {
    return button && button->IsInteractable() && button->IsShown();
}

Button* ButtonPresser::ButtonAt(Vec2 point) const {
    // Walks backwards because later elements are drawn over earlier ones. A shown panel ends the
    // search with a null button, hiding buttons beneath it.
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        if ((hit->button || (hit->panel && hit->panel->IsShown())) && hit->Contains(point)) {
            return hit->button.Get();
        }
    }
    return nullptr;
}

bool ButtonPresser::TakesPointerAt(Vec2 point) const {
    const bool onPanel = std::any_of(_hits.begin(), _hits.end(), [point](const ButtonHit& hit) {
        return hit.panel && hit.panel->IsShown() && hit.Contains(point);
    });
    return onPanel || IsPressableAt(point);
}

void ButtonPresser::Press(Vec2 point) {
    Button* button = ButtonAt(point);
    _pressed = IsPressable(button) ? button : nullptr;
}

void ButtonPresser::Release(Vec2 point) {
    Button* pressed = _pressed.Get();
    // Cleared before Click, so code run by the click finds no button held.
    _pressed = nullptr;
    if (pressed && ButtonAt(point) == pressed) {
        pressed->Click();
    }
}

}  // namespace th
