#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// The game's debug log: plain text lines. Tests read the lines back; a front end may echo
// them (stderr, a file). Only the most recent lines are kept so a long run stays bounded.
class DebugLog {
public:
    using Echo = std::function<void(std::string_view line)>;

    void Write(std::string_view line);
    void Warn(std::string_view line);  // a warning: written with a "warning: " prefix
    // A warning the player must see, not only whoever reads the log: written as a warning, and
    // kept for the front end to show on screen.
    void Notify(std::string_view line);

    void SetEcho(Echo echo) { _echo = std::move(echo); }
    const std::deque<std::string>& Lines() const { return _lines; }
    const std::vector<std::string>& Notices() const { return _notices; }
    std::size_t Count(std::string_view line) const;
    bool Contains(std::string_view fragment) const;
    void Clear() {
        _lines.clear();
        _notices.clear();
    }

private:
    static constexpr std::size_t kKeep = 100000;
    std::deque<std::string> _lines;
    std::vector<std::string> _notices;
    Echo _echo;
};

}  // namespace th
