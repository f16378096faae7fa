/*
 * Decides whether a button can be pressed and runs its listeners when it is. OnCreate turns the
 * operations described in the scene into ordinary listeners, so Click treats them like those added
 * from code. The click sound is looked up once there and played after the listeners have run.
 */
#include "platform/ui/Button.h"

#include <vector>

#include "platform/audio/SoundService.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace th {

bool Button::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    // The owner is tested first, so the condition is not called once its owner is gone.
    return !_condition.holds || (_condition.owner && _condition.holds());
}

void Button::Click() {
    if (!IsInteractable() || !IsShown()) {
        return;
    }
    // A raw pointer that no longer resolves marks a removed owner; listeners added without one
    // have a null pointer and stay.
    std::erase_if(_listeners,
                  [](const Listener& listener) { return listener.owner.Raw() && !listener.owner; });
    // Listeners added by a listener wait for the next click; each is copied before the call
    // because adding one may move the others.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::function<void()> call = _listeners[i].call;
        call();
    }
    Sound().PlayInterface(_clickSoundId);
}

void Button::OnCreate() {
    if (!_clickSound.empty()) {
        _clickSoundId = Sound().Find(_clickSound);
    }
    for (const OperationCall& entry : _onClick) {
        if (Component* target = entry.target.Get()) {
            if (std::function<void()> operation = FindOperation(*target, entry.call)) {
                AddClickListener(*target, std::move(operation));
            }
        }
    }
}

void Button::Describe(Fields& f) {
    Widget::Describe(f);
    f("interactable", _interactable);
    f("label", _label);
    f("color", _color);
    f("labelColor", _labelColor);
    f("fontSize", _fontSize);
    f("onClick", _onClick);
    f("clickSound", _clickSound);
}

}  // namespace th
