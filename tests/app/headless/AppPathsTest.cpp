/*
 * Checks how the assets folder is found from the executable's path, and that naming a scene does
 * not change where the assets come from. The fixture clears a temporary tree before and after each
 * test, and a test creates in it just the folders it wants found.
 */
#include "app/headless/AppPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace th {
namespace {

namespace fs = std::filesystem;

class AssetRoot : public ::testing::Test {
protected:
    AssetRoot()
        : _top(fs::temp_directory_path() /
               ("th-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
        fs::remove_all(_top);
    }
    ~AssetRoot() override { fs::remove_all(_top); }
    fs::path MakeAssets(const fs::path& dir) {
        fs::create_directories(dir / "scenes");
        return dir;
    }
    fs::path _top;
};

// The binary itself is never created: its path alone leads from prefix/bin to prefix/share.
TEST_F(AssetRoot, AnInstalledPrefixIsFoundFromItsBinary) {
    fs::path assets = MakeAssets(_top / "prefix" / "share" / "timberhold" / "assets");
    EXPECT_EQ(FindAssetRoot(_top / "prefix" / "bin" / "timberhold"), assets);
}

TEST_F(AssetRoot, ABuildFolderAwayFromTheSourceTreeFallsBackToTheConfiguredSources) {
    const fs::path sources = fs::path(TH_SOURCE_DIR) / "assets";
    EXPECT_EQ(FindAssetRoot(_top / "a" / "b" / "c" / "d" / "timberhold"), sources);
    EXPECT_EQ(FindAssetRoot(fs::path()), sources) << "an unknown executable location";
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
