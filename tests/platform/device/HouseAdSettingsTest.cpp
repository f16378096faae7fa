/*
 * Checks which JSON settings files ReadAdDeployment and ReadHouseAdSettings accept, and what they
 * say of the ones they refuse. A refusal test builds a bad text, often from a valid field list
 * through With, saves it with the fixture's Write, reads it back and compares the error with the
 * path, a colon and the expected problem. A failed read returns an empty optional and leaves its
 * message in the error string. The deployment tests also check that no long piece of an SDK key
 * gets into a message.
 */
#include "platform/device/HouseAdSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace th {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// Twelve characters and 74 more make the 86 a key must have, so this key passes wherever a test
// varies another field.
const std::string kKey = "LocalTestKey" + std::string(74, 'x');
const std::string kBadKey = "NearlyAKey" + std::string(74, 'y');  // 84 characters

using Fields = std::vector<std::pair<std::string, std::string>>;

// Values are raw JSON text, so a string carries its own quotes. That lets a test put a number, a
// boolean or a broken string in the same place.
const Fields kDeployment{{"sdkKey", '"' + kKey + '"'},
                         {"bannerAdUnitId", "\"10ca1ad000000b01\""},
                         {"interstitialAdUnitId", "\"10ca1ad000000a02\""},
                         {"rewardedAdUnitId", "\"10ca1ad000000a03\""}};
const Fields kNetwork{{"latency", "1"},
                      {"fillRate", "0.5"},
                      {"displayFailRate", "0"},
                      {"interstitialSeconds", "5"},
                      {"rewardedSeconds", "15"}};

// A settings object of `fields` with one value replaced, or left out (an empty value), or a
// key added.
std::string With(Fields fields, const std::string& key, const std::string& value) {
    // Names must match exactly: "sdkkey" is not found in kDeployment and is added beside "sdkKey".
    // An empty value is only of use for a key that is there, since an added one would have no
    // value and the text would not be JSON.
    auto field = std::find_if(fields.begin(), fields.end(), [&key](const auto& f) { return f.first == key; });
    if (field == fields.end()) {
        fields.emplace_back(key, value);
    } else if (value.empty()) {
        fields.erase(field);
    } else {
        field->second = value;
    }
    std::string json;
    for (const auto& [name, text] : fields) {
        json += (json.empty() ? "{\"" : ", \"") + name + "\": " + text;
    }
    return json + "}";
}

class SettingsFile : public ::testing::Test {
protected:
    // Removing a folder that was never created is no error, so a test that writes nothing can use
    // the fixture too.
    ~SettingsFile() override { fs::remove_all(_folder); }
    std::string Write(const std::string& text) {
        fs::create_directories(_folder);
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is returned. Each call replaces the former contents.
        std::ofstream(_folder / "ads.json") << text;
        return (_folder / "ads.json").string();
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path _folder = fs::temp_directory_path() / ("ad-settings-test-" + std::to_string(::getpid()));
};

TEST_F(SettingsFile, TheShippedFilesAreValid) {
    std::string error;
    const std::string folder = std::string(TH_SOURCE_DIR) + "/assets/ads/";
    EXPECT_TRUE(ReadAdDeployment(folder + "deployment.json", error)) << error;
    EXPECT_TRUE(ReadHouseAdSettings(folder + "house_network.json", error)) << error;
}

TEST_F(SettingsFile, ADeploymentValueOfTheWrongFormIsNamedWithoutQuotingIt) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // kBadKey has 84 characters and fails on its length. Adding "-z", or the two UTF-8 bytes of
    // U+00E9, makes 86, so the message names character 85 instead.
    const Case cases[] = {
        {"", "/: not valid JSON"},
        {"[1, 2]", "/: expected an object of settings"},
        {With(kDeployment, "sdkKey", ""), "/sdkKey: missing"},
        {With(kDeployment, "sdkKey", "86"), "/sdkKey: must be text"},
        {With(kDeployment, "sdkKey", '"' + kBadKey + '"'),
         "/sdkKey: must be 86 letters and digits (it has 84 characters)"},
        {With(kDeployment, "sdkKey", '"' + kBadKey + "-z\""),
         "/sdkKey: must be 86 letters and digits (character 85 is not one)"},
        {With(kDeployment, "sdkKey", '"' + kBadKey + "\u00e9\""),
         "/sdkKey: must be 86 letters and digits (character 85 is not one)"},
        {With(kDeployment, "bannerAdUnitId", "\"10CA1AD000000B01\""),
         "/bannerAdUnitId: must be 16 lowercase hexadecimal digits (character 3 is not one)"},
        {With(kDeployment, "interstitialAdUnitId", "\"10ca1ad00000a02\""),
         "/interstitialAdUnitId: must be 16 lowercase hexadecimal digits (it has 15 characters)"},
        {With(kDeployment, "rewardedAdUnitId", "\"10ca1ad000000a02\""),
         "/rewardedAdUnitId: must differ from interstitialAdUnitId"},
        {With(kDeployment, "sdkkey", '"' + kKey + '"'), "/sdkkey: unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write(c.text);
        std::string error;
        EXPECT_FALSE(ReadAdDeployment(path, error));
        EXPECT_THAT(error, HasSubstr(path + ": " + c.problem));
        EXPECT_THAT(error, Not(HasSubstr(kKey.substr(0, 40))));
        EXPECT_THAT(error, Not(HasSubstr(kBadKey.substr(0, 40))));
    }
    std::string error;
    // The loop above has created the folder, so only the file itself is missing.
    EXPECT_FALSE(ReadAdDeployment((_folder / "missing.json").string(), error));
    EXPECT_THAT(error, EndsWith("missing.json: /: cannot read the file (no such file)"));
}

// A key-like secret, without the long runs of one letter that would hide a leak of it.
const std::string kSecretKey =
    "Zq8VnR3tLw5YkP1sXc7HbM2dJf9GaT4uE6rWpQ0oNiKlSyBvCxAzD3mF7hJ2gK8eL1qR5tY9wU4iO6pA0sZdXc";

// The longest piece of `secret` that `text` holds.
std::size_t LongestRunOf(const std::string& secret, const std::string& text) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start < secret.size(); ++start) {
        // Only a piece longer than the best so far matters, and once one is absent, longer ones
        // from the same start are absent too. For "abcd" in "xbcx", start 1 finds "b" and "bc" but
        // not "bcd", so the result is 2.
        for (std::size_t length = longest + 1; start + length <= secret.size(); ++length) {
            if (text.find(secret.substr(start, length)) == std::string::npos) {
                break;
            }
            longest = length;
        }
    }
    return longest;
}

// The parser's own message quotes what it last read, which inside the key's string is the key.
TEST_F(SettingsFile, ASyntaxErrorInsideTheKeyIsPlacedWithoutQuotingTheFile) {
    // The columns expected below are right only for a key of this length.
    ASSERT_EQ(kSecretKey.size(), 86u);
    const std::string half = kSecretKey.substr(0, 43);
    const std::string rest = kSecretKey.substr(43);
    const std::string opening = "{\n  \"sdkKey\": \"";
    const std::string units =
        "\n  \"bannerAdUnitId\": \"10ca1ad000000b01\", \"interstitialAdUnitId\": "
        "\"10ca1ad000000a02\", \"rewardedAdUnitId\": \"10ca1ad000000a03\"}";
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // The second line has 13 characters before the key, which then fills columns 14 to 99, so the
    // line break in the unclosed string is at column 100. A byte put in after 43 characters of the
    // key is at 13 + 43 + 1 = 57.
    const Case cases[] = {
        {"no closing quote", opening + kSecretKey + units,
         "line 2, column 100: syntax error while parsing value - invalid string: control character U+000A"},
        {"a tab inside", opening + half + "\t" + rest + "\"," + units,
         "line 2, column 57: syntax error while parsing value - invalid string: control character U+0009"},
        {"a byte that is not UTF-8", opening + half + "\xff" + rest + "\"," + units,
         "line 2, column 57: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.text);
        std::string error;
        EXPECT_FALSE(ReadAdDeployment(path, error));
        EXPECT_THAT(error, HasSubstr(path + ": /: not valid JSON at " + c.problem)) << error;
        // Up to seven characters in a row may match, as the path and the wording can share a short
        // piece with the key by chance.
        EXPECT_LT(LongestRunOf(kSecretKey, error), 8u) << error;
    }
}

TEST_F(SettingsFile, ANetworkSettingOutOfItsRangeIsNamed) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // 1e39 and 1e300 fit a double but are beyond the largest float, about 3.4e38, and are refused
    // with the same message as a value that is too small.
    const Case cases[] = {
        {With(kNetwork, "latency", "-1"), "/latency: must be a number of seconds of at least 0"},
        {With(kNetwork, "fillRate", "1.5"), "/fillRate: must be a number from 0 to 1"},
        {With(kNetwork, "displayFailRate", "\"0.1\""), "/displayFailRate: must be a number from 0 to 1"},
        {With(kNetwork, "displayFailRate", "true"), "/displayFailRate: must be a number from 0 to 1"},
        {With(kNetwork, "rewardedSeconds", "0"),
         "/rewardedSeconds: must be a number of seconds of at least 1"},
        // Above 0 as a double, 0 once it is the float the network keeps.
        {With(kNetwork, "rewardedSeconds", "1e-46"),
         "/rewardedSeconds: must be a number of seconds of at least 1"},
        {With(kNetwork, "interstitialSeconds", "0.999"),
         "/interstitialSeconds: must be a number of seconds of at least 1"},
        {With(kNetwork, "interstitialSeconds", "1e300"),
         "/interstitialSeconds: must be a number of seconds of at least 1"},
        {With(kNetwork, "latency", "1e39"), "/latency: must be a number of seconds of at least 0"},
        {With(kNetwork, "rewardedSeconds", ""), "/rewardedSeconds: missing"},
        {With(kNetwork, "fill", "1"), "/fill: unknown setting"},
        // A name is quoted on the message's one line: a line break in it is written as an escape.
        {With(kNetwork, "fill\\nlatency", "1"), "/fill\\nlatency: unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write(c.text);
        std::string error;
        EXPECT_FALSE(ReadHouseAdSettings(path, error));
        EXPECT_EQ(error, path + ": " + c.problem);
    }
    std::string error;
    const std::optional<HouseAdSettings> read =
        ReadHouseAdSettings(Write(With(kNetwork, "latency", "1")), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->latency, 1);
    EXPECT_EQ(read->fillRate, 0.5f);
    EXPECT_EQ(read->rewardedSeconds, 15);
    // The limit belongs to the range: exactly 1 is read, where 0.999 was refused above.
    const std::optional<HouseAdSettings> shortest =
        ReadHouseAdSettings(Write(With(kNetwork, "interstitialSeconds", "1")), error);
    ASSERT_TRUE(shortest) << error;
    EXPECT_EQ(shortest->interstitialSeconds, 1);
}

}  // namespace
}  // namespace th
