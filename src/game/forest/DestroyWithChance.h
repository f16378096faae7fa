#pragma once

#include "platform/core/Component.h"

namespace th {

// Placed on scene decoration: on its first frame the object stays with probability
// `chanceOfStaying` and is removed otherwise.
class DestroyWithChance final : public Component {
public:
    float chanceOfStaying = 0.5f;

    void Describe(Fields& f) override;
    void OnFirstFrame() override;
};

}  // namespace th
