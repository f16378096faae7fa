#include "game/ui/HpBar.h"

#include "game/base/Building.h"
#include "game/combat/HP.h"
#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace th {

void HpBar::OnFirstFrame() {
    Hide();
}

// Outside a fight a hidden bar stays as it is and looks at nothing else.
void HpBar::OnFrame() {
    const bool fight = GameController::instance && GameController::instance->IsFight();
    // A building counts as dead while unbuilt or destroyed.
    if (fight && _hp && _hp->GetMaxHp() > 0 && !_hp->IsDeath() && (!_building || !_building->IsDeath())) {
        View();
    } else if (_shown) {
        Hide();
    }
}

void HpBar::View() {
    if (!_shown && _canvas) {
        _canvas->Object().SetActive(true);
    }
    _shown = true;
    if (_slider) {
        _slider->SetMaxValue(_hp->GetMaxHp());
        _slider->SetValue(_hp->GetCurrentHp());
    }
}

void HpBar::Hide() {
    if (_canvas) {
        _canvas->Object().SetActive(false);
    }
    _shown = false;
}

void HpBar::Describe(Fields& f) {
    f("_canvas", _canvas);
    f("_hp", _hp);
    f("_slider", _slider);
    f("_building", _building);
}

}  // namespace th
