#pragma once

#include "game/forest/Pickup.h"

namespace th {

// A gold coin of a fixed worth, credited on arrival and gone at once: no pause, no label.
class GoldMoney final : public Pickup {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    Sequence Flight(float duration) override;

    int _resCount = 0;
};

}  // namespace th
