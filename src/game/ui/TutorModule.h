#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Popup;

// The tutorial's chain of quests, each with a hint popup. The game flow starts it at quest 0
// when the play-through starts and moves it to quest 2 when the first wave is launched.
//
// Quest 0 ends once the player holds more than 9 wood, quest 1 once a listed building stands at
// level 1 or more, quest 2 once the first wave has been won; later quests never end. A quest's
// hint opens after its delay; its goal is watched from one second after that, and when met the
// hint closes and the next quest begins. Every quest sequence acts on the quest current when it
// resumes, so sequences left running by a jump all serve the new quest. The tutorial keeps no
// stored state: every scene load starts again at quest 0.
class TutorModule final : public Component {
public:
    void StartTutor() { StartTutor(0); }
    void StartTutor(int questNumber);
    int GetCurrentQuestNumber() const { return _currentQuestNumber; }

    void Describe(Fields& f) override;
    // Listed so the state dump can name the current quest.
    void OnCreate() override;
    void OnRemove() override;
    void OnFrame() override;

private:
    bool IsQuestComplete(int questNumber) const;
    void CompleteQuest();
    Sequence Quest();
    Popup* HintOf(int questNumber) const;

    std::vector<Ref<Building>> _buildings;
    std::vector<Ref<Popup>> _questsPopups;
    std::vector<float> _startQuestDelays;
    bool _isQuestStarted = false;
    int _currentQuestNumber = 0;
};

}  // namespace th
