#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class ParticleEffect;

// A storm while a wave is fought, calm in peace time: every effect of the set plays when a
// fight begins and stops when it ends, each once per change. The scene's first frame stops
// them all, whatever they were set to do by themselves.
class StormController final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void StartStorm();
    void StopStorm();

    std::vector<Ref<ParticleEffect>> _fxSet;
    bool _isActive = false;
};

}  // namespace th
