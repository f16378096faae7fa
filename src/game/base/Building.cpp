#include "game/base/Building.h"

#include <algorithm>
#include <cmath>

#include "game/base/PlayThrough.h"
#include "game/combat/HP.h"
#include "game/flow/GameController.h"
#include "game/services/AdsModule.h"
#include "game/ui/Popup.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/FlightArc.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {

namespace {
constexpr float kDepositFlightSeconds = 0.7f;
// The piece leaves from above the hero's head.
constexpr Vec3 kDepositStartAboveHero{0, 2, 0};
constexpr const char* kLevelUpPlacement = "building_level_up";
}  // namespace

void Building::Describe(Fields& f) {
    f("_popup", _popup);
    f("_buildFX", _buildFX);
    f("_destroyFX", _destroyFX);
    f("_destroyedOnOffObjects", _destroyedOnOffObjects);
    f("_startLevel", _startLevel);
    f("_levelUpBaseCost", _levelUpBaseCost);
    f("_levelFormModels", _levelFormModels);
    f("_resPrefab", _resPrefab);
    f("_hp", _hp, FieldFlag::Required);
    f("_maxHp", _maxHp);
    f("_regenHpSize", _regenHpSize);
    f("_regenHpFrequency", _regenHpFrequency);
}

// The first price is the base cost whatever the start level: a building placed at level 1
// asks B, not 2 B, for its first level-up. Listed so the state dump finds every building.
void Building::OnCreate() {
    _currentLevel = 0;
    _levelUpWoodCount = _levelUpBaseCost;
    World().Index().Add(*this);
    _stepSound = Sound().Find("build_step");
    _builtSound = Sound().Find("build_done");
    _upgradeSound = Sound().Find("upgrade");
    _hitSound = Sound().Find("gate_hit");
    _breakSound = Sound().Find("gate_break");
    _woodWantedSound = Sound().Find("wood_wanted");
}

void Building::OnRemove() {
    World().Index().Remove(*this);
}

// Switching the models here also re-enables whatever sits in the current one: a fort's gates
// get their real hit points now, having armed at load while the fort was still at level 0.
void Building::OnFirstFrame() {
    _currentLevel = _startLevel;
    NoteTakerRising();  // from the plot it was since creation, when it starts built
    SetCurrentLevelModel();
    if (_hp) {
        _hp->SetUp(_maxHp, _regenHpSize, _regenHpFrequency);
    }
}

// The deposit timer runs whenever the building takes wood, also while the hero is away, so
// the first unit goes in on the first frame he stands in the zone.
void Building::OnFrame() {
    if (IsAcceptingWood()) {
        _addResTimer += Time().Delta();
        if (_isActiveBuildStatus && _playerPos && _addResTimer > _addResCooldown) {
            _addResTimer = 0;
            AddWoodCount(1);
        }
    }
    if (IsFightOn()) {
        ClosePopup();
    }
}

// An unbuilt plot takes wood at any time (AddWoodCount refuses it during a fight); a destroyed
// building only outside a fight.
bool Building::IsAcceptingWood() const {
    return _currentLevel == 0 || (_isDestroy && !IsFightOn());
}

void Building::OnTriggerEnter(Collider& other) {
    if (!IsHero(other)) {
        return;
    }
    _isActiveBuildStatus = true;
    _playerPos = &other.Transform();
    if (_currentLevel >= 1 && !_isDestroy && !IsFightOn()) {
        OpenPopup();
    }
    AskForWood();
}

// A plot that would take wood from a hero who holds none says so: its label nudges itself and
// the plot calls for wood, so walking in empty-handed is not met with silence.
void Building::AskForWood() {
    const GameController* controller = GameController::instance;
    if (!IsAcceptingWood() || IsFightOn() || (controller && controller->GetWoodCount() >= 1)) {
        return;
    }
    ++_woodWantedCount;
    Sound().Play(_woodWantedSound, GetPosition());
}

// Wood already deposited stays counted.
void Building::OnTriggerExit(Collider& other) {
    if (!IsHero(other)) {
        return;
    }
    _playerPos = nullptr;
    _isActiveBuildStatus = false;
    ClosePopup();
}

// Never takes the wood counter below zero. The unit is counted when its flight starts.
void Building::AddWoodCount(int value) {
    GameController* controller = GameController::instance;
    if (IsFightOn() || !controller || controller->GetWoodCount() < value) {
        return;
    }
    StartSequence(Deposit(kDepositFlightSeconds));
    controller->SpendWood(1);
}

// About ten pieces are in the air at once while the hero stands in the zone; each one is only
// a picture of a unit already counted, and goes when its flight ends.
Sequence Building::Deposit(float flightDuration) {
    Haptics().Pulse(HapticPulse::Light);
    Sound().Play(_stepSound, GetPosition());
    _currentWoodCount += 1;
    if (_currentWoodCount >= _levelUpWoodCount) {
        SpendLevelUpWood();
        if (_isDestroy) {
            Renovate();
        } else {
            LevelUp(false);
        }
        OpenPopup();
    }
    // The caller found the hero in the zone this very frame.
    const Vec3 start = _playerPos->Position() + kDepositStartAboveHero;
    const Vec3 end = GetPosition();
    const Ref<SceneObject> piece = Instantiate(_resPrefab, start, Quat::Identity());
    if (!piece) {
        co_return;
    }
    co_await Wait::Frame();
    float t = 0;
    while (t < flightDuration) {
        t += Time().Delta();
        if (piece) {
            piece->Transform().SetPosition(FlightArcPoint(start, end, t / flightDuration));
        }
        co_await Wait::Frame();
    }
    if (piece) {
        Component::Destroy(*piece);
    }
}

// Checks neither the wood, nor destruction, nor a highest level (past the last model the last
// one shows); hit points stay as they are.
void Building::LevelUp(bool isWoodSpend) {
    if (_currentLevel != 0 && isWoodSpend && GameController::instance) {
        GameController::instance->SpendWood(_levelUpWoodCount);
    }
    Sound().Play(_currentLevel == 0 ? _builtSound : _upgradeSound, GetPosition());
    _currentLevel += 1;
    NoteTakerRising();  // a plot built at last
    SetCurrentLevelModel();
    _levelUpWoodCount = PriceOfNextLevel();
    if (AdsModule::instance && AdsModule::instance->IsInterstitialReady()) {
        AdsModule::instance->ShowInterstitial(kLevelUpPlacement);
    }
}

void Building::SpendLevelUpWood() {
    _currentWoodCount -= _levelUpWoodCount;
}

int Building::PriceOfNextLevel() const {
    return _levelUpBaseCost * (_currentLevel + 1);
}

void Building::SetCurrentLevelModel() {
    if (!_levelFormModels.empty()) {
        const int last = static_cast<int>(_levelFormModels.size()) - 1;
        for (const Ref<SceneObject>& model : _levelFormModels) {
            if (model) {
                model->SetActive(false);
            }
        }
        if (const Ref<SceneObject>& current = _levelFormModels[std::clamp(_currentLevel, 0, last)]) {
            current->SetActive(true);
        }
    }
    if (_buildFX) {
        _buildFX->Play();
    }
}

void Building::SetMaxHp(float value) {
    _maxHp = value;
    if (_hp) {
        _hp->SetMaxHp(value);
        _hp->SetCurrentHp(value);
    }
}

float Building::GetMaxHpCount() const {
    return _hp ? _hp->GetMaxHp() : 0;
}

float Building::GetCurrentHpCount() const {
    return _hp ? _hp->GetCurrentHp() : 0;
}

void Building::TakeDamage(float damage) {
    if (IsDeath() || !_hp) {
        return;
    }
    _hp->SpendHp(damage);
    if (_hp->IsDeath()) {
        Destroy();
    } else {
        Sound().Play(_hitSound, GetPosition());
    }
}

// Level and deposited wood stay; renovation costs half the next level's price, an exact half
// going to the even neighbour (7.5 -> 8, 12.5 -> 12).
void Building::Destroy() {
    Sound().Play(_breakSound, GetPosition());
    if (_destroyFX) {
        _destroyFX->Play();
    }
    _isDestroy = true;
    _levelUpWoodCount = static_cast<int>(std::nearbyint(0.5 * PriceOfNextLevel()));
    ClosePopup();
    for (const Ref<SceneObject>& object : _destroyedOnOffObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void Building::Renovate() {
    Sound().Play(_builtSound, GetPosition());
    if (_destroyFX) {
        _destroyFX->Stop();
    }
    _isDestroy = false;
    NoteTakerRising();
    _levelUpWoodCount = PriceOfNextLevel();
    if (_hp) {
        _hp->Resurrect();
    }
    for (const Ref<SceneObject>& object : _destroyedOnOffObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
}

Vec3 Building::GetPosition() const {
    return Transform().Position();
}

void Building::OpenPopup() {
    if (_popup) {
        _popup->OpenPopup();
    }
}

// Closing a closed popup does nothing.
void Building::ClosePopup() {
    if (_popup && _popup->IsOpen()) {
        _popup->ClosePopup();
    }
}

}  // namespace th
