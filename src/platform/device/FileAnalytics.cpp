#include "platform/device/FileAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "platform/core/TextFile.h"

namespace th {
namespace {

std::string NewSessionId() {
    std::random_device device;
    const auto high = static_cast<unsigned long long>(device());
    const auto low = static_cast<unsigned long long>(device());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08llx%08llx", high & 0xffffffffull, low & 0xffffffffull);
    return hex;
}

// UTC to the millisecond, as ISO 8601 writes it.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// Every event opens with its kind, the time and the run's session.
nlohmann::ordered_json Stamped(const char* kind, const std::string& session) {
    return {{"event", kind}, {"time", UtcNow()}, {"session", session}};
}

// Texts come from the game; a byte that is not UTF-8 must not stop the line being written.
std::string LineOf(const nlohmann::ordered_json& event) {
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// A run that stopped at a full disk may have left half a line at the end.
bool EndsPartWayThroughALine(int fd, off_t size) {
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path folder, DebugLog& log, std::ostream* echo)
    : _folder(std::move(folder)),
      _path(_folder / "analytics.jsonl"),
      _log(log),
      _echo(echo),
      _session(NewSessionId()) {}

// Opening at initialisation makes a folder that cannot be written show up at the start of the
// run rather than at the first won wave.
void FileAnalytics::Initialize() {
    if (!_folder.empty()) {
        Open();
    }
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2) {
    nlohmann::ordered_json event = Stamped("progression", _session);
    event["status"] = ProgressionStatusName(status);
    event["progression1"] = progression1;
    if (!progression2.empty()) {
        event["progression2"] = progression2;
    }
    Write(LineOf(event));
}

void FileAnalytics::AdShowEvent(const AdShowRecord& show) {
    nlohmann::ordered_json event = Stamped("ad", _session);
    event["placement"] = show.placement;
    event["adType"] = show.adType;
    event["available"] = show.available;
    event["started"] = show.started;
    event["watch"] = show.watch;
    Write(LineOf(event));
}

void FileAnalytics::Write(const std::string& line) {
    if (_echo) {
        *_echo << line << std::flush;
    }
    if (!_folder.empty()) {
        Append(line);
    }
}

bool FileAnalytics::Open() {
    if (_file.IsOpen()) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        Failed("cannot create the folder: " + error.message());
        return false;
    }
    ReadProblem problem;
    std::optional<OpenedFile> opened = OpenFileToAppend(_path.string(), problem);
    if (!opened) {
        Failed(problem.text);
        return false;
    }
    _file = std::move(opened->fd);
    _lineOpen = EndsPartWayThroughALine(_file.Get(), opened->status.st_size);
    return true;
}

// One write per line with O_APPEND, so lines of two runs on the same folder never interleave
// within a line. A write that stops part-way (a full disk) leaves half a line; the next line then
// starts on a line of its own, so the torn one is the only line that does not parse.
void FileAnalytics::Append(const std::string& line) {
    if (!Open()) {
        return;
    }
    const std::string text = _lineOpen ? "\n" + line : line;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(_file.Get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            _lineOpen = written > 0 ? text[written - 1] != '\n' : _lineOpen;
            Failed(std::string("cannot write: ") + (n < 0 ? std::strerror(errno) : "nothing written"));
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    _lineOpen = false;
}

void FileAnalytics::Failed(const std::string& reason) {
    if (_failureReported) {
        return;
    }
    _failureReported = true;
    _log.Warn("analytics: " + _path.string() + ": " + reason + "; events are not recorded, the game goes on");
}

}  // namespace th
