#pragma once

#include <string>
#include <vector>

namespace th {

// Saves the last rendered frame as a PNG at a path relative to the game's data folder (the one
// its saves go to); missing folders are created and the file written is named on the log.
// Returns false (and the implementation logs why) when nothing was saved.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual bool Save(const std::string& relativePath) = 0;
};

// Test double and headless default: there is no rendered frame, so it only records the request.
class RecordingScreenCapture final : public ScreenCapture {
public:
    bool Save(const std::string& relativePath) override {
        _saved.push_back(relativePath);
        return true;
    }
    const std::vector<std::string>& Saved() const { return _saved; }

private:
    std::vector<std::string> _saved;
};

}  // namespace th
