/*
 * Runs LoadHouseAdSetup on real files and checks both what it returns and what it logs: once on
 * the shipped assets with command-line overrides, then on asset folders that give no usable
 * deployment. A usable setup leaves the log empty, while an unusable one yields no value and a
 * single warning.
 */
#include "app/headless/AdNetworkSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DebugLog.h"

namespace th {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

const std::string kShippedAssets = std::string(TH_SOURCE_DIR) + "/assets";

TEST(AdNetworkSetup, TheShippedFilesWithTheCommandLinesOverridesAndTheViewer) {
    AppOptions options;
    options.assetDir = kShippedAssets;
    // Zero has to count as a given value, not as "no override". Both numbers are exact in binary,
    // so the checks below can compare them with ==.
    options.adsFill = 0;
    options.adsLatency = 0.25f;
    DebugLog log;
    const std::optional<HouseAdSetup> setup = LoadHouseAdSetup(options, AdWatch::Cancel, log);
    // Stops the test here on failure, because the checks below dereference the optional.
    ASSERT_TRUE(setup);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(setup->settings.fillRate, 0);
    EXPECT_EQ(setup->settings.latency, 0.25f);
    EXPECT_EQ(setup->settings.watch, AdWatch::Cancel);
    EXPECT_GT(setup->settings.displayFailRate, 0) << "the file's value where nothing overrides it";
    EXPECT_EQ(setup->deployment.sdkKey.size(), 86u);
}

// A bad deployment leaves the run without ads, with one line that says why and never the key.
TEST(AdNetworkSetup, AFileThatCannotBeUsedSwitchesAdsOffWithOneLine) {
    const fs::path assets = fs::temp_directory_path() / ("ad-setup-test-" + std::to_string(::getpid()));
    fs::create_directories(assets / "ads");
    fs::copy_file(kShippedAssets + "/ads/house_network.json", assets / "ads" / "house_network.json");
    // 12 characters and 60 more make 72, all of them letters, so the length is the one thing wrong
    // with the key.
    const std::string key = "LocalTestKey" + std::string(60, 'x');
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // loader reads the file.
    std::ofstream(assets / "ads" / "deployment.json")
        << R"({"sdkKey": ")" << key
        << R"(", "bannerAdUnitId": "10ca1ad000000b01", "interstitialAdUnitId": "10ca1ad000000a02",
              "rewardedAdUnitId": "10ca1ad000000a03"})";
    struct Case {
        const char* name;
        std::string assetDir;
        std::string line;  // how it begins
    };
    const Case cases[] = {
        {"a bad key", assets.string(),
         "warning: ads are off: " + (assets / "ads" / "deployment.json").string() +
             ": /sdkKey: must be 86 letters and digits (it has 72 characters)"},
        {"no assets folder", "", "warning: ads are off: the game's assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions options;
        options.assetDir = c.assetDir;
        DebugLog log;
        EXPECT_FALSE(LoadHouseAdSetup(options, AdWatch::Watch, log));
        // ElementsAre with one matcher also fails on a second line or on none.
        EXPECT_THAT(log.Lines(), ElementsAre(AllOf(StartsWith(c.line), Not(HasSubstr(key)))));
    }
    fs::remove_all(assets);
}

}  // namespace
}  // namespace th
