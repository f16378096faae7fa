#include "app/headless/AppPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace th {
namespace {

namespace fs = std::filesystem;

class AssetRoot : public ::testing::Test {
protected:
    AssetRoot()
        // ctest runs these side by side in separate processes: the folder is the process's own.
        : _top(fs::temp_directory_path() /
               ("th-assets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(_top);
    }
    ~AssetRoot() override { fs::remove_all(_top); }
    fs::path MakeAssets(const fs::path& dir) {
        fs::create_directories(dir / "scenes");
        return dir;
    }
    fs::path _top;
};

TEST_F(AssetRoot, AnInstalledPrefixIsFoundFromItsBinary) {
    fs::path assets = MakeAssets(_top / "prefix" / "share" / "timberhold" / "assets");
    for (const char* binaries : {"games", "bin"}) {
        EXPECT_EQ(FindAssetRoot(_top / "prefix" / binaries / "timberhold"), assets) << binaries;
    }
}

// The build folder's link to the sources' assets is what lets a build anywhere run the game;
// away from any assets nothing is found, so an installed copy cannot wander into sources.
TEST_F(AssetRoot, ABuildFolderFindsTheSourcesThroughItsLinkAndNothingElseIsSearched) {
    const std::optional<fs::path> fromBuild = FindAssetRoot(TH_BINARY);
    ASSERT_TRUE(fromBuild);
    EXPECT_EQ(*fromBuild, fs::path(TH_BINARY).parent_path() / "assets");
    EXPECT_TRUE(fs::equivalent(*fromBuild, fs::path(TH_SOURCE_DIR) / "assets"));
    MakeAssets(_top / "assets");
    EXPECT_EQ(FindAssetRoot(_top / "a" / "b" / "c" / "d" / "timberhold"), std::nullopt)
        << "four levels up is beyond the search";
    EXPECT_EQ(FindAssetRoot(fs::path()), std::nullopt) << "an unknown executable location";
}

TEST_F(AssetRoot, AGivenSceneStillTakesTheAssetsFromTheGame) {
    AppOptions options;
    options.scenePath = (_top / "elsewhere" / "mine.scene.json").string();
    options.dataDir = (_top / "data").string();
    std::string error;
    ASSERT_TRUE(ResolveAppPaths(options, error)) << error;
    // Looks for a scenes folder instead of an exact path, since the result may depend on where the
    // test program runs.
    EXPECT_TRUE(fs::is_directory(fs::path(options.assetDir) / "scenes"));
    EXPECT_EQ(options.scenePath, (_top / "elsewhere" / "mine.scene.json").string());
}

}  // namespace
}  // namespace th
