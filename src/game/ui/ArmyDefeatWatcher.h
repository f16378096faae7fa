#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Barrack;
class EnemyCave;
class UIController;

// Opens the army-defeat popup, which nothing in the game flow opens: once per wave, in the
// first frame of a fight in which the wave had soldiers, every one of them has fallen and a
// raider still stands. Soldiers brought back and fallen again in the same wave do not open it
// a second time.
class ArmyDefeatWatcher final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFrame() override;

private:
    bool IsArmyDefeated() const;

    Ref<Barrack> _barrack;
    Ref<EnemyCave> _enemyCave;
    Ref<UIController> _uiController;
    int _openedInWave = 0;  // waves count from 1
};

}  // namespace th
