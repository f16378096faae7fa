#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SoundId.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace th {

class Button final : public Widget {
public:
    // Whether a press would count: the flag, and the condition when one is set.
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // For a button whose action can be paid for only now and then: it is interactable while
    // `condition` holds too, asked afresh each time, so it is right on every frame, the one its
    // panel opens in included, and at every press. The condition calls into `owner`: once the
    // owner's object is removed the button is not interactable.
    void SetInteractableWhile(const Component& owner, std::function<bool()> condition) {
        _condition = {&owner, std::move(condition)};
    }
    void AddClickListener(std::function<void()> listener) {
        _listeners.push_back({nullptr, std::move(listener)});
    }
    // For a listener that calls into `owner`: it is dropped once the owner's object is removed,
    // so a button that outlives its listener never calls into a component that is gone.
    void AddClickListener(const Component& owner, std::function<void()> listener) {
        _listeners.push_back({&owner, std::move(listener)});
    }
    // Calls the listeners in the order they were added; does nothing while not interactable or
    // not shown (its object inactive, or faded out with its panel), since the player could not
    // have pressed it then.
    void Click();
    const std::string& Label() const { return _label; }
    void SetLabel(std::string label) { _label = std::move(label); }
    Color ButtonColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    Color LabelColor() const { return _labelColor; }
    float FontSize() const { return _fontSize; }
    void Describe(Fields& f) override;
    // The scene's onClick operations become the first listeners, in the order listed.
    void OnCreate() override;

private:
    bool _interactable = true;
    std::string _label;
    Color _color{0.95f, 0.65f, 0.2f, 1};
    Color _labelColor{1, 1, 1, 1};
    float _fontSize = 48;
    std::vector<OperationCall> _onClick;
    std::string _clickSound = "click";
    SoundId _clickSoundId = kNoSound;
    struct Listener {
        Ref<const Component> owner;  // empty for a listener added without one
        std::function<void()> call;
    };
    std::vector<Listener> _listeners;
    struct Condition {
        Ref<const Component> owner;
        std::function<bool()> holds;  // empty: the flag alone decides
    } _condition;
};

}  // namespace th
