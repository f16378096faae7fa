#pragma once

#include "game/ui/ResurrectionPopup.h"

namespace th {

// The hero-defeat popup: besides the hero's resurrection for gold it offers one for a watched
// rewarded ad, and a restart. It has no close button: a resurrection closes it, a restart takes
// it away with the scene. An ad that ends unwatched leaves the hero dead and the popup open.
class PlayerDiePopup final : public ResurrectionPopup {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    void ResurrectFallen() override;
    void SetResurrectButtonStatus() override;
    void AdsResurrect();
    void RestartGame();

    Ref<Button> _adsResurrectButton;
    Ref<Button> _restartGameButton;
};

}  // namespace th
