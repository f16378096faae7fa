#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Popup;

// The tutorial's chain of quests, each with a hint popup. The game flow starts it at quest 0
// when the play-through starts and moves it to quest 2 when the first wave is launched.
//
// So far it only takes the quest it is given and clears the hints off the screen; showing a
// quest's hint and watching for its goal come with the quests themselves.
class TutorModule final : public Component {
public:
    void StartTutor() { StartTutor(0); }
    void StartTutor(int questNumber);

    void Describe(Fields& f) override;

private:
    std::vector<Ref<Popup>> _questsPopups;
    bool _isQuestStarted = false;
    int _currentQuestNumber = 0;
};

}  // namespace th
