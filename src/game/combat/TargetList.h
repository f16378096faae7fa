#pragma once

#include <memory>
#include <vector>

#include "game/combat/IDamageTaker.h"

namespace th {

// What one army may attack, in priority order. The game flow builds one list per wave and
// hands the very same list to every attacker of that army, so it is shared, not copied.
using TargetList = std::vector<Ref<IDamageTaker>>;
using SharedTargetList = std::shared_ptr<const TargetList>;

// The first entry that still exists and is not dead; list order alone decides.
Ref<IDamageTaker> FirstLiving(const TargetList& targets);

}  // namespace th
