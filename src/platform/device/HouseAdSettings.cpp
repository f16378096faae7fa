#include "platform/device/HouseAdSettings.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/TextFile.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;

// One setting that cannot be used: where in the file, and what is wrong with it.
struct SettingProblem {
    std::string where;  // a JSON pointer, "/" for the whole file
    std::string what;
};

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

std::string ReadFile(const std::string& path) {
    std::string problem;
    std::optional<std::string> text = ReadTextFile(path, kMaxFileBytes, problem);
    if (!text) {
        throw SettingProblem{"/", problem};
    }
    return std::move(*text);
}

// Finds where a text stops being JSON, and why, without building anything.
class SyntaxCheck final : public nlohmann::json_sax<Json> {
public:
    std::size_t position = 0;  // characters read when the error was found
    int id = 0;                // the library's number for the error
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& error) override {
        position = at;
        id = error.id;
        message = error.what();
        return false;
    }
};

// What kind of error the library found, in its own words up to where it quotes the text: what it
// read last, which inside the SDK key's string is the key itself.
std::string KindOfError(const SyntaxCheck& check) {
    constexpr int kNumberOverflow = 406;
    if (check.id == kNumberOverflow) {
        return "a number too large for any type";
    }
    std::string kind = check.message;
    kind = kind.substr(std::min(kind.size(), kind.find("] ") + 2));  // the "[json.exception...] " tag
    if (kind.starts_with("parse error") && kind.find(": ") != std::string::npos) {
        kind.erase(0, kind.find(": ") + 2);  // the library's own "at line 1, column 4"
    }
    return kind.substr(0, kind.find("; last read:"));
}

// Line and column, both from 1, of the character the parser stopped at, `read` characters in.
std::string LineAndColumn(const std::string& text, std::size_t read) {
    const std::size_t at = std::min(read > 0 ? read - 1 : 0, text.size());
    const std::string_view before(text.data(), at);
    const std::size_t lineEnd = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column = lineEnd == std::string_view::npos ? at + 1 : at - lineEnd;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Json ParseObject(const std::string& text) {
    SyntaxCheck check;
    if (!Json::sax_parse(text, &check)) {
        throw SettingProblem{
            "/", "not valid JSON at " + LineAndColumn(text, check.position) + ": " + KindOfError(check)};
    }
    const Json json = Json::parse(text);
    if (!json.is_object()) {
        throw SettingProblem{"/", "expected an object of settings"};
    }
    return json;
}

// The numbers a setting may take, and the words that say so.
struct Bounds {
    double min;
    double max;
    const char* wanted;
};
constexpr Bounds kRate{0, 1, "a number from 0 to 1"};
constexpr Bounds kLatency{0, FLT_MAX, "a number of seconds of at least 0"};
// An ad is something to watch: a shorter one is a slip of the pen (0.5 for 5, say).
constexpr Bounds kLength{1, FLT_MAX, "a number of seconds of at least 1"};

// A name from the file as it can stand in a one-line message: control characters and bytes
// that are not UTF-8 written as escapes.
std::string Printable(const std::string& name) {
    const std::string quoted = Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

// A settings object whose keys are exactly `keys`: a missing one is a problem, and so is an
// unknown one, since a misspelt name would otherwise pass unnoticed.
class SettingsObject {
public:
    SettingsObject(Json json, std::initializer_list<std::string_view> keys) : _json(std::move(json)) {
        for (const auto& [key, value] : _json.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                throw SettingProblem{"/" + Printable(key), "unknown setting"};
            }
        }
        for (std::string_view key : keys) {
            if (!_json.contains(key)) {
                throw SettingProblem{"/" + std::string(key), "missing"};
            }
        }
    }

    // The key must be one of those given to the constructor, because operator[] on a const JSON
    // object does not allow for an absent key. The reference points into this object and must not
    // outlive it.
    const std::string& Text(const std::string& key) const {
        const Json& value = _json[key];
        if (!value.is_string()) {
            throw SettingProblem{"/" + key, "must be text"};
        }
        return value.get_ref<const std::string&>();
    }

    // Checked as the float it becomes, not as the double in the file: 1e-46 is above 0 only as
    // a double.
    float Number(const std::string& key, const Bounds& bounds) const {
        const Json& value = _json[key];
        const double number = value.is_number() ? value.get<double>() : NAN;
        const float kept = std::fabs(number) <= FLT_MAX ? static_cast<float>(number) : NAN;
        if (!(kept >= bounds.min && kept <= bounds.max)) {
            throw SettingProblem{"/" + key, std::string("must be ") + bounds.wanted};
        }
        return kept;
    }

private:
    Json _json;
};

// Compares plain ranges instead of calling std::isalnum, whose answer depends on the locale and
// which is undefined for negative char values.
bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Capital A to F are refused, so two accepted ids cannot differ merely in case and the exact
// comparison in ParseDeployment is enough to find duplicates.
bool IsLowercaseHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The form of a value is checked without ever quoting it: the SDK key is a secret, and a
// unit id gone wrong may be anything.
void CheckForm(const std::string& key, const std::string& value, std::size_t length, bool (*allowed)(char),
               const char* form) {
    const std::string wanted = "must be " + std::to_string(length) + " " + form;
    // The length is checked first, so a message about a single character implies that the length
    // was right. A unit id of 15 characters gives "must be 16 lowercase hexadecimal digits (it has
    // 15 characters)".
    if (value.size() != length) {
        throw SettingProblem{"/" + key, wanted + " (it has " + std::to_string(value.size()) + " characters)"};
    }
    auto bad = std::find_if_not(value.begin(), value.end(), allowed);
    if (bad != value.end()) {
        // Positions are counted from 1 for the reader: a bad character at index 4 is reported as
        // character 5.
        throw SettingProblem{
            "/" + key, wanted + " (character " + std::to_string(bad - value.begin() + 1) + " is not one)"};
    }
}

AdDeployment ParseDeployment(const Json& json) {
    const SettingsObject settings(json,
                                  {"sdkKey", "bannerAdUnitId", "interstitialAdUnitId", "rewardedAdUnitId"});
    AdDeployment deployment{settings.Text("sdkKey"), settings.Text("bannerAdUnitId"),
                            settings.Text("interstitialAdUnitId"), settings.Text("rewardedAdUnitId")};
    CheckForm("sdkKey", deployment.sdkKey, kSdkKeyLength, IsAsciiAlphanumeric, "letters and digits");
    // Pairs each setting name with a pointer into `deployment`, so the form check and the
    // duplicate check share one list and the messages carry the right name.
    const std::array<std::pair<const char*, const std::string*>, 3> units{{
        {"bannerAdUnitId", &deployment.bannerAdUnitId},
        {"interstitialAdUnitId", &deployment.interstitialAdUnitId},
        {"rewardedAdUnitId", &deployment.rewardedAdUnitId},
    }};
    for (const auto& [key, id] : units) {
        CheckForm(key, *id, kAdUnitIdLength, IsLowercaseHex, "lowercase hexadecimal digits");
    }
    // The network tells its units apart by their ids alone.
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Compares each unit with those before it, so a pair is met once and the later name is
        // reported. If the interstitial repeats the banner's id, the problem is at
        // "/interstitialAdUnitId" and reads "must differ from bannerAdUnitId".
        for (std::size_t j = 0; j < i; ++j) {
            if (*units[i].second == *units[j].second) {
                throw SettingProblem{"/" + std::string(units[i].first),
                                     std::string("must differ from ") + units[j].first};
            }
        }
    }
    return deployment;
}

// Leaves `watch` at its default: the file cannot choose the policy, and a "watch" key would be
// refused as unknown. The other defaults are overwritten, since all five keys are required.
HouseAdSettings ParseSettings(const Json& json) {
    const SettingsObject settings(
        json, {"latency", "fillRate", "displayFailRate", "interstitialSeconds", "rewardedSeconds"});
    HouseAdSettings parsed;
    parsed.latency = settings.Number("latency", kLatency);
    parsed.fillRate = settings.Number("fillRate", kRate);
    parsed.displayFailRate = settings.Number("displayFailRate", kRate);
    parsed.interstitialSeconds = settings.Number("interstitialSeconds", kLength);
    parsed.rewardedSeconds = settings.Number("rewardedSeconds", kLength);
    return parsed;
}

// On failure `error` reads like "<path>: /fillRate: must be a number from 0 to 1"; on success it
// is left untouched. Other exception types, such as a failed allocation, pass through to the
// caller.
template <class T, class Parse>
std::optional<T> ReadSettingsFile(const std::string& path, std::string& error, Parse parse) {
    try {
        return parse(ParseObject(ReadFile(path)));
    } catch (const SettingProblem& problem) {
        error = path + ": " + problem.where + ": " + problem.what;
        return std::nullopt;
    }
}

}  // namespace

std::optional<AdWatch> AdWatchNamed(std::string_view name) {
    constexpr std::pair<std::string_view, AdWatch> kNames[] = {{"watch", AdWatch::Watch},
                                                               {"cancel", AdWatch::Cancel},
                                                               {"click", AdWatch::Click},
                                                               {"fail-display", AdWatch::FailDisplay},
                                                               {"never", AdWatch::Never}};
    // The match is exact, including case: "fail-display" is found, "Fail-Display" gives an empty
    // result.
    for (const auto& [text, watch] : kNames) {
        if (text == name) {
            return watch;
        }
    }
    return std::nullopt;
}

std::optional<AdDeployment> ReadAdDeployment(const std::string& path, std::string& error) {
    return ReadSettingsFile<AdDeployment>(path, error, ParseDeployment);
}

std::optional<HouseAdSettings> ReadHouseAdSettings(const std::string& path, std::string& error) {
    return ReadSettingsFile<HouseAdSettings>(path, error, ParseSettings);
}

}  // namespace th
