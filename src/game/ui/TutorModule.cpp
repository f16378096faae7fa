/*
 * Drives the tutorial as a loop between a sequence and a check made every frame. Quest() waits,
 * opens the hint and raises _isQuestStarted; OnFrame() then tests the goal, and CompleteQuest()
 * lowers the flag, closes the hint, moves the number on and starts Quest() again. StartTutor()
 * enters this loop at a chosen quest. The chain stops when the number runs past the delays or the
 * hints.
 */
#include "game/ui/TutorModule.h"

#include "game/base/Building.h"
#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

namespace {
constexpr float kWatchAfterHintSeconds = 1.0f;
}

void TutorModule::OnCreate() {
    World().Index().Add(*this);
}

void TutorModule::OnRemove() {
    World().Index().Remove(*this);
}

void TutorModule::StartTutor(int questNumber) {
    // Asking again for the quest already being watched changes nothing, so its open hint stays on
    // screen.
    if (Object().IsActiveSelf() && _isQuestStarted && questNumber == _currentQuestNumber) {
        return;
    }
    _currentQuestNumber = questNumber;
    Object().SetActive(true);
    // Switched off directly, not closed: a hint that was open keeps counting as open.
    for (const Ref<Popup>& hint : _questsPopups) {
        if (hint) {
            hint->Object().SetActive(false);
        }
    }
    // The watch flag is left as it is: after a jump the new quest's goal may be watched before
    // its hint opens.
    StartSequence(Quest());
}

void TutorModule::OnFrame() {
    if (_isQuestStarted && IsQuestComplete(_currentQuestNumber)) {
        CompleteQuest();
    }
}

bool TutorModule::IsQuestComplete(int questNumber) const {
    const GameController* controller = GameController::instance;
    switch (questNumber) {
        case 0:
            // 10 wood is the first count that passes.
            return controller && controller->GetWoodCount() > 9;
        case 1:
            // One building above level 0 is enough. Empty entries are skipped, and an empty list
            // never completes the quest.
            for (const Ref<Building>& building : _buildings) {
                if (building && building->GetLevel() > 0) {
                    return true;
                }
            }
            return false;
        case 2:
            return controller && controller->GetWaveNumber() > 1;
        default:
            return false;
    }
}

void TutorModule::CompleteQuest() {
    // Lowered before the number moves on, so OnFrame() does not test the next quest during its
    // delay.
    _isQuestStarted = false;
    if (Popup* hint = HintOf(_currentQuestNumber)) {
        hint->ClosePopup();
    }
    _currentQuestNumber += 1;
    StartSequence(Quest());
}

Sequence TutorModule::Quest() {
    // With three delays, quests 0 to 2 go on and quest 3 ends here.
    if (_currentQuestNumber < 0 || _currentQuestNumber >= static_cast<int>(_startQuestDelays.size())) {
        co_return;
    }
    co_await Wait::Seconds(_startQuestDelays[_currentQuestNumber]);
    // The number is read again because it may have changed during the wait, and the hint list may
    // be shorter than the delay list.
    if (_currentQuestNumber >= static_cast<int>(_questsPopups.size())) {
        co_return;  // the chain is over
    }
    if (Popup* hint = HintOf(_currentQuestNumber)) {
        hint->OpenPopup();
    }
    co_await Wait::Seconds(kWatchAfterHintSeconds);
    _isQuestStarted = true;
}

Popup* TutorModule::HintOf(int questNumber) const {
    // A number outside the list gives null, which both callers test for before using the hint.
    if (questNumber < 0 || questNumber >= static_cast<int>(_questsPopups.size())) {
        return nullptr;
    }
    return _questsPopups[questNumber].Get();
}

void TutorModule::Describe(Fields& f) {
    f("_buildings", _buildings);
    f("_questsPopups", _questsPopups);
    f("_startQuestDelays", _startQuestDelays);
}

}  // namespace th
