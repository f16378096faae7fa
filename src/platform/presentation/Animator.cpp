#include "platform/presentation/Animator.h"

#include "platform/core/Fields.h"

namespace th {

namespace {
// A character's rig reads seven parameters: room for them at once, not in doublings.
constexpr std::size_t kUsualParameterCount = 8;
}  // namespace

Animator::ParameterId Animator::Id(std::string_view name) {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<ParameterId>(i);
        }
    }
    if (_parameters.empty()) {
        _parameters.reserve(kUsualParameterCount);
    }
    _parameters.push_back(Parameter{std::string(name)});
    return static_cast<ParameterId>(_parameters.size() - 1);
}

void Animator::SetTrigger(ParameterId id) {
    Parameter& parameter = _parameters[id];
    parameter.triggerSet = true;
    ++parameter.triggerCount;
}

bool Animator::ConsumeTrigger(ParameterId id) {
    Parameter& parameter = _parameters[id];
    const bool wasSet = parameter.triggerSet;
    parameter.triggerSet = false;
    return wasSet;
}

// In the enum's order.
void Animator::Describe(Fields& f) {
    f.Choice("rig", _rig, {"character", "none"});
}

}  // namespace th
