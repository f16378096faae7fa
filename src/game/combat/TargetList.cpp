/*
 * Searches an army's targets for the first living one, resuming where the last search stopped.
 */
#include "game/combat/TargetList.h"

namespace th {

namespace {

bool IsLiving(const Ref<IDamageTaker>& target) {
    const IDamageTaker* taker = target.Get();
    return taker && !taker->IsDeath();
}

}  // namespace

Ref<IDamageTaker> TargetList::FirstLiving() const {
    if (_risingsSeen != TakerRisings()) {
        _risingsSeen = TakerRisings();
        _firstLiving = 0;
    }
    // With entries 0 and 1 dead the index rests at 2; resting at size(), it still meets entries
    // pushed later.
    while (_firstLiving < _entries.size() && !IsLiving(_entries[_firstLiving])) {
        ++_firstLiving;
    }
    return _firstLiving < _entries.size() ? _entries[_firstLiving] : nullptr;
}

}  // namespace th
