/*
 * Writes the controller's wood count into a label every frame and keeps the component in the
 * world's index from creation to removal.
 */
#include "game/ui/WoodCounter.h"

#include <string>

#include "game/flow/GameController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace th {

void WoodCounter::OnCreate() {
    World().Index().Add(*this);
}

void WoodCounter::OnRemove() {
    World().Index().Remove(*this);
}

void WoodCounter::OnFrame() {
    // If either is absent, the text is left as it was.
    if (textField && GameController::instance) {
        textField->SetText(std::to_string(GameController::instance->GetWoodCount()));
    }
}

void WoodCounter::Describe(Fields& f) {
    f("textField", textField);
}

}  // namespace th
