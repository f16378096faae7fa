// A sprite the window cannot read is only a warning when the game runs; here it fails the build:
// every "sprite" that a shipped scene or template file names must be a PNG inside the assets
// folder that the window can show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/PngFile.h"
#include "app/desktop/SpriteLibrary.h"

namespace th {
namespace {

namespace fs = std::filesystem;

void CollectSprites(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == "sprite" && member.is_string()) {
                out.push_back(member.get<std::string>());
            } else {
                CollectSprites(member, out);
            }
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& element : value) {
            CollectSprites(element, out);
        }
    }
}

TEST(ShippedSpritesTest, EverySpriteTheShippedFilesNameCanBeShown) {
    const fs::path assets = fs::path(TH_SOURCE_DIR) / "assets";
    std::size_t checked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::vector<std::string> sprites;
        CollectSprites(nlohmann::json::parse(in), sprites);
        for (const std::string& sprite : sprites) {
            std::string error;
            const std::optional<fs::path> file = SpriteFile(assets, sprite, error);
            PngPixels pixels;
            EXPECT_TRUE(file && ReadPng(file->string(), 4096, pixels, error))
                << entry.path().filename() << " names sprite " << sprite << ": " << error;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u) << "the showcase's interface shows icons";
}

}  // namespace
}  // namespace th
