#include "platform/device/AdSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/device/ScriptedAdSdk.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Something that listens; what it hears is kept by the test, so a call that reached a removed
// receiver would show in the test's own list.
class Receiver final : public Component {};

// Runs a step of the test's own inside a frame.
class DuringFrame final : public Component {
public:
    void OnFrame() override {
        if (step) {
            std::exchange(step, nullptr)();
        }
    }
    std::function<void()> step;
};

Receiver& ListeningReceiver(TestEngine& t, const std::string& name, std::vector<std::string>& heard) {
    Receiver& receiver = t.engine.CreateObject(name).AddComponent<Receiver>();
    t.Ads().AddLoadedListener(AdFormat::Rewarded, receiver, [&heard, name](const std::string&) {
        heard.push_back(name + " heard loaded");
    });
    return receiver;
}

TEST(AdSdk, ANotificationQueuedForAReceiverRemovedBeforeItArrivesNeverReachesIt) {
    TestEngine t;
    std::vector<std::string> heard;
    Receiver& gone = ListeningReceiver(t, "Gone", heard);
    ListeningReceiver(t, "Staying", heard);
    DuringFrame& frame = t.engine.CreateObject("Frame").AddComponent<DuringFrame>();
    t.Step();

    // Queued in a frame whose end removes the receiver; delivered in the next frame's step 2.
    frame.step = [&] {
        t.Ads().CompleteLoad(AdFormat::Rewarded);
        t.engine.Destroy(gone.Object());
    };
    t.Step();
    EXPECT_THAT(heard, IsEmpty()) << "delivered at the next frame, not within the call";
    t.Step();
    EXPECT_THAT(heard, ElementsAre("Staying heard loaded"));
}

TEST(AdSdk, ListenersOfAnEngineThatIsGoneAreNeverCalledFromTheNext) {
    ScriptedAdSdk sdk;
    std::vector<std::string> heard;
    {
        TestEngine first(1, &sdk);
        Receiver& receiver = first.engine.CreateObject("First").AddComponent<Receiver>();
        sdk.AddLoadedListener(AdFormat::Interstitial, receiver,
                              [&heard](const std::string&) { heard.push_back("first engine"); });
        sdk.CompleteLoad(AdFormat::Interstitial);  // queued on the first engine, which never steps again
    }
    TestEngine second(1, &sdk);
    Receiver& receiver = second.engine.CreateObject("Second").AddComponent<Receiver>();
    sdk.AddLoadedListener(AdFormat::Interstitial, receiver,
                          [&heard](const std::string&) { heard.push_back("second engine"); });
    sdk.CompleteLoad(AdFormat::Interstitial);
    second.Step();
    EXPECT_THAT(heard, ElementsAre("second engine"));
}

TEST(AdSdk, AListenerAddedWhileANotificationIsDeliveredHearsTheNextOne) {
    TestEngine t;
    std::vector<std::string> heard;
    Receiver& receiver = t.engine.CreateObject("Receiver").AddComponent<Receiver>();
    // Enough listeners that adding one moves them all.
    for (int i = 0; i < 8; ++i) {
        t.Ads().AddHiddenListener(AdFormat::Rewarded, receiver, [&, i](const std::string&) {
            heard.push_back("old " + std::to_string(i));
            if (i == 0) {
                t.Ads().AddHiddenListener(AdFormat::Rewarded, receiver,
                                          [&](const std::string&) { heard.push_back("new"); });
            }
        });
    }
    t.Ads().Hide(AdFormat::Rewarded);
    t.Step();
    EXPECT_EQ(heard.size(), 8u);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "new"), 0);
    heard.clear();
    t.Ads().Hide(AdFormat::Interstitial);  // another format's notice reaches none of them
    t.Ads().Hide(AdFormat::Rewarded);
    t.Step();
    EXPECT_EQ(heard.size(), 9u);
    EXPECT_EQ(heard.back(), "new");
}

}  // namespace
}  // namespace th
