#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Animator;

// A panel that shows and hides: opening switches its object on and sets every animator's
// "IsOpen" to true; closing sets them to false and switches the object off `closeDelay`
// seconds of game time later, unless it is opened again first. IsOpen() changes at the call,
// not when the animation ends. Opening an open popup or closing a closed one does nothing.
class Popup final : public Component {
public:
    void OpenPopup();
    void ClosePopup();
    bool IsOpen() const { return _isOpen; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

private:
    Sequence Close();
    void SetAnimatorsOpen(bool open);

    float closeDelay = 0;
    std::vector<Ref<Animator>> animators;
    SequenceHandle _closeCoroutine;
    bool _isOpen = false;
};

}  // namespace th
