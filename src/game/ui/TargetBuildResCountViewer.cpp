/*
 * Shows a building's missing wood on a label and shakes that label when the building asks for
 * wood. OnFirstFrame records the resting position, the text colour and the request count; OnFrame
 * then chooses between showing and hiding, compares the count with the last one seen and lets
 * Nudge play out the shake. The building is only read, and the request reaches this class solely
 * as a changed count.
 */
#include "game/ui/TargetBuildResCountViewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/base/Building.h"
#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace th {

namespace {
constexpr float kNudgeSeconds = 0.45f;
constexpr float kNudgeShakes = 3;     // side to side and back, this many times
constexpr float kNudgeReach = 0.35f;  // scene units at the start, dying away
constexpr Color kNudgeColor{1, 0.42f, 0.3f, 1};
}  // namespace

void TargetBuildResCountViewer::OnFirstFrame() {
    if (_canvas) {
        // The shake is always added to this fixed position, so offsets cannot pile up and move the
        // label for good.
        _canvasRest = _canvas->Transform().LocalPosition();
    }
    if (_text) {
        _textColor = _text->TextColor();
    }
    if (_building) {
        // Starts from the present count, so requests made before the first frame cause no shake.
        _woodWantedSeen = _building->GetWoodWantedCount();
    }
    HideResCount();
}

void TargetBuildResCountViewer::OnFrame() {
    const bool fight = GameController::instance && GameController::instance->IsFight();
    if (_building && !fight && (_building->GetLevel() == 0 || _building->IsDestroy())) {
        ViewResCount();
    } else {
        HideResCount();
    }
    // Several requests between two frames make one nudge, and a request during a nudge starts it
    // again at full length.
    if (_building && _building->GetWoodWantedCount() != _woodWantedSeen) {
        _woodWantedSeen = _building->GetWoodWantedCount();
        _nudgeLeft = kNudgeSeconds;
    }
    // Runs even while the label is hidden, so a nudge begun then runs out instead of waiting for
    // the label to show.
    Nudge();
}

// Counted in unscaled time: the nudge answers the player at once, whatever the world does.
void TargetBuildResCountViewer::Nudge() {
    if (_nudgeLeft <= 0) {
        return;
    }
    // Stopping at exactly 0 gives one last pass, in which the offset is 0 and the original colour
    // returns; later frames leave at the test above.
    _nudgeLeft = std::max(0.0f, _nudgeLeft - Time().UnscaledDelta());
    const float done = 1 - _nudgeLeft / kNudgeSeconds;
    // A sine that shrinks linearly: with 0.4125 s left, `done` is 1/12, the sine is at its first
    // peak and the shift is 0.35 x 11/12, about 0.32 units.
    const float sideways =
        _nudgeLeft > 0 ? kNudgeReach * (1 - done) * std::sin(6.2831853f * kNudgeShakes * done) : 0;
    if (_canvas) {
        _canvas->Transform().SetLocalPosition(_canvasRest + Vec3::Right() * sideways);
    }
    if (_text) {
        _text->SetColor(_nudgeLeft > 0 ? kNudgeColor : _textColor);
    }
}

// Uses the building without a test of its own: the caller must have made sure that it is set.
void TargetBuildResCountViewer::ViewResCount() {
    if (_canvas) {
        _canvas->Object().SetActive(true);
    }
    if (_text) {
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
