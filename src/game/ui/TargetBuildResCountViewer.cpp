/*
 * Shows the wood a building needs by testing its state every frame and switching the canvas object
 * to match.
 */
#include "game/ui/TargetBuildResCountViewer.h"

#include <string>

#include "game/base/Building.h"
#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace th {

void TargetBuildResCountViewer::OnFirstFrame() {
    HideResCount();
}

void TargetBuildResCountViewer::OnFrame() {
    const bool fight = GameController::instance && GameController::instance->IsFight();
    // Level 0 covers a site not yet built, IsDestroy() one that was lost. Without a controller no
    // fight is assumed, so the count can still show.
    if (_building && !fight && (_building->GetLevel() == 0 || _building->IsDestroy())) {
        ViewResCount();
    } else {
        HideResCount();
    }
}

void TargetBuildResCountViewer::ViewResCount() {
    if (_canvas) {
        _canvas->Object().SetActive(true);
    }
    if (_text) {
        // _building is used without a test because OnFrame() has already made one; another caller
        // would have to do the same.
        _text->SetText(std::to_string(_building->GetLevelUpWoodCount()));
    }
}

void TargetBuildResCountViewer::HideResCount() {
    if (_canvas) {
        _canvas->Object().SetActive(false);
    }
}

void TargetBuildResCountViewer::Describe(Fields& f) {
    f("_canvas", _canvas);
    f("_building", _building);
    f("_text", _text);
}

}  // namespace th
