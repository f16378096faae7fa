#pragma once

#include <string>

namespace th {

// An X display for tests that open real windows: the session's own ($DISPLAY) when there is
// one, else a private Xvfb started on first use and stopped when the test program ends.
class VirtualDisplay {
public:
    static const VirtualDisplay& Get();

    bool IsAvailable() const { return !_name.empty(); }
    const std::string& Name() const { return _name; }  // ":12"
    const std::string& WhyMissing() const { return _whyMissing; }
    // A server of our own has a known screen: 1280x1024.
    bool IsPrivateServer() const { return _server > 0; }

    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    VirtualDisplay();
    void StartXvfb();

    std::string _name;
    std::string _whyMissing;
    int _server = -1;  // the Xvfb process this program started
};

}  // namespace th
