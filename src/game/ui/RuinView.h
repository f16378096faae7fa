#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Ruin;

// Shows a destroyed building as its ruin until it is raised again: every frame it tells the
// Ruin over the building's models whether the building is destroyed. It changes nothing of the
// game.
class RuinView final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFrame() override;

private:
    Ref<Building> _building;
    Ref<Ruin> _ruin;
};

}  // namespace th
