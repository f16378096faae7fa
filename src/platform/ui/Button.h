#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Widget.h"

namespace th {

class Button final : public Widget {
public:
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    void AddClickListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Calls the listeners in the order they were added; does nothing while not interactable.
    void Click();
    const std::string& Label() const { return _label; }
    void SetLabel(std::string label) { _label = std::move(label); }
    Color ButtonColor() const { return _color; }
    Color LabelColor() const { return _labelColor; }
    float FontSize() const { return _fontSize; }
    void Describe(Fields& f) override;

private:
    bool _interactable = true;
    std::string _label;
    Color _color{0.95f, 0.65f, 0.2f, 1};
    Color _labelColor{1, 1, 1, 1};
    float _fontSize = 48;
    std::vector<std::function<void()>> _listeners;
};

}  // namespace th
