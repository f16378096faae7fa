#include "app/desktop/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace th {
namespace {

namespace fs = std::filesystem;

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "th-png-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(PngFileTest, WritesThePixelsTopRowFirstIntoFoldersItCreates) {
    // 2 x 2: red, green over blue, white.
    std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    fs::path path = folder / "Screenshots" / "deep" / "2x2_0.png";
    std::string error;

    ASSERT_TRUE(WritePng(path.string(), 2, 2, rgba, error)) << error;

    int width = 0, height = 0, channels = 0;
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + rgba.size()), rgba);
    stbi_image_free(read);
}

TEST_F(PngFileTest, RefusesWithAReasonAndWritesNothing) {
    std::ofstream(folder / "file") << "in the way";
    struct Case {
        const char* what;
        fs::path path;
        int width;
        std::size_t pixels;
        const char* reason;
    };
    const Case cases[] = {
        {"too few pixels", folder / "short.png", 2, 3, "wrong number"},
        {"no size", folder / "empty.png", 0, 0, "no pixels"},
        {"a file where a folder must go", folder / "file" / "shot.png", 1, 1, "cannot create"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<std::uint8_t> rgba(c.pixels * 4, 128);
        EXPECT_FALSE(WritePng(c.path.string(), c.width, c.width ? static_cast<int>(c.pixels) / c.width : 0,
                              rgba, error))
            << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.path.filename().string()), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
    }
}

}  // namespace
}  // namespace th
