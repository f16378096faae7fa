/*
 * Takes a collected piece of wood from flight to label: the flight steps come from Pickup, the
 * credit goes to GameController and the label is made from a template. The pickup stays until its
 * label has been placed, because the label's position is worked out from its own.
 */
#include "game/forest/Wood.h"

#include <string>

#include "game/flow/GameController.h"
#include "game/forest/AddResLog.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/RandomSource.h"
#include "platform/core/Transform.h"

namespace th {

namespace {
// The label comes up to this long after the credit, somewhere above and beside the arrival.
constexpr float kLongestLabelPause = 0.3f;
constexpr float kLabelSpreadUp = 1;
constexpr float kLabelSpreadSideways = 2;
}  // namespace

void Wood::Describe(Fields& f) {
    f("_minResCount", _minResCount, FieldFlag::Required);
    f("_maxResCount", _maxResCount, FieldFlag::Required);
    DescribeTaking(f);
    f("_addLogPrefab", _addLogPrefab, FieldFlag::Required);
}

void Wood::OnCreate() {
    // The base call lists the pickup and switches its trigger off, which the take delay relies on.
    Pickup::OnCreate();
    _creditSound = Sound().Find("wood_pickup");
}

// Wood worth nothing still logs, credits (and so pulses) and shows its "+0".
Sequence Wood::Flight(float duration) {
    FlightPath path = BeginFlight(duration);
    // Drawn once, so the log, the credit and the label agree.
    const int count = Random().RangeInclusive(_minResCount, _maxResCount);
    while (Fly(path)) {
        co_await Wait::Frame();
    }
    Log().Write("Add wood: " + std::to_string(count));
    PlayCreditSound();
    if (GameController::instance) {
        GameController::instance->AddWood(count);
    }
    co_await Wait::Seconds(Random().Range(0.0f, kLongestLabelPause));
    ShowLabel(count);
    Destroy(Object());
}

void Wood::ShowLabel(int count) {
    const float up = Random().Range(0.0f, kLabelSpreadUp);
    const float sideways = Random().Range(-kLabelSpreadSideways, kLabelSpreadSideways);
    // A draw of 0.5 up and -1 sideways puts the label half a unit higher and 1 unit to the right.
    const Vec3 at = Transform().Position() + Vec3::Up() * up + Vec3::Left() * sideways;
    SceneObject* label = Instantiate(_addLogPrefab, at, Quat::Identity());
    if (AddResLog* log = label ? label->GetComponent<AddResLog>() : nullptr) {
        log->SetResCount(count);
    }
}

}  // namespace th
