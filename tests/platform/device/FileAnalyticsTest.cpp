/*
 * Drives FileAnalytics against real files and reads back the JSON objects it appends, one per
 * line, to analytics.jsonl. Each test gets a temporary folder from the fixture, sends events
 * through one or more FileAnalytics objects and compares the file, the optional echo stream and
 * the warnings in the DebugLog. A second FileAnalytics on the same folder stands for a later run
 * of the game. Write failures are provoked through the file system itself, with paths that cannot
 * be opened or filled and with a limit on file size.
 */
#include "platform/device/FileAnalytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "support/FileSizeLimit.h"

namespace th {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class FileAnalyticsTest : public ::testing::Test {
protected:
    // The path may not exist, as when a test writes nothing; remove_all then does nothing. It
    // removes a symbolic link itself, not the link's target, which matters for the link to
    // /dev/full below.
    ~FileAnalyticsTest() override { fs::remove_all(_folder); }

    const fs::path& Folder() const { return _folder; }

    // Json::parse throws on a malformed line, so a torn line fails the calling test; the test that
    // expects torn lines parses them itself.
    std::vector<Json> Lines(const std::string& text) {
        std::vector<Json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }
    std::size_t Warnings(const DebugLog& log) {
        std::size_t count = 0;
        for (const std::string& line : log.Lines()) {
            count += line.find("analytics:") != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    // Only the path is made here, not the folder. The process id and test name keep parallel runs
    // and tests apart. current_test_info() is null outside a running test, but gtest constructs
    // the fixture within one.
    fs::path _folder =
        fs::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(FileAnalyticsTest, AppendsOneLinePerEventWithTimeSessionStatusAndTexts) {
    DebugLog log;
    std::ostringstream echo;
    std::string firstSession;
    {
        FileAnalytics analytics(Folder() / "data", log, &echo);
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1");
        analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_1", "PlayTime_57");
        firstSession = analytics.SessionId();
    }
    // Neither Initialize nor an echo this time: the event must still reach the file, and the echo
    // must hold only the first run's two lines.
    FileAnalytics later(Folder() / "data", log);
    later.ProgressionEvent(ProgressionStatus::Fail, "Level_2", "PlayTime_3");

    std::ostringstream text;
    // Read while `later` is still alive, so an event must be in the file by the time its call
    // returns.
    text << std::ifstream(Folder() / "data" / "analytics.jsonl").rdbuf();
    const std::vector<Json> lines = Lines(text.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["status"], "start");
    EXPECT_EQ(lines[0]["progression1"], "Level_1");
    EXPECT_FALSE(lines[0].contains("progression2"));
    EXPECT_EQ(lines[1]["status"], "complete");
    EXPECT_EQ(lines[1]["progression2"], "PlayTime_57");
    EXPECT_EQ(lines[2]["status"], "fail");
    for (const Json& line : lines) {
        EXPECT_EQ(line["event"], "progression");
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    }
    EXPECT_EQ(lines[0]["session"], firstSession);
    EXPECT_EQ(lines[1]["session"], firstSession);
    EXPECT_NE(lines[2]["session"], firstSession) << "a new run, a new session";
    EXPECT_EQ(Lines(echo.str()), std::vector<Json>(lines.begin(), lines.begin() + 2));
    EXPECT_EQ(Warnings(log), 0u);
}

TEST_F(FileAnalyticsTest, AnEndedAdShowIsOneLineWithItsPlacementKindAndResults) {
    DebugLog log;
    std::ostringstream echo;
    FileAnalytics analytics(Folder(), log, &echo);
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1");
    analytics.AdShowEvent({"player_revive", "reward", "SUCCES", "START", "CANCELED"});
    analytics.AdShowEvent({"fort_level_up\xff", "reward", "NOT_AVAILABLE", "DEFAULT_VALUE", "DEFAULT_VALUE"});

    std::ostringstream text;
    text << std::ifstream(Folder() / "analytics.jsonl").rdbuf();
    const std::vector<Json> lines = Lines(text.str());
    ASSERT_EQ(lines.size(), 3u);
    Json show = lines[1];
    // Date 10, "T" 1, time with milliseconds 12, "Z" 1: 24 characters.
    EXPECT_EQ(show["time"].get<std::string>().size(), 24u);
    EXPECT_EQ(show["session"], lines[0]["session"]);
    // The time and session differ from run to run; without them the whole object can be compared,
    // which also catches an unexpected extra field.
    show.erase("time");
    show.erase("session");
    EXPECT_EQ(show, Json::parse(R"({"event": "ad", "placement": "player_revive", "adType": "reward",
                                    "available": "SUCCES", "started": "START", "watch": "CANCELED"})"));
    EXPECT_EQ(lines[2]["placement"], "fort_level_up\uFFFD") << "a byte that is not UTF-8 is replaced";
    EXPECT_EQ(Lines(echo.str()), lines);
}

// `what` is both the trace label and the name of the case's folder, so each must be unique and
// usable as a file name.
struct BrokenFolder {
    const char* what;
    void (*make)(const fs::path& folder);
};

TEST_F(FileAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheEventsStillEcho) {
    const BrokenFolder cases[] = {
        {"the folder is a file", [](const fs::path& folder) { std::ofstream(folder) << "x"; }},
        {"the log is a folder",
         [](const fs::path& folder) { fs::create_directories(folder / "analytics.jsonl"); }},
        {"the disk is full",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             // On Linux /dev/full opens normally but fails each write for lack of space, so here
             // the error comes from writing, not from opening.
             fs::create_symlink("/dev/full", folder / "analytics.jsonl");
         }},
    };
    for (const BrokenFolder& row : cases) {
        SCOPED_TRACE(row.what);
        const fs::path folder = Folder() / row.what;
        // The first case writes a plain file at `folder`, and an ofstream does not create missing
        // parents.
        fs::create_directories(Folder());
        row.make(folder);
        DebugLog log;
        std::ostringstream echo;
        FileAnalytics analytics(folder, log, &echo);
        analytics.Initialize();
        for (int i = 0; i < 3; ++i) {
            analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1");
        }
        EXPECT_EQ(Warnings(log), 1u);
        EXPECT_EQ(Lines(echo.str()).size(), 3u);
    }
}

// A full disk stops a write part-way through its line. Whatever follows, in this run once there
// is room again or in the next run, starts on a line of its own.
TEST_F(FileAnalyticsTest, AfterALineCutShortTheNextEventStartsALineOfItsOwn) {
    const fs::path file = Folder() / "analytics.jsonl";
    DebugLog log;
    {
        FileAnalytics analytics(Folder(), log);
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1");
        {
            // The event's line is longer than 40 bytes, so only its beginning fits. The file then
            // stands exactly at the limit, which leaves no room for the next event.
            const FileSizeLimit fullDisk(fs::file_size(file) + 40);
            analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_1", "PlayTime_57");
            analytics.ProgressionEvent(ProgressionStatus::Start, "Level_2");  // nothing of it fits
        }
        analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_2", "PlayTime_3");
        // Declared after `analytics`, so it is destroyed first; the size is taken anew because the
        // Level_2 failure has just been added.
        const FileSizeLimit fullDisk(fs::file_size(file) + 20);
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_3");  // cut short as the run ends
    }
    FileAnalytics nextRun(Folder(), log);
    nextRun.ProgressionEvent(ProgressionStatus::Start, "Level_4");

    std::ifstream in(file);
    std::vector<std::string> parsed;
    int torn = 0;
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a bad line comes back as a discarded value. An empty line would
        // too, so the count below also shows that no blank lines were added.
        const Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            ++torn;
        } else {
            parsed.push_back(event["progression1"].get<std::string>() + " " +
                             event["status"].get<std::string>());
        }
    }
    // The two are Level_1's completion and Level_3's start; Level_2's start left no bytes at all.
    EXPECT_EQ(torn, 2);
    EXPECT_EQ(parsed, (std::vector<std::string>{"Level_1 start", "Level_2 fail", "Level_4 start"}));
    // Three events failed in the first run but share one warning, and the next run, using the same
    // log, adds none.
    EXPECT_EQ(Warnings(log), 1u);
}

TEST_F(FileAnalyticsTest, WithNoFolderEventsAreOnlyEchoedAndNothingIsReported) {
    DebugLog log;
    std::ostringstream echo;
    FileAnalytics analytics({}, log, &echo);
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_1", "PlayTime_3");
    EXPECT_EQ(Warnings(log), 0u);
    EXPECT_EQ(Lines(echo.str()).size(), 2u);
    // An empty folder joined with the file name would give this relative path, in the working
    // directory.
    EXPECT_FALSE(fs::exists("analytics.jsonl"));
}

}  // namespace
}  // namespace th
