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

void HpBar::OnFrame() {
    const bool fight = GameController::instance && GameController::instance->IsFight();
    // A building counts as dead while unbuilt or destroyed.
    const bool stands = !_building || !_building->IsDeath();
    if (_hp && fight && _hp->GetMaxHp() > 0 && !_hp->IsDeath() && stands) {
        View();
    } else {
        Hide();
    }
}

void HpBar::View() {
    if (_canvas) {
        _canvas->Object().SetActive(true);
    }
    if (_slider) {
        _slider->SetMaxValue(_hp->GetMaxHp());
        _slider->SetValue(_hp->GetCurrentHp());
    }
}

void HpBar::Hide() {
    if (_canvas) {
        _canvas->Object().SetActive(false);
    }
}

void HpBar::Describe(Fields& f) {
    f("_canvas", _canvas);
    f("_hp", _hp);
    f("_slider", _slider);
    f("_building", _building);
}

}  // namespace th
