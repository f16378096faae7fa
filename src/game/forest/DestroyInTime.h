#pragma once

#include "platform/core/Component.h"

namespace th {

// Removes its object once more than `lifeTime` seconds of game time have been counted. Attached
// at run time; the caller sets `lifeTime` right after attaching it.
class DestroyInTime final : public Component {
public:
    float lifeTime = 2;

    void Describe(Fields& f) override;
    void OnFrame() override;

private:
    float _lifeTimer = 0;
};

}  // namespace th
