/*
 * Polls the building every frame instead of waiting for a change; an unset building counts as
 * standing.
 */
#include "game/ui/RuinView.h"

#include "game/base/Building.h"
#include "platform/core/Fields.h"
#include "platform/presentation/Ruin.h"

namespace th {

void RuinView::OnFrame() {
    if (_ruin) {
        _ruin->SetRuined(_building && _building->IsDestroy());
    }
}

void RuinView::Describe(Fields& f) {
    f("_building", _building);
    f("_ruin", _ruin);
}

}  // namespace th
