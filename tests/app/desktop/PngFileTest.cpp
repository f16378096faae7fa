/*
 * Checks PNG writing, PNG reading and the lookup of sprite names, mostly against the real file
 * system. The fixture gives each test a fresh temporary folder, where pictures are written and
 * read back through stb_image or ReadPng, and where names and files that must be refused are set
 * up. A refusal has to return failure and also put a known piece of text in the error string, so
 * rewording those messages breaks these tests. The sprite name cases only compare paths and run
 * without the fixture.
 */
#include "app/desktop/PngFile.h"
#include "app/desktop/SpriteLibrary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace th {
namespace {

namespace fs = std::filesystem;

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "th-png-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer;
        // afterwards pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a link to a device can
    // be left in the folder.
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
    // Asking for 4 channels makes stb_image return RGBA whatever the file stores, so 2 x 2 pixels
    // come back as the 16 bytes compared below.
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + rgba.size()), rgba);
    stbi_image_free(read);
}

TEST_F(PngFileTest, RefusesWithAReasonAndWritesNothing) {
    // The temporary stream closes at the end of the statement, so a regular file already occupies
    // the name when the third case needs a folder there.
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
        // The height is derived from the pixel count: 3 pixels at width 2 give height 1, so 12
        // bytes are passed where 2 x 1 takes 8. Width 0 skips the division.
        EXPECT_FALSE(WritePng(c.path.string(), c.width, c.width ? static_cast<int>(c.pixels) / c.width : 0,
                              rgba, error))
            << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.path.filename().string()), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
    }
}

// A screenshot's name in the data folder can lead anywhere: a named pipe (which an open for
// writing would wait on for ever) or a device is refused, never written through.
TEST_F(PngFileTest, ANameThatIsNotAFileIsNeverWrittenThrough) {
    const fs::path pipe = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // On Linux /dev/full opens normally and fails only when written to, so the expected reason
    // shows that the kind of file was noticed.
    fs::create_symlink("/dev/full", folder / "device.png");
    const std::vector<std::uint8_t> rgba(4, 9);
    for (const auto& [name, reason] :
         {std::pair{"pipe.png", "(it is a named pipe)"}, {"device.png", "(it is a device)"}}) {
        SCOPED_TRACE(name);
        // The write runs on its own thread so that a blocked open can be timed out. Success
        // returns an empty string, which fails the search for the reason below.
        auto write = std::async(std::launch::async, [&, file = folder / name] {
            std::string error;
            return WritePng(file.string(), 1, 1, rgba, error) ? std::string() : error;
        });
        if (write.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Without a reader the wait below, and the future's destructor, would hang for ever.
            // O_NONBLOCK lets this open return at once, and the descriptor stays open until the
            // writer has finished.
            const int release = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // lets a blocked open go on
            write.wait();
            ::close(release);
            ADD_FAILURE() << "the write waited on the pipe";
            continue;
        }
        EXPECT_NE(write.get().find(reason), std::string::npos);
    }
    // The pipe must also not have been replaced by a regular file of the same name.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// Sprites come from scene files: whatever a file holds, reading it ends in pixels or a reason.
TEST_F(PngFileTest, ReadsBackWhatWasWrittenAndRefusesEverythingElseWithAReason) {
    // Partly and fully transparent pixels keep their colours here, so premultiplying by alpha or
    // clearing hidden colours would show up.
    const std::vector<std::uint8_t> rgba{255, 0,   0,   255, 0, 255, 0, 128, 0, 0, 255, 0,
                                         255, 255, 255, 255, 9, 9,   9, 9,   1, 2, 3,   4};
    std::string error;
    ASSERT_TRUE(WritePng((folder / "good.png").string(), 3, 2, rgba, error)) << error;
    PngPixels pixels;
    ASSERT_TRUE(ReadPng((folder / "good.png").string(), 8, pixels, error)) << error;
    EXPECT_EQ(pixels.width, 3);
    EXPECT_EQ(pixels.height, 2);
    EXPECT_EQ(pixels.rgba, rgba);

    std::ifstream in(folder / "good.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first half still holds the PNG signature, so this case gets as far as decoding, unlike
    // the text and empty files.
    std::ofstream(folder / "cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
    std::ofstream(folder / "text.png") << "not a picture at all";
    std::ofstream(folder / "empty.png");
    WritePng((folder / "wide.png").string(), 16, 1, std::vector<std::uint8_t>(16 * 4, 7), error);
    fs::create_directory(folder / "folder.png");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.png", "(no such file)"}, {"folder.png", "(it is a folder)"},
        {"text.png", "is not a PNG file"}, {"empty.png", "is not a PNG file"},
        {"cut.png", "cannot be decoded"},  {"wide.png", "is 16x1 pixels, more than 8 a side"},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left by the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(ReadPng((folder / c.file).string(), 8, pixels, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

TEST(SpriteFileTest, ASpriteIsReadOnlyFromInsideTheAssetsFolder) {
    struct Case {
        const char* name;
        const char* file;  // null: refused
    };
    // The second name would still resolve inside the assets folder, yet it is refused too.
    const Case cases[] = {
        {"sprites/gold.png", "/game/assets/sprites/gold.png"},
        {"./icons/../gold.png", nullptr},
        {"../secret.png", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<fs::path> file = SpriteFile("/game/assets", c.name, error);
        if (c.file) {
            EXPECT_EQ(file, fs::path(c.file)) << c.name;
        } else {
            EXPECT_FALSE(file) << c.name;
            EXPECT_NE(error.find("inside the assets folder"), std::string::npos) << c.name << ": " << error;
        }
    }
    std::string error;
    EXPECT_FALSE(SpriteFile("", "sprites/gold.png", error));
    EXPECT_NE(error.find("no assets folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace th
