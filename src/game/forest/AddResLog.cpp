/*
 * Moves a count label upward every frame and leaves its removal to a timer component attached on
 * the first frame.
 */
#include "game/forest/AddResLog.h"

#include <string>

#include "game/forest/DestroyInTime.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace th {

void AddResLog::Describe(Fields& f) {
    f("_textField", _textField, FieldFlag::Required);
    f("_speed", _speed, FieldFlag::Required);
    f("_lifeTime", _lifeTime, FieldFlag::Required);
}

void AddResLog::SetResCount(int count) {
    if (_textField) {
        _textField->SetText("+" + std::to_string(count));
    }
}

void AddResLog::OnFirstFrame() {
    Object().AddComponent<DestroyInTime>().lifeTime = _lifeTime;
}

// Along its own up: placed unrotated, it rises straight.
void AddResLog::OnFrame() {
    // At speed 2, a frame of 0.5 seconds lifts it by 1. A time scale of 0 holds it still.
    Transform().Translate(Vec3::Up() * (_speed * Time().Delta()));
}

}  // namespace th
