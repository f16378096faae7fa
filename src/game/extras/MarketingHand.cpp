#include "game/extras/MarketingHand.h"

#include <algorithm>

#include "platform/core/FrameClock.h"
#include "platform/core/RandomSource.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"

namespace th {

namespace {
constexpr float kRestOffScreen = 200;  // pixels beyond the right edge
constexpr float kRestBelow = -100;
constexpr float kChaseSpeed = 30;
constexpr float kRestSpeed = 4;
constexpr float kScaleRate = 20;
constexpr float kTiltRate = 10;
constexpr float kUnpressedScale = 1.1f;
constexpr float kTiltAtBottomLeft = 35;
constexpr float kTiltRange = 50;
constexpr int kRestShiftLow = -200;  // the rest height moves by a whole number in -200..199
constexpr int kRestShiftHigh = 199;

float Blend(float from, float to, float k) {
    return from + (to - from) * k;
}
}  // namespace

void MarketingHand::OnCreate() {
    if (_shownByRun) {
        Object().SetActive(true);
    }
}

void MarketingHand::OnFirstFrame() {
    _defaultPos = {World().Screen().width + kRestOffScreen, kRestBelow, 0};
    Transform().SetPosition(_defaultPos);
    _target = _defaultPos;
    _defaultScale = Transform().LocalScale();
}

void MarketingHand::OnFrame() {
    const float dt = Time().UnscaledDelta();
    FollowPointer(dt);

    _currentDelay += dt;
    if (_currentDelay >= _delayMax) {
        _target = _defaultPos;
        _speed = kRestSpeed;
    }

    const float k = _canScale ? 1 : kUnpressedScale;
    Transform().SetLocalScale(
        Lerp(Transform().LocalScale(), _defaultScale * k, std::min(1.0f, dt * kScaleRate)));

    Transform().SetPosition(Lerp(Transform().Position(), _target, std::min(1.0f, dt * _speed)));
    _lastPos = Transform().Position();

    const ScreenInfo& screen = World().Screen();
    const float tilt = std::min(1.0f, dt * kTiltRate);
    _p = {Blend(_p.x, _target.x / screen.width, tilt), Blend(_p.y, _target.y / screen.height, tilt),
          Blend(_p.z, 0, tilt)};
    const float a = Clamp01((_p.x + _p.y) * 0.5f);
    Transform().SetLocalRotation(Quat::Euler({0, 0, kTiltAtBottomLeft - kTiltRange * a}));
}

// The pointer in the hand's own screen pixels: y up from the bottom edge.
void MarketingHand::FollowPointer(float dt) {
    const PointerState& pointer = Input().ScreenPointer();
    const Vec3 at{pointer.position.x, World().Screen().height - pointer.position.y, 0};
    if (pointer.pressed) {
        _target = at;
        _defaultPos.y = at.y;
        _speed = kChaseSpeed;
        _currentDelay = 0;
        _scaler = StartSequence(PressLook());
        _canScale = false;
    } else if (pointer.held) {
        _target = at;
        _defaultPos.y = Blend(_defaultPos.y, at.y, std::min(dt, 1.0f));
        _currentDelay = 0;
    } else if (pointer.released) {
        _defaultPos.y -= static_cast<float>(Random().RangeInclusive(kRestShiftLow, kRestShiftHigh));
        if (_scaler) {
            StopSequence(_scaler);
        }
        _canScale = false;
    }
}

// The wait is tested after the frame's movement step, when the hand stands on the position
// just recorded: the pressed look comes on from the frame after the press until the release.
Sequence MarketingHand::PressLook() {
    _canScale = false;
    co_await Wait::Until([this] { return !(Distance(Transform().Position(), _lastPos) > 1); });
    _canScale = true;
}

}  // namespace th
