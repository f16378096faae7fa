// The shipped sound files, and a folder whose files cannot all be used.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/SoundFolder.h"
#include "platform/core/DebugLog.h"

namespace th {
namespace {

namespace fs = std::filesystem;

// TH_SOURCE_DIR has to be a string literal, since it is joined to the rest at compile time.
constexpr const char* kShipped = TH_SOURCE_DIR "/assets/sounds";

// Returns a pointer into `clips`, good only while that vector lives unchanged, or null when no
// clip has the name.
const NamedClip* Named(const std::vector<NamedClip>& clips, const std::string& name) {
    for (const NamedClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

TEST(SoundFolderTest, EveryShippedSoundDecodesWholeAndTheyFitTheirBudget) {
    DebugLog log;
    const std::vector<NamedClip> lengths = ReadSoundFolder(kShipped, false, log);
    // The second read decodes the samples; the first, with false, fills in only the lengths. Both
    // share one log, so a complaint from either fails the test.
    const std::vector<NamedClip> decoded = ReadSoundFolder(kShipped, true, log);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // A file missing from this list escapes the mono and length checks, but still counts towards
    // the size budget below.
    const char* effects[] = {"chop",       "tree_fall",    "wood_pickup",   "coin_pickup", "build_step",
                             "build_done", "upgrade",      "gate_hit",      "gate_break",  "stone_throw",
                             "raider_hit", "raider_death", "soldier_death", "hero_hurt",   "hero_death",
                             "wave_start", "wave_won",     "defeat",        "click",       "countdown_tick",
                             "wood_wanted"};
    for (const char* name : effects) {
        const NamedClip* clip = Named(decoded, name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->clip.channels, 1)
            << name << ": placed sounds are mono, or the library cannot place them";
        EXPECT_LT(clip->clip.Seconds(), 2.5) << name;
    }
    for (const char* name : {"calm", "fight"}) {
        const NamedClip* clip = Named(decoded, name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->clip.Seconds(), 10) << name;
    }
    // The length a headless run counts with is the length the window plays.
    ASSERT_EQ(lengths.size(), decoded.size());
    std::uintmax_t bytes = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // Clips are paired by index, so both reads must list the folder in the same order.
        EXPECT_EQ(lengths[i].clip.frames, decoded[i].clip.frames) << decoded[i].name;
        EXPECT_TRUE(lengths[i].clip.samples.empty());
        // One sample per channel in each frame: 1000 frames of stereo make 2000 samples.
        EXPECT_EQ(decoded[i].clip.samples.size(),
                  static_cast<std::size_t>(decoded[i].clip.frames * decoded[i].clip.channels));
        // Counts the compressed files on disk, not the decoded samples.
        bytes += fs::file_size(fs::path(kShipped) / (decoded[i].name + ".ogg"));
    }
    EXPECT_LE(bytes, 600u * 1024) << "all the sounds together";
}

TEST(SoundFolderTest, AFileThatCannotBeUsedIsReportedAndTheOthersLoad) {
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("sound-folder-" + std::to_string(::getpid()));
    // A directory with a sound's extension: its name passes, but it cannot be read as a file. The
    // call also makes the parent folder that the copies need.
    fs::create_directories(folder / "folder.ogg");
    fs::copy_file(fs::path(kShipped) / "click.ogg", folder / "click.ogg");
    // The content is a good sound, so only the capitals and the space can get it refused.
    fs::copy_file(fs::path(kShipped) / "click.ogg", folder / "Loud Click.ogg");
    // Begins with the four bytes that open a real Ogg page, so looking at those alone would not
    // catch it.
    std::ofstream(folder / "broken.ogg") << "OggS but not really";
    std::ofstream(folder / "notes.txt") << "not a sound";
    {
        // Half a file: the stream's end is missing.
        std::ifstream whole(fs::path(kShipped) / "calm.ogg", std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(whole)), {});
        std::ofstream(folder / "cut.ogg", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }

    DebugLog log;
    const std::vector<NamedClip> clips = ReadSoundFolder(folder.string(), true, log);
    std::vector<std::string> names;
    for (const NamedClip& clip : clips) {
        names.push_back(clip.name);
    }
    // A directory listing promises no order, so this expects the reader to return the clips by
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"click", "cut"})) << "a cut file plays what it holds";
    EXPECT_GT(Named(clips, "cut")->clip.Seconds(), 1);
    EXPECT_TRUE(log.Contains("broken.ogg: not an Ogg Vorbis file"));
    EXPECT_TRUE(log.Contains("Loud Click.ogg: the name is not lower-case letters"));
    EXPECT_TRUE(log.Contains("folder.ogg: cannot read the file"));
    // Exactly three lines: neither notes.txt nor the cut file is reported.
    EXPECT_EQ(log.Lines().size(), 3u);

    DebugLog missing;
    // A folder that does not exist gives an empty list and a log line, not an exception.
    EXPECT_TRUE(ReadSoundFolder((folder / "nowhere").string(), true, missing).empty());
    EXPECT_TRUE(missing.Contains("no sounds: "));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace th
