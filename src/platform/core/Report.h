#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace th {

// A JSON-shaped value that game code fills for the state dump without knowing how it is
// printed: null, a boolean, a whole or real number, a text, a list or an object whose keys keep
// the order they were added in.
class Report {
public:
    using List = std::vector<Report>;
    using Members = std::vector<std::pair<std::string, Report>>;

    Report() = default;
    Report(std::nullptr_t) {}
    Report(bool value) : _value(value) {}
    Report(int value) : _value(std::int64_t{value}) {}
    Report(long value) : _value(std::int64_t{value}) {}
    Report(long long value) : _value(std::int64_t{value}) {}
    Report(unsigned value) : _value(std::int64_t{value}) {}
    Report(unsigned long value) : _value(static_cast<std::int64_t>(value)) {}
    Report(unsigned long long value) : _value(static_cast<std::int64_t>(value)) {}
    Report(double value) : _value(value) {}
    Report(float value) : _value(double{value}) {}
    Report(std::string value) : _value(std::move(value)) {}
    Report(std::string_view value) : _value(std::string(value)) {}
    Report(const char* value) : _value(std::string(value)) {}

    static Report Object() { return Report(Members{}); }
    static Report Array() { return Report(List{}); }

    // The member of that key, added (null) when missing; a null value becomes an object first.
    Report& operator[](std::string_view key);
    // Appends to a list; a null value becomes a list first.
    void Push(Report value);

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(_value); }
    const bool* AsBool() const { return std::get_if<bool>(&_value); }
    const std::int64_t* AsInt() const { return std::get_if<std::int64_t>(&_value); }
    const double* AsReal() const { return std::get_if<double>(&_value); }
    const std::string* AsText() const { return std::get_if<std::string>(&_value); }
    const List* AsList() const { return std::get_if<List>(&_value); }
    const Members* AsObject() const { return std::get_if<Members>(&_value); }
    // The member of that key, or null when this is not an object or has no such key.
    const Report* Find(std::string_view key) const;

private:
    explicit Report(List list) : _value(std::move(list)) {}
    explicit Report(Members members) : _value(std::move(members)) {}
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, List, Members> _value;
};

}  // namespace th
