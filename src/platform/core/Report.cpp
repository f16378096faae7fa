/*
 * Fills and searches the report tree. Writing turns a null value into an object or list on first
 * use, while Find changes nothing.
 */
#include "platform/core/Report.h"

namespace th {

Report& Report::operator[](std::string_view key) {
    if (IsNull()) {
        _value = Members{};
    }
    Members& members = std::get<Members>(_value);
    for (auto& [name, value] : members) {
        if (name == key) {
            return value;
        }
    }
    // A missing key goes to the end. That can reallocate the members, so references from earlier
    // calls may dangle.
    members.emplace_back(std::string(key), Report());
    return members.back().second;
}

void Report::Push(Report value) {
    if (IsNull()) {
        _value = List{};
    }
    std::get<List>(_value).push_back(std::move(value));
}

const Report* Report::Find(std::string_view key) const {
    const Members* members = AsObject();
    if (!members) {
        return nullptr;
    }
    for (const auto& [name, value] : *members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace th
