/*
 * Gives the coin its flight to the hero, stepped once a frame by the shared pickup code.
 */
#include "game/forest/GoldMoney.h"

#include "game/flow/GameController.h"
#include "platform/core/Fields.h"

namespace th {

void GoldMoney::Describe(Fields& f) {
    f("_resCount", _resCount, FieldFlag::Required);
    DescribeTaking(f);
}

Sequence GoldMoney::Flight(float duration) {
    FlightPath path = BeginFlight(duration);
    while (Fly(path)) {
        co_await Wait::Frame();
    }
    // Without a controller the coin still goes, credited to nobody.
    if (GameController::instance) {
        GameController::instance->AddMoney(_resCount);
    }
    Destroy(Object());
}

}  // namespace th
