#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/core/FileDescriptor.h"
#include "platform/device/AnalyticsSdk.h"

namespace th {

// The default analytics service: every event becomes one JSON line appended to analytics.jsonl
// in the given folder,
//   {"event":"progression","time":"2031-05-04T10:20:30.456Z","session":"5f0c...","status":"complete",
//    "progression1":"Level_2","progression2":"PlayTime_57"}
//   {"event":"ad","time":"2031-05-04T10:21:02.120Z","session":"5f0c...","placement":"player_revive",
//    "adType":"reward","available":"SUCCES","started":"START","watch":"WATCHED"}
// handed to the system as soon as it is sent, so a crash loses no event already sent. Only a
// regular file is appended to; a write that a full disk cuts short leaves the next line on a line
// of its own, so every line but the torn one still parses. The session id is drawn once per run. A file that
// cannot be opened or written is reported on the log once and the game plays on; later events are tried again
// but not reported again. With an `echo` stream every line is also written there (the command line's
// analytics log). With no folder (a run that keeps nothing on disk) events are only echoed.
class FileAnalytics final : public AnalyticsSdk {
public:
    FileAnalytics(std::filesystem::path folder, DebugLog& log, std::ostream* echo = nullptr);
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                          const std::string& progression2 = {}) override;
    void AdShowEvent(const AdShowRecord& show) override;

    const std::string& SessionId() const { return _session; }

private:
    bool Open();
    // Echoes the line when asked to and appends it to the file.
    void Write(const std::string& line);
    void Append(const std::string& line);
    void Failed(const std::string& reason);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    DebugLog& _log;
    std::ostream* _echo;
    std::string _session;
    FileDescriptor _file;
    bool _lineOpen = false;  // the file ends part-way through a line
    bool _failureReported = false;
};

}  // namespace th
