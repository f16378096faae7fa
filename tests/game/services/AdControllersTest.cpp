// The interstitial and rewarded controllers against the scripted network: the load retries, the
// reloads after a show, and the flags and outcome record that each sequence of notifications
// leaves, with the record of every ended show sent to analytics once.

#include <gtest/gtest.h>

#include <vector>

#include "game/services/AdsFixtures.h"

namespace th {
namespace {

constexpr AdFormat kInterstitial = AdFormat::Interstitial;
constexpr AdFormat kRewarded = AdFormat::Rewarded;

// Fails the pending load of the format and returns the game time from the failure's arrival to
// the next load asked for.
double FailAndTimeTheRetry(AdsWorld& w, AdFormat format) {
    // The count is taken before the failure goes out, so the retry shows up as a load beyond it.
    const std::size_t loads = w.Loads(format);
    w.network().FailLoad(format);
    w.Step();
    // The scripted failure arrives in the step above, so the wait is measured from here and not
    // from the FailLoad call.
    const double failedAt = w.Now();
    // 6400 frames of 1/64 s are 100 s of game time, well past the longest expected wait of 64 s.
    // The bound makes a retry that is not asked for end the loop instead of hanging the test.
    for (int frame = 0; frame < 100 * 64 && w.Loads(format) == loads; ++frame) {
        w.Step();
    }
    // A missing retry gives -1, which no expected wait can equal. The wait comes from the
    // network's own record of when the load was asked for.
    return w.Loads(format) > loads ? w.network().LoadTimes(format).back() - failedAt : -1;
}

TEST(AdControllers, FailedLoadsWaitTwiceAsLongEachTimeUpToAMinuteAndASuccessStartsAgainAtTwo) {
    for (AdFormat format : {kInterstitial, kRewarded}) {
        SCOPED_TRACE(AdFormatName(format));
        AdsWorld w;
        ASSERT_EQ(w.Loads(format), 1u) << "the first load is asked for at creation";
        std::vector<double> waits;
        for (int failure = 0; failure < 7; ++failure) {
            waits.push_back(FailAndTimeTheRetry(w, format));
        }
        // The wait doubles with the count of failures, 2 for the first and 64 for the sixth, and
        // stops growing there: the seventh waits 64, not 128, although the count below still goes
        // on to 7. The doubles can be compared exactly because frames of 1/64 s add up without
        // rounding.
        EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
        EXPECT_EQ(w.RetryAttempt(format), 7);

        w.Load(format);
        EXPECT_EQ(w.RetryAttempt(format), 0);
        // Shown and closed, it loads again; that load fails and waits the shortest time.
        w.Show(format, "building_level_up");
        w.network().Display(format);
        w.network().Hide(format);
        w.Step();
        // The step above delivered both the display and the close, and the controller asked for
        // its reload in it, so there is a pending load to fail. With the count back at 0 this
        // failure is number one again and waits 2 s.
        EXPECT_EQ(FailAndTimeTheRetry(w, format), 2);
    }
}

enum class Ending { DisplayFailed, Hidden };

TEST(AdControllers, ADisplayFailureOrAClosedAdLoadsAgainAtOnceAndKeepsTheCountOfFailures) {
    for (AdFormat format : {kInterstitial, kRewarded}) {
        for (Ending ending : {Ending::DisplayFailed, Ending::Hidden}) {
            SCOPED_TRACE(std::string(AdFormatName(format)) +
                         (ending == Ending::Hidden ? " hidden" : " display failed"));
            AdsWorld w;
            // The first failure brings the second load 2 s later; that second load is the one
            // failed next, which sets the count to 2 and a retry 4 s away.
            FailAndTimeTheRetry(w, format);
            w.network().FailLoad(format);
            w.Step();  // two failures in a row: the next attempt comes 4 s from now
            const double secondFailure = w.Now();
            ASSERT_EQ(w.RetryAttempt(format), 2);

            w.StepSeconds(1);
            // No load has completed, so this show goes out with nothing loaded. The reload must
            // follow the end of the show all the same.
            w.Show(format, "player_revive");
            if (ending == Ending::Hidden) {
                w.network().Display(format);
                w.network().Hide(format);
            } else {
                w.network().FailDisplay(format);
            }
            w.Step();
            // This is the third load, about one second after the failure and so ahead of the
            // waiting retry. It comes from the end of the show, and only a completed load would
            // clear the count, which is why the count stays at 2.
            EXPECT_EQ(w.network().LoadTimes(format).back(), w.Now()) << "in the frame the show ended";
            EXPECT_EQ(w.RetryAttempt(format), 2);

            w.StepSeconds(4);
            const std::vector<double>& loads = w.network().LoadTimes(format);
            // The four are the load at creation, the retry after 2 s, the reload after the show
            // and the retry after 4 s. The reload does not cancel the waiting timer, and the timer
            // keeps its original due time, so the last load is 4 s after the failure and not after
            // the show.
            ASSERT_EQ(loads.size(), 4u) << "the retry already under way still comes";
            EXPECT_EQ(loads.back() - secondFailure, 4);
        }
    }
}

enum class Note { Loaded, DisplayFailed, Displayed, Clicked, RewardEarned, Hidden };

// Sends one notification and steps one frame, so the controller has handled it before the next is
// sent and the order in a case's list is the order it sees.
void Send(AdsWorld& w, AdFormat format, Note note) {
    ScriptedAdSdk& network = w.network();
    switch (note) {
        case Note::Loaded:
            network.CompleteLoad(format);
            break;
        case Note::DisplayFailed:
            network.FailDisplay(format);
            break;
        case Note::Displayed:
            network.Display(format);
            break;
        case Note::Clicked:
            network.Click(format);
            break;
        case Note::RewardEarned:
            // The reward takes no format: it reaches the rewarded controller whatever the row
            // says, so only rewarded rows may list it.
            network.EarnReward();
            break;
        case Note::Hidden:
            network.Hide(format);
            break;
    }
    w.Step();
}

// One row is a script of notifications and the state it must leave. The three last strings are
// compared letter for letter with the outcome record, so they must be spelled as the controllers
// write them.
struct ShowCase {
    const char* what;
    AdFormat format;
    // When false, the load asked for at creation is still pending at the time of the show.
    bool loadedBeforeTheShow;
    std::vector<Note> notes;  // after the show, one a frame
    // Also decides whether analytics must hold one record or none.
    bool ended;
    bool watched;  // rewarded only
    const char* available;
    const char* started;
    const char* watch;
};

TEST(AdControllers, TheNotificationsOfAShowSetItsFlagsAndOutcomeAndAnEndedShowIsReportedOnce) {
    using enum Note;
    // In these rows, `available` is settled by the show and turns from NOT_AVAILABLE to WAITED if
    // an ad is displayed after all. `started` becomes FAIL only for an ad that was loaded. In
    // `watch` the first of click and reward wins, and closing with neither gives CANCELED for a
    // rewarded ad but WATCHED for an interstitial.
    const ShowCase cases[] = {
        {"rewarded, closed early",
         kRewarded,
         true,
         {Displayed, Hidden},
         true,
         false,
         "SUCCES",
         "START",
         "CANCELED"},
        {"rewarded, clicked then watched",
         kRewarded,
         true,
         {Displayed, Clicked, RewardEarned, Hidden},
         true,
         true,
         "SUCCES",
         "START",
         "CLICKED"},
        {"rewarded, watched then clicked",
         kRewarded,
         true,
         {Displayed, RewardEarned, Clicked, Hidden},
         true,
         true,
         "SUCCES",
         "START",
         "WATCHED"},
        {"rewarded, the reward ends the show while the ad is on screen",
         kRewarded,
         true,
         {Displayed, RewardEarned},
         true,
         true,
         "SUCCES",
         "START",
         "WATCHED"},
        {"rewarded, a reward without a display",
         kRewarded,
         true,
         {RewardEarned},
         true,
         true,
         "SUCCES",
         "DEFAULT_VALUE",
         "DEFAULT_VALUE"},
        {"rewarded, a loaded ad fails to display",
         kRewarded,
         true,
         {DisplayFailed},
         true,
         false,
         "SUCCES",
         "FAIL",
         "DEFAULT_VALUE"},
        {"rewarded, nothing loaded and the display fails",
         kRewarded,
         false,
         {DisplayFailed},
         true,
         false,
         "NOT_AVAILABLE",
         "DEFAULT_VALUE",
         "DEFAULT_VALUE"},
        {"rewarded, nothing loaded yet displayed",
         kRewarded,
         false,
         {Displayed, RewardEarned, Hidden},
         true,
         true,
         "WAITED",
         "START",
         "WATCHED"},
        {"rewarded, never answered",
         kRewarded,
         true,
         {},
         false,
         false,
         "SUCCES",
         "DEFAULT_VALUE",
         "DEFAULT_VALUE"},
        {"interstitial, closed without a click",
         kInterstitial,
         true,
         {Displayed, Hidden},
         true,
         false,
         "SUCCES",
         "START",
         "WATCHED"},
        {"interstitial, clicked then closed",
         kInterstitial,
         true,
         {Displayed, Clicked, Hidden},
         true,
         false,
         "SUCCES",
         "START",
         "CLICKED"},
        {"interstitial, still on screen",
         kInterstitial,
         true,
         {Displayed},
         false,
         false,
         "SUCCES",
         "START",
         "DEFAULT_VALUE"},
        {"interstitial, a loaded ad fails to display",
         kInterstitial,
         true,
         {DisplayFailed},
         true,
         false,
         "SUCCES",
         "FAIL",
         "DEFAULT_VALUE"},
        {"interstitial, nothing loaded and the display fails",
         kInterstitial,
         false,
         {DisplayFailed},
         true,
         false,
         "NOT_AVAILABLE",
         "DEFAULT_VALUE",
         "DEFAULT_VALUE"},
    };
    for (const ShowCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so flags, show counts and analytics records start empty.
        AdsWorld w;
        if (row.loadedBeforeTheShow) {
            Send(w, row.format, Loaded);
        }
        // No step follows, so the row without notifications checks what the show call writes by
        // itself.
        w.Show(row.format, "fort_level_up");
        for (Note note : row.notes) {
            Send(w, row.format, note);
        }
        EXPECT_EQ(w.IsEnd(row.format), row.ended);
        if (row.format == kRewarded) {
            EXPECT_EQ(w.reward().IsRewardWatched(), row.watched);
        }
        const AdShowRecord expected{"fort_level_up", row.format == kRewarded ? "reward" : "interstitial",
                                    row.available, row.started, row.watch};
        EXPECT_EQ(w.Outcome(row.format), expected);
        // Comparing the whole list also catches a repeat: a reward already ends the show and sends
        // the record, and the Hidden that follows it in some rows must not send another.
        EXPECT_EQ(w.t.Analytics().AdShows(), row.ended ? std::vector{expected} : std::vector<AdShowRecord>{});
        EXPECT_EQ(w.network().ShowCount(row.format), 1) << "the show reaches the network, loaded or not";
    }
}

struct SecondShowCase {
    AdFormat format;
    std::vector<Note> firstShow;
};

TEST(AdControllers, ASecondShowBeforeTheFirstEndedClearsTheFlagsAndTheRecordOfTheFirst) {
    using enum Note;
    // The second row matters most for the flags: its reward has set both the end and the watched
    // flag, so the second show has something to clear. The clicked rows leave CLICKED in the
    // record, which must go back to DEFAULT_VALUE.
    const SecondShowCase cases[] = {{kRewarded, {Displayed, Clicked}},
                                    {kRewarded, {Displayed, RewardEarned}},
                                    {kInterstitial, {Displayed, Clicked}}};
    for (const SecondShowCase& row : cases) {
        SCOPED_TRACE(AdFormatName(row.format));
        AdsWorld w;
        Send(w, row.format, Loaded);
        w.Show(row.format, "fort_level_up");
        for (Note note : row.firstShow) {
            Send(w, row.format, note);
        }
        // The checks follow without a step, so the reset has to happen inside the show call and
        // not on a later frame.
        w.Show(row.format, "player_revive");
        EXPECT_FALSE(w.IsEnd(row.format));
        if (row.format == kRewarded) {
            EXPECT_FALSE(w.reward().IsRewardWatched());
        }
        EXPECT_EQ(w.Outcome(row.format),
                  (AdShowRecord{"player_revive", row.format == kRewarded ? "reward" : "interstitial",
                                "NOT_AVAILABLE", "DEFAULT_VALUE", "DEFAULT_VALUE"}))
            << "the first show took the loaded ad";
    }
}

}  // namespace
}  // namespace th
