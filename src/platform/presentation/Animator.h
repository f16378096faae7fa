#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace th {

// The rig the renderer poses from an animator's parameters: a character's body parts, or none
// (the animator only carries state for others, such as a panel's or a gate's "IsOpen").
enum class AnimatorRig : std::uint8_t { Character, None };

// Animation state by named parameters: the game writes bools, floats and triggers; the
// renderer reads them to pose the character. Look a parameter up once with Id() and use the
// id every frame. A trigger stays set until the renderer consumes it; tests can see how many
// times it was set. Every character's animator has the same few parameters, so the names are
// kept once for the whole program and an animator holds only the values.
class Animator final : public Component {
public:
    using ParameterId = int;

    ParameterId Id(std::string_view name);  // creates the parameter on first use

    void SetBool(ParameterId id, bool value) { _parameters[id].boolValue = value; }
    bool GetBool(ParameterId id) const { return _parameters[id].boolValue; }
    void SetFloat(ParameterId id, float value) { _parameters[id].floatValue = value; }
    float GetFloat(ParameterId id) const { return _parameters[id].floatValue; }
    void SetTrigger(ParameterId id);
    bool IsTriggerSet(ParameterId id) const { return _parameters[id].triggerSet; }
    // For the renderer: true if the trigger is set, which clears it. Settings that arrive
    // before it is consumed start one transition, as they would on a real state machine.
    bool ConsumeTrigger(ParameterId id);
    int TriggerCount(ParameterId id) const { return _parameters[id].triggerCount; }

    // By name, for tools and tests.
    void SetBool(std::string_view name, bool value) { SetBool(Id(name), value); }
    bool GetBool(std::string_view name) { return GetBool(Id(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(Id(name), value); }
    float GetFloat(std::string_view name) { return GetFloat(Id(name)); }
    void SetTrigger(std::string_view name) { SetTrigger(Id(name)); }
    bool IsTriggerSet(std::string_view name) { return IsTriggerSet(Id(name)); }
    bool ConsumeTrigger(std::string_view name) { return ConsumeTrigger(Id(name)); }
    int TriggerCount(std::string_view name) { return TriggerCount(Id(name)); }

    // Set in the scene as "character" (legs, arms, head; the default) or "none".
    AnimatorRig Rig() const { return _rig; }
    void Describe(Fields& f) override;

private:
    struct Parameter {
        std::uint32_t name = 0;  // its place among the program's parameter names
        float floatValue = 0;
        int triggerCount = 0;
        bool boolValue = false;
        bool triggerSet = false;
    };
    AnimatorRig _rig = AnimatorRig::Character;
    std::vector<Parameter> _parameters;
};

}  // namespace th
