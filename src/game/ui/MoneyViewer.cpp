/*
 * Fills a label with an amount read from the game controller each frame, and keeps the component
 * in the world's index from creation to removal.
 */
#include "game/ui/MoneyViewer.h"

#include <string>

#include "game/flow/GameController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace th {

void MoneyViewer::OnCreate() {
    World().Index().Add(*this);
}

void MoneyViewer::OnRemove() {
    World().Index().Remove(*this);
}

void MoneyViewer::OnFrame() {
    const GameController* controller = GameController::instance;
    // With no label or no controller, the last text simply stays.
    if (textField && controller) {
        textField->SetText(
            std::to_string(isTotal ? controller->GetTotalMoney() : controller->GetLevelMoney()));
    }
}

void MoneyViewer::Describe(Fields& f) {
    f("isTotal", isTotal);
    f("textField", textField);
}

}  // namespace th
