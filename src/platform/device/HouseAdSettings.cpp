/*
 * Turns two JSON files, the ad deployment and the house ad settings, into checked structs, and
 * policy names into AdWatch values. A read runs through ReadSettingsFile: ReadFile fetches the
 * text, ParseObject makes a JSON object of it, and a parse function checks the keys through
 * SettingsObject and then the values. A step that finds a problem throws SettingProblem, which
 * ReadSettingsFile catches and turns into the error text. The first problem found therefore ends
 * the read, and no half-filled struct gets out.
 */
#include "platform/device/HouseAdSettings.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace th {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;

// One setting that cannot be used: where in the file, and what is wrong with it.
struct SettingProblem {
    std::string where;  // a JSON pointer, "/" for the whole file
    std::string what;
};

std::string ReadFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        throw SettingProblem{"/", "cannot read the file (no such file)"};
    }
    // On Linux a folder can be opened as a stream and fails only when read, so it is ruled out
    // first with a clearer message.
    if (fs::is_directory(path, ec)) {
        throw SettingProblem{"/", "cannot read the file (it is a folder)"};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    // An empty file passes this check: inserting no characters sets the fail bit of `text`, not of
    // `in`. It is returned as an empty string, which ParseObject then rejects as invalid JSON.
    if (!in || in.bad()) {
        throw SettingProblem{"/", "cannot read the file"};
    }
    return text.str();
}

Json ParseObject(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tagEnd = what.find("] ");
            what.starts_with("[json.exception") && tagEnd != std::string::npos) {
            what.erase(0, tagEnd + 2);
        }
        throw SettingProblem{"/", "not valid JSON: " + what};
    }
    if (!json.is_object()) {
        throw SettingProblem{"/", "expected an object of settings"};
    }
    return json;
}

// The numbers a setting may take, and the words that say so.
struct Bounds {
    double min;
    double max;
    bool minIncluded;
    const char* wanted;
};
constexpr Bounds kRate{0, 1, true, "a number from 0 to 1"};
constexpr Bounds kLatency{0, FLT_MAX, true, "a number of seconds of at least 0"};
constexpr Bounds kLength{0, FLT_MAX, false, "a number of seconds above 0"};

// A settings object whose keys are exactly `keys`: a missing one is a problem, and so is an
// unknown one, since a misspelt name would otherwise pass unnoticed.
class SettingsObject {
public:
    // Unknown keys are looked for before missing ones, so a file that says "fillrate" for
    // "fillRate" is told about the misspelt name it contains and not about the absent one.
    SettingsObject(Json json, std::initializer_list<std::string_view> keys) : _json(std::move(json)) {
        for (const auto& [key, value] : _json.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                throw SettingProblem{"/" + key, "unknown setting"};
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

    float Number(const std::string& key, const Bounds& bounds) const {
        const Json& value = _json[key];
        // A value that is not a number becomes NaN, for which every comparison below is false, so
        // it fails with the same message as a number out of range.
        const double number = value.is_number() ? value.get<double>() : NAN;
        const bool aboveMin = bounds.minIncluded ? number >= bounds.min : number > bounds.min;
        // Where the upper bound is FLT_MAX, this also keeps the cast to float below within range;
        // a value such as 1e300 fits a double but is refused here.
        if (!aboveMin || !(number <= bounds.max)) {
            throw SettingProblem{"/" + key, std::string("must be ") + bounds.wanted};
        }
        return static_cast<float>(number);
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
