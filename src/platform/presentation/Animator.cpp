#include "platform/presentation/Animator.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/core/Fields.h"

namespace th {

namespace {
// A character's rig reads seven parameters: room for them at once, not in doublings.
constexpr std::size_t kUsualParameterCount = 7;

// The place of `name` among every parameter name any animator has used, added on first use.
// The names are only ever added, and few (those the rigs and tools are written against).
std::uint32_t NameNumber(std::string_view name) {
    static std::mutex guard;
    static std::map<std::string, std::uint32_t, std::less<>> numbers;
    const std::lock_guard lock(guard);
    auto it = numbers.find(name);
    if (it == numbers.end()) {
        it = numbers.emplace(std::string(name), static_cast<std::uint32_t>(numbers.size())).first;
    }
    return it->second;
}
}  // namespace

Animator::ParameterId Animator::Id(std::string_view name) {
    const std::uint32_t number = NameNumber(name);
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == number) {
            return static_cast<ParameterId>(i);
        }
    }
    if (_parameters.empty()) {
        _parameters.reserve(kUsualParameterCount);
    }
    _parameters.push_back(Parameter{number});
    return static_cast<ParameterId>(_parameters.size() - 1);
}

void Animator::SetTrigger(ParameterId id) {
    Parameter& parameter = _parameters[id];
    parameter.triggerSet = true;
    // Consuming does not lower the count: two sets before one consume count 2 but return true
    // once.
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
