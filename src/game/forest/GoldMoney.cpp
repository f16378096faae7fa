/*
 * Flies a taken coin to the hero through the shared Pickup steps, then plays its sound and adds
 * its worth to the gold.
 */
#include "game/forest/GoldMoney.h"

#include "game/flow/GameController.h"
#include "platform/audio/SoundService.h"
#include "platform/core/Fields.h"

namespace th {

void GoldMoney::Describe(Fields& f) {
    f("_resCount", _resCount, FieldFlag::Required);
    DescribeTaking(f);
}

void GoldMoney::OnCreate() {
    Pickup::OnCreate();
    _creditSound = Sound().Find("coin_pickup");
}

Sequence GoldMoney::Flight(float duration) {
    FlightPath path = BeginFlight(duration);
    while (Fly(path)) {
        co_await Wait::Frame();
    }
    PlayCreditSound();
    // With no controller loaded the coin still goes, uncredited.
    if (GameController::instance) {
        GameController::instance->AddMoney(_resCount);
    }
    Destroy(Object());
}

}  // namespace th
