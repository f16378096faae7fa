#pragma once

#include "game/ui/ResurrectionPopup.h"

namespace th {

// The army-defeat popup: every soldier of the wave back for gold, or closing without a
// resurrection; either way time runs again.
class ArmyDiePopup final : public ResurrectionPopup {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    void ResurrectFallen() override;

    Ref<Button> _closePopupButton;
};

}  // namespace th
