#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class ProgressionStatus : unsigned char { Start, Complete, Fail };

std::string_view ProgressionStatusName(ProgressionStatus status);

// How one full-screen ad show went, once it has ended: where in the game it was asked for, the
// kind of ad, and its results by the game's names for them ("SUCCES", "START", "WATCHED", ...).
struct AdShowRecord {
    std::string placement;
    std::string adType;
    std::string available;
    std::string started;
    std::string watch;
    friend bool operator==(const AdShowRecord&, const AdShowRecord&) = default;
};

// The analytics service: initialised once per run, then told of progress through the game as
// progression events with a status and one or two progression texts, and of every ended ad show.
// Sending never fails as far as the game can tell; a service that cannot deliver says so on the
// log and drops the event.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // An empty `progression2` means the event carries one text only.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2 = {}) = 0;
    virtual void AdShowEvent(const AdShowRecord& show) = 0;
};

// Test double: remembers the initialisations and every event in order, each kind on its own list.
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
    void AdShowEvent(const AdShowRecord& show) override { _adShows.push_back(show); }

    int Initializations() const { return _initializations; }
    const std::vector<Event>& Events() const { return _events; }
    const std::vector<AdShowRecord>& AdShows() const { return _adShows; }
    void Clear() {
        _events.clear();
        _adShows.clear();
    }

private:
    int _initializations = 0;
    std::vector<Event> _events;
    std::vector<AdShowRecord> _adShows;
};

}  // namespace th
