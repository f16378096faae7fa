#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/combat/IDamageTaker.h"

namespace th {

// What one army may attack, in priority order. The game flow builds one list per wave and
// hands the very same list to every attacker of that army, so it is shared, not copied.
//
// Every attacker asks the list for its first living entry every frame: a thousand raiders would
// each walk past the same two hundred fallen soldiers. The list keeps the index of its first
// living entry instead. The entries before it are dead and stay so until some taker rises
// again (see NoteTakerRising): a rising anywhere sends the next search back to the top, a death
// only moves it on. The answer is the same as a walk from the top; only the walk is saved.
class TargetList {
public:
    using Entries = std::vector<Ref<IDamageTaker>>;

    TargetList() = default;
    TargetList(std::initializer_list<Ref<IDamageTaker>> entries) : _entries(entries) {}

    void push_back(Ref<IDamageTaker> entry) { _entries.push_back(std::move(entry)); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    Entries::const_iterator begin() const { return _entries.begin(); }
    Entries::const_iterator end() const { return _entries.end(); }
    const Ref<IDamageTaker>& operator[](std::size_t i) const { return _entries[i]; }

    // The first entry that still exists and is not dead; list order alone decides.
    Ref<IDamageTaker> FirstLiving() const;

private:
    Entries _entries;
    // Every entry before this one was dead when the risings counter stood at `_risingsSeen`.
    mutable std::size_t _firstLiving = 0;
    mutable std::uint64_t _risingsSeen = 0;
};

using SharedTargetList = std::shared_ptr<const TargetList>;

inline Ref<IDamageTaker> FirstLiving(const TargetList& targets) {
    return targets.FirstLiving();
}

}  // namespace th
