#include "platform/device/PreferencesFile.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "platform/core/TextFile.h"

namespace th {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr std::size_t kMaxFileBytes = 1 << 20;

Json ValuesObject(const PreferenceValues& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

// The checksum covers the values as one canonical text: compact JSON with the keys sorted, which is
// what std::map iteration gives. Reading recomputes it from the parsed values, so the layout of the
// file itself (indentation, key order) does not matter.
std::string CanonicalValues(const PreferenceValues& values) {
    return ValuesObject(values).dump();
}

std::string Fnv1a64Hex(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool IsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= std::numeric_limits<std::int32_t>::min() &&
               number <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

PreferencesReading Unreadable(std::string problem) {
    return {PreferencesReading::Outcome::Unreadable, std::move(problem), {}, {}, {}};
}
PreferencesReading Corrupt(std::string problem) {
    return {PreferencesReading::Outcome::Corrupt, std::move(problem), {}, {}, {}};
}

PreferencesReading ParsePreferences(const std::string& text) {
    if (text.empty()) {
        return Corrupt("the file is empty");
    }
    Json document;
    // Not only parse_error: a number too large for any type (1e999) is reported as out_of_range,
    // and a file that is refused must still be set aside and the backup tried.
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        return Corrupt(std::string("not valid JSON: ") + error.what());
    }
    if (!document.is_object()) {
        return Corrupt("the top level is not an object");
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        return Corrupt("no format version");
    }
    if (*version != kFormatVersion) {
        return Corrupt("unsupported format version " + version->dump());
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        return Corrupt("no values object");
    }
    PreferencesReading reading{PreferencesReading::Outcome::Good, {}, {}, {}, {}};
    for (const auto& [key, value] : values->items()) {
        if (!IsInt32(value)) {
            return Corrupt("the value of " + Json(key).dump() + " is not a 32-bit integer: " + value.dump());
        }
        reading.values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    const auto checksum = document.find("checksum");
    if (checksum == document.end() || !checksum->is_string()) {
        return Corrupt("no checksum");
    }
    const std::string expected = Fnv1a64Hex(CanonicalValues(reading.values));
    if (checksum->get<std::string>() != expected) {
        return Corrupt("checksum mismatch (file says " + checksum->dump() + ", the values give \"" +
                       expected + "\")");
    }
    return reading;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::string SerialisePreferences(const PreferenceValues& values) {
    Json document = Json::object();
    document["version"] = kFormatVersion;
    document["values"] = ValuesObject(values);
    document["checksum"] = Fnv1a64Hex(CanonicalValues(values));
    return document.dump(4) + "\n";
}

// Opened through the game's file reader: without blocking, a regular file only, and only up to a
// size no real file reaches (ours hold a handful of keys).
PreferencesReading ReadPreferencesFile(const std::filesystem::path& file) {
    ReadProblem problem;
    std::optional<OpenedFile> opened = OpenFileToRead(file.string(), problem);
    std::optional<std::string> text = opened ? ReadOpenedFile(*opened, kMaxFileBytes, problem) : std::nullopt;
    if (!text) {
        switch (problem.kind) {
            case ReadProblem::Kind::Missing:
                return {};
            case ReadProblem::Kind::TooLarge:
                return Corrupt(problem.text);
            default:
                return Unreadable(problem.text);
        }
    }
    PreferencesReading reading = ParsePreferences(*text);
    reading.file = std::move(opened->fd);
    reading.identity = IdentityOf(opened->status);
    return reading;
}

bool IsValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

}  // namespace th
