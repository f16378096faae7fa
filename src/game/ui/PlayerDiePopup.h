#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Button;
class Popup;

// The hero-defeat popup, on the object of its Popup: while open it holds the time scale at 0
// every frame, so the world stands still, and offers the hero back for gold (the button shows
// the price, and pressing it pays it), back for a watched rewarded ad, or a restart. It has no
// close button: a resurrection closes it (time runs again), a restart takes it away with the
// scene. An ad that ends unwatched leaves the hero dead and the popup open.
class PlayerDiePopup final : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetResurrectButtonStatus();
    void Resurrect();
    void ClosePopup();
    void AdsResurrect();
    Sequence AdsResurrection();
    void RestartGame();

    int _resurrectCost = 0;
    Ref<Button> _resurrectButton;
    Ref<Button> _adsResurrectButton;
    Ref<Button> _restartGameButton;
    Popup* _popup = nullptr;  // on this object, so it lives exactly as long as this component
};

}  // namespace th
