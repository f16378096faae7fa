#include "game/ui/TutorModule.h"

#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace th {

void TutorModule::StartTutor(int questNumber) {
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
}

void TutorModule::Describe(Fields& f) {
    f("_questsPopups", _questsPopups);
}

}  // namespace th
