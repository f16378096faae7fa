#pragma once

#include "platform/core/Component.h"

namespace th {

// A hand over the game that shows where the screen is touched, for recorded promotional
// footage. Its object is an image placed in screen pixels (origin bottom left, y up). While
// the pointer is down the hand chases it quickly with its scene scale (a pressed look), 1.1
// times that scale otherwise; two seconds after the last touch it glides to rest just off the
// bottom-right edge, at about the height last touched. It tilts with where it is heading,
// from 35 degrees at the bottom-left corner to -15 at the top-right. All of it runs in unscaled
// time, so it keeps moving while the game is paused, and it sees every touch, those the
// interface takes included.
//
// A run asked for it (`shownByRun`) switches its object on at creation: the shipped level keeps
// it switched off.
class MarketingHand final : public Component {
public:
    explicit MarketingHand(bool shownByRun = false) : _shownByRun(shownByRun) {}

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void FollowPointer(float dt);
    Sequence PressLook();

    bool _shownByRun;
    Vec3 _defaultPos{5000, -5000, 0};
    Vec3 _target;
    float _speed = 10;
    Vec3 _defaultScale = Vec3::One();
    float _delayMax = 2;
    float _currentDelay = 0;
    bool _canScale = false;
    SequenceHandle _scaler;
    Vec3 _lastPos;
    Vec3 _p;
};

}  // namespace th
