#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class ProgressionStatus : unsigned char { Start, Complete, Fail };

std::string_view ProgressionStatusName(ProgressionStatus status);

// The analytics service: initialised once per run, then told of progress through the game as
// progression events with a status and one or two progression texts. Sending never fails as far
// as the game can tell; a service that cannot deliver says so on the log and drops the event.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // An empty `progression2` means the event carries one text only.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2 = {}) = 0;
};

// Test double: remembers the initialisations and every event in order.
class RecordingAnalytics final : public AnalyticsSdk {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression1;
        std::string progression2;
        friend bool operator==(const Event&, const Event&) = default;
    };

    void Initialize() override { ++_initializations; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                          const std::string& progression2 = {}) override {
        _events.push_back({status, progression1, progression2});
    }

    int Initializations() const { return _initializations; }
    const std::vector<Event>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    int _initializations = 0;
    std::vector<Event> _events;
};

}  // namespace th
