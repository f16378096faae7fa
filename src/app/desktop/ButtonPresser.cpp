/*
 * Keeps the areas of the buttons and pointer-blocking images in the order they were given, and
 * answers what lies under a point. Each area carries the inverse of its drawing transform, so a
 * point is taken into the element's own upright rectangle instead of testing a rotated shape.
 * Press and Release both go through ButtonAt, which searches from the last element back.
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
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        // A panel's entry has no button, so meeting a shown panel first returns null and hides the
        // buttons beneath it.
        if ((hit->button || (hit->panel && hit->panel->IsShown())) && hit->Contains(point)) {
            return hit->button.Get();
        }
    }
    return nullptr;
}

bool ButtonPresser::TakesPointerAt(Vec2 point) const {
    // Every panel is tried, not just the topmost hit, so a dimmed button lying on a panel does not
    // open a hole in it.
    const bool onPanel = std::any_of(_hits.begin(), _hits.end(), [point](const ButtonHit& hit) {
        return hit.panel && hit.panel->IsShown() && hit.Contains(point);
    });
    return onPanel || IsPressableAt(point);
}

std::vector<ButtonPresser::PressableBox> ButtonPresser::PressableBoxes() const {
    std::vector<PressableBox> boxes;
    for (const ButtonHit& hit : _hits) {
        ScreenTransform toScreen;
        if (!IsPressable(hit.button.Get()) || !hit.fromScreen.Invert(toScreen)) {
            continue;
        }
        const Rect& r = hit.rect;
        // The box starts as one corner and grows over the other three; a 100 x 40 button turned by
        // 90 degrees gets a box 40 wide and 100 high.
        Rect box{toScreen.Apply(r.min), toScreen.Apply(r.min)};
        for (Vec2 corner : {Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
            const Vec2 p = toScreen.Apply(corner);
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
        }
        const Vec2 middle{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
        if (ButtonAt(middle) == hit.button.Get()) {
            boxes.push_back({hit.button.Get(), box});
        }
    }
    return boxes;
}

void ButtonPresser::Press(Vec2 point) {
    Button* button = ButtonAt(point);
    _pressed = IsPressable(button) ? button : nullptr;
}

void ButtonPresser::Release(Vec2 point) {
    Button* pressed = _pressed.Get();
    // Cleared before the click, so code run by Click no longer sees the button as held.
    _pressed = nullptr;
    if (pressed && ButtonAt(point) == pressed) {
        pressed->Click();
    }
}

}  // namespace th
