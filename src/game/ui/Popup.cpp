/*
 * Opens and closes a panel through one flag and one delayed sequence that switches the object off.
 * The flag changes at once in both calls, so a repeated call returns early, and the stored handle
 * lets a reopening cancel a switch-off that is still pending.
 */
#include "game/ui/Popup.h"

#include "platform/core/ComponentIndex.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/presentation/Animator.h"

namespace th {

namespace {
constexpr std::string_view kOpenParameter = "IsOpen";
}

// Listed so the state dump can name the open popups.
void Popup::OnCreate() {
    World().Index().Add(*this);
}

void Popup::OnRemove() {
    World().Index().Remove(*this);
}

void Popup::OpenPopup() {
    if (_isOpen) {
        return;
    }
    Log().Write(Object().Name() + ": Open");
    Object().SetActive(true);
    // A panel still fading out stays on.
    if (_closeCoroutine) {
        // Left running, the earlier Close() would wake after its delay and switch off a panel that
        // counts as open.
        StopSequence(_closeCoroutine);
    }
    _isOpen = true;
    SetAnimatorsOpen(true);
}

void Popup::ClosePopup() {
    if (!_isOpen) {
        return;
    }
    Log().Write(Object().Name() + ": Close");
    _isOpen = false;
    if (_closeCoroutine) {
        StopSequence(_closeCoroutine);
    }
    _closeCoroutine = StartSequence(Close());
}

Sequence Popup::Close() {
    SetAnimatorsOpen(false);
    // The object stays on meanwhile so the animators can show the closing. The wait is in game
    // time, so it needs a time scale above 0.
    co_await Wait::Seconds(closeDelay);
    Object().SetActive(false);
}

void Popup::SetAnimatorsOpen(bool open) {
    for (const Ref<Animator>& animator : animators) {
        if (animator) {
            animator->SetBool(kOpenParameter, open);
        }
    }
}

void Popup::Describe(Fields& f) {
    f("closeDelay", closeDelay);
    f("animators", animators);
    f.Call("OpenPopup", [this] { OpenPopup(); });
    f.Call("ClosePopup", [this] { ClosePopup(); });
}

}  // namespace th
