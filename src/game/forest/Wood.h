#pragma once

#include "game/forest/Pickup.h"
#include "platform/core/Template.h"

namespace th {

// A piece of wood: its amount is drawn when the flight starts; on arrival it is logged and
// credited, and after a short random pause a rising "+N" label takes its place.
class Wood final : public Pickup {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    Sequence Flight(float duration) override;
    void ShowLabel(int count);

    int _minResCount = 0;
    int _maxResCount = 0;
    Template _addLogPrefab;
};

}  // namespace th
