/*
 * Checks in which frame coroutine sequences run, by comparing marks of the frame count with exact
 * numbers. StartSequence runs a sequence up to its first wait before returning, so the first mark
 * carries the current frame and later ones come from frames stepped afterwards. Each test gets its
 * own engine, counting from 0, with one Sequencer in it; it changes the flag, time scale or frame
 * length, steps, then reads the marks, handles or sequence count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Records the frame in which each step of its sequences ran.
class Sequencer : public Component {
public:
    Sequence WaitThenMark(float seconds) {
        _marks.push_back(Time().FrameCount());
        co_await Wait::Seconds(seconds);
        _marks.push_back(Time().FrameCount());
    }
    Sequence CountUnscaledTime() {
        for (;;) {
            _unscaled += Time().UnscaledDelta();
            // Without this wait the endless loop would never hand control back to StartSequence,
            // which runs the first round itself.
            co_await Wait::Frame();
        }
    }
    Sequence WaitUnscaledThenMark(float seconds) {
        _marks.push_back(Time().FrameCount());
        co_await Wait::UnscaledSeconds(seconds);
        _marks.push_back(Time().FrameCount());
    }
    Sequence WaitForFlag() {
        co_await Wait::Until([this] { return _flag; });
        _marks.push_back(Time().FrameCount());
    }

    // From its second step on, starts a sequence that stops this one while this step runs.
    Sequence StoppedByTheOneItStarts() {
        // Lets the test store the handle first: StartSequence returns it only after this step, so
        // _outer is not set yet.
        co_await Wait::Frame();
        // Stop runs at once inside this call, ending this sequence while it is still executing.
        // The next mark must still be made; the one after the wait must not.
        StartSequence(Stop(_outer));
        _marks.push_back(Time().FrameCount());
        co_await Wait::Frame();
        _marks.push_back(Time().FrameCount());
    }
    Sequence Stop(SequenceHandle handle) {
        StopSequence(handle);
        co_return;
    }

    std::vector<std::uint64_t> _marks;
    float _unscaled = 0;
    bool _flag = false;
    SequenceHandle _outer;
};

class Sequences : public ::testing::Test {
protected:
    Sequences() : seq(t.engine.CreateObject("Sequencer").AddComponent<Sequencer>()) {}
    TestEngine t;
    // Keep this below the engine: members are initialized in declaration order, and the
    // constructor creates the object through the engine.
    Sequencer& seq;
};

TEST_F(Sequences, FirstStepRunsInsideStartAndSecondsWaitResumesInTheFourthFrame) {
    t.Step(2, 0.25f);
    seq.StartSequence(seq.WaitThenMark(1.0f));
    ASSERT_EQ(seq._marks, (std::vector<std::uint64_t>{2}));
    // Three frames cover 0.75 s of the 1 s; the fourth completes it, so the second mark is 2 + 4 =
    // 6.
    t.Step(3, 0.25f);
    EXPECT_EQ(seq._marks.size(), 1u);
    t.Step(1, 0.25f);
    EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{2, 6}));
}

TEST_F(Sequences, WaitOfZeroOrLessResumesOnTheNextFrame) {
    for (float seconds : {0.0f, -1.0f}) {
        seq._marks.clear();
        std::uint64_t begun = t.engine.Time().FrameCount();
        seq.StartSequence(seq.WaitThenMark(seconds));
        t.Step();
        EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{begun, begun + 1})) << "wait of " << seconds;
    }
}

TEST_F(Sequences, TimeScaleZeroFreezesSecondsWaitsButNotUnscaledTime) {
    seq.StartSequence(seq.WaitThenMark(0.5f));
    seq.StartSequence(seq.CountUnscaledTime());
    t.SetTimeScale(0);
    t.Step(120, 0.1f);
    EXPECT_EQ(seq._marks.size(), 1u);
    // 120 frames of 0.1 s make 12 s; the round run inside StartSequence, before any frame, must
    // add next to nothing. The tolerance absorbs float rounding.
    EXPECT_NEAR(seq._unscaled, 12.0f, 1e-3f);
    t.SetTimeScale(1);
    t.Step(5, 0.1f);
    EXPECT_EQ(seq._marks.size(), 2u);
}

TEST_F(Sequences, UnscaledSecondsRunOnAtTimeScaleZeroAndIgnoreASpedUpClock) {
    for (float scale : {0.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        seq._marks.clear();
        t.SetTimeScale(scale);
        std::uint64_t begun = t.engine.Time().FrameCount();
        seq.StartSequence(seq.WaitUnscaledThenMark(1.0f));
        // A wait on scaled time would fail both rounds: at 0 it would never end, at 4 one frame
        // would already give 0.25 x 4 = 1 s.
        t.Step(3, 0.25f);
        EXPECT_EQ(seq._marks.size(), 1u);
        t.Step(1, 0.25f);
        EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{begun, begun + 4}));
    }
}

TEST_F(Sequences, UntilIsTestedEachFrameAndStopEndsASequence) {
    SequenceHandle waiting = seq.StartSequence(seq.WaitForFlag());
    SequenceHandle stopped = seq.StartSequence(seq.WaitThenMark(0.1f));
    seq.StopSequence(stopped);
    t.Step(10);
    EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{0})) << "only the stopped sequence's first step ran";
    EXPECT_TRUE(t.engine.Sequences().IsRunning(waiting));
    EXPECT_FALSE(t.engine.Sequences().IsRunning(stopped));
    seq._flag = true;
    t.Step();
    EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{0, 11}));
    EXPECT_FALSE(t.engine.Sequences().IsRunning(waiting));
}

TEST_F(Sequences, ASequenceStoppedByOneItStartedFinishesItsStepAndEnds) {
    seq._outer = seq.StartSequence(seq.StoppedByTheOneItStarts());
    t.Step(3);
    EXPECT_EQ(seq._marks, (std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(t.engine.Sequences().IsRunning(seq._outer));
}

TEST_F(Sequences, InvokeCallsOnceAfterItsDelay) {
    int calls = 0;
    seq.Invoke("Ping", 0.5f, [&calls] { ++calls; });
    t.Step(29);
    EXPECT_EQ(calls, 0);
    t.Step(31);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, RemovedObjectsSequencesAndDelayedCallsNeverRunAgain) {
    int calls = 0;
    seq.StartSequence(seq.CountUnscaledTime());
    seq.StartSequence(seq.WaitThenMark(0.1f));
    seq.Invoke("Ping", 0.1f, [&calls] { ++calls; });
    t.engine.Destroy(seq.Object());
    // The component may be gone after this, so the checks read the test's own counter and the
    // engine, not seq.
    t.Step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t.engine.Sequences().Count(), 0u);
}

TEST_F(Sequences, SwitchingTheObjectOffDoesNotStopItsSequences) {
    seq.StartSequence(seq.WaitThenMark(0.25f));
    seq.Object().SetActive(false);
    t.Step(15);
    EXPECT_EQ(seq._marks.size(), 2u);
}

}  // namespace
}  // namespace th
