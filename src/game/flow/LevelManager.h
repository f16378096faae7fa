#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace th {

// The level catalogue: template i is level i + 1. Past the end of the list a level is drawn at
// random, once: the draw is stored and given again for as long as the scene has been played
// since the stored values were last deleted.
class LevelManager final : public Component {
public:
    // Empty when the number has no template (below 1, an empty list, a stored draw past the end).
    Template GetLevel(int levelNumber);

    void Describe(Fields& f) override;

private:
    std::vector<Template> levelsPrefabs;
};

}  // namespace th
