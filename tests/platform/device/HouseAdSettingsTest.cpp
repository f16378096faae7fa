/*
 * Checks the two readers of ad settings, ReadAdDeployment and ReadHouseAdSettings, against JSON
 * files on disk. With builds a settings object with one value changed, SettingsFile writes it to a
 * temporary folder, and the test hands the path to a reader. A refused file must give an empty
 * result and an error made of the path, the setting's name after a slash, and the problem. The
 * shipped asset files go through the same readers, so a bad edit to them fails here too.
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

// 12 + 74 = 86 characters, the length the reader asks for, all of them letters.
const std::string kKey = "LocalTestKey" + std::string(74, 'x');
// Two characters short on purpose: a case can use it as it is to fail on length, or add two bytes
// to reach 86 and fail on a chosen character instead.
const std::string kBadKey = "NearlyAKey" + std::string(74, 'y');  // 84 characters

using Fields = std::vector<std::pair<std::string, std::string>>;

// The values are raw JSON text, so strings carry their own quotes; that lets a case swap in a
// number or a boolean as easily as a string.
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
    // The search is case-sensitive, so "sdkkey" is not found and is added beside "sdkKey". An
    // empty value removes only a key that is present; for an absent key it would be appended and
    // give broken JSON.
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
        // The first field opens the object and later ones are preceded by a comma, giving for
        // example {"latency": 1, "fillRate": 0.5}.
        json += (json.empty() ? "{\"" : ", \"") + name + "\": " + text;
    }
    return json + "}";
}

class SettingsFile : public ::testing::Test {
protected:
    // remove_all accepts a folder that does not exist, so a test that never calls Write cleans up
    // without an error.
    ~SettingsFile() override { fs::remove_all(_folder); }
    std::string Write(const std::string& text) {
        fs::create_directories(_folder);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Opening it truncates the file, so each case replaces the one
        // before.
        std::ofstream(_folder / "ads.json") << text;
        return (_folder / "ads.json").string();
    }
    // The process id keeps test processes running at the same time out of each other's folders.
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
    // Positions in the messages count from 1 and lengths count bytes: the 84-character key plus
    // "-z" has the right length and fails at character 85, and so does the accented letter, which
    // is two bytes in UTF-8. The last unit case repeats the interstitial id, which is well formed
    // but must be unique.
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
        // Forty characters rather than the whole key, so that a message quoting a shortened key
        // fails as well.
        EXPECT_THAT(error, Not(HasSubstr(kKey.substr(0, 40))));
        EXPECT_THAT(error, Not(HasSubstr(kBadKey.substr(0, 40))));
    }
    std::string error;
    // The folder exists by now because the loop wrote to it, so only the file itself is absent.
    EXPECT_FALSE(ReadAdDeployment((_folder / "missing.json").string(), error));
    EXPECT_THAT(error, EndsWith("missing.json: /: cannot read the file (no such file)"));
}

TEST_F(SettingsFile, ANetworkSettingOutOfItsRangeIsNamed) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // The limits differ: a latency may be 0, but an ad's length must be above 0. Quoted numbers
    // and booleans are refused rather than converted, and 1e300, valid JSON but too large for a
    // float, gets the same message as a length of 0.
    const Case cases[] = {
        {With(kNetwork, "latency", "-1"), "/latency: must be a number of seconds of at least 0"},
        {With(kNetwork, "fillRate", "1.5"), "/fillRate: must be a number from 0 to 1"},
        {With(kNetwork, "displayFailRate", "\"0.1\""), "/displayFailRate: must be a number from 0 to 1"},
        {With(kNetwork, "displayFailRate", "true"), "/displayFailRate: must be a number from 0 to 1"},
        {With(kNetwork, "rewardedSeconds", "0"), "/rewardedSeconds: must be a number of seconds above 0"},
        {With(kNetwork, "interstitialSeconds", "1e300"),
         "/interstitialSeconds: must be a number of seconds above 0"},
        {With(kNetwork, "rewardedSeconds", ""), "/rewardedSeconds: missing"},
        {With(kNetwork, "fill", "1"), "/fill: unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write(c.text);
        std::string error;
        EXPECT_FALSE(ReadHouseAdSettings(path, error));
        EXPECT_EQ(error, path + ": " + c.problem);
    }
    std::string error;
    // "1" is the value latency already has, so this is kNetwork unchanged: proof that the cases
    // above fail for their one change and not for the base they share.
    const std::optional<HouseAdSettings> read =
        ReadHouseAdSettings(Write(With(kNetwork, "latency", "1")), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->latency, 1);
    EXPECT_EQ(read->fillRate, 0.5f);
    EXPECT_EQ(read->rewardedSeconds, 15);
}

}  // namespace
}  // namespace th
