#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/presentation/Animator.h"

namespace th {

// A gate's leaf. Its open state is the animator's "IsOpen" bool itself, which the leaf's
// transition swings it by. In auto-open mode it opens when the hero walks into its trigger
// volume and closes when he leaves; soldiers and raiders never open it. A hero already inside
// when auto-open comes back on must leave and come back.
//
// The trigger volume belongs on the gate's fixed frame, beside this component, and the animator
// on the part that swings: a volume that swung with the leaf would leave a hero on its edge and
// come back to him, shaking the leaf open and shut every frame.
class GateOpenCloseController final : public Component {
public:
    bool IsOpen() const;
    void Open();
    void Close();
    bool IsAuto() const { return _isAuthoOpenForPlayer; }
    void AutoOpenOn() { _isAuthoOpenForPlayer = true; }
    void AutoOpenOff() { _isAuthoOpenForPlayer = false; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SetOpen(bool open);

    Ref<Animator> _animator;
    bool _isAuthoOpenForPlayer = true;
    static constexpr const char* _animatorOpenBoolKey = "IsOpen";
    Animator::ParameterId _openParameter = 0;
};

}  // namespace th
