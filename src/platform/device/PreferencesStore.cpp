/*
 * Reads the map with find, so asking for a missing key adds nothing.
 */
#include "platform/device/PreferencesStore.h"

namespace th {

std::int32_t MemoryPreferencesStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

}  // namespace th
