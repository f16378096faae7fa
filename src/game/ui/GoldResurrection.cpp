#include "game/ui/GoldResurrection.h"

#include <string>

#include "game/flow/GameController.h"
#include "platform/ui/Button.h"

namespace th {

// The scene's label, if any, comes before the price: "Revive" shows as "Revive 50".
void ShowResurrectCost(Button& button, int cost) {
    const std::string price = std::to_string(cost);
    button.SetLabel(button.Label().empty() ? price : button.Label() + " " + price);
}

bool CanPayResurrection(int cost) {
    return GameController::instance && GameController::instance->GetTotalMoney() >= cost;
}

void PayResurrection(int cost) {
    if (GameController::instance) {
        GameController::instance->AddMoney(-cost);
    }
}

}  // namespace th
