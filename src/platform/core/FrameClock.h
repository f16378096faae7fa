#pragma once

#include <cmath>
#include <cstdint>

namespace th {

// Time as the game sees it. The frame time is the unscaled frame time times the time scale as
// it stood when the frame began: every component, sequence, the crowd and physics get the same
// frame time however the scale changes during the frame, and a new scale applies from the next
// frame on.
//
// The times since the start are counted in whole ticks, not summed from the frame times, so
// they stay exact however long the run: a tick is 1/9,000,000 s, in which a microsecond (the
// window measures its frames in them) and the common frame lengths of 1/24 to 1/240 s (the
// headless runner's fixed step among them) are whole numbers, so 60 frames of 1/60 s make
// exactly one second.
class FrameClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 9'000'000;
    // The nearest whole number of ticks: a frame time given as a float (1/60 s is not exact in
    // one) comes back to the length it stands for.
    static std::int64_t TicksOf(double seconds) { return std::llround(seconds * kTicksPerSecond); }
    static double Seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }

    float Delta() const { return _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    // This frame's game time in ticks: what a timer that must not drift adds up.
    std::int64_t DeltaTicks() const { return _deltaTicks; }
    // The scale as last set (it governs the next frame).
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale < 0 ? 0 : scale; }
    // Frames begun since the engine started; the first frame is 1.
    std::uint64_t FrameCount() const { return _frame; }
    double GameTime() const { return Seconds(_gameTicks); }
    double UnscaledTime() const { return Seconds(_unscaledTicks); }

    void BeginFrame(float unscaledDelta) {
        _unscaledDelta = unscaledDelta < 0 ? 0 : unscaledDelta;
        _delta = _unscaledDelta * _scale;
        const std::int64_t ticks = TicksOf(_unscaledDelta);
        _deltaTicks = _scale == 1 ? ticks : std::llround(static_cast<double>(ticks) * _scale);
        ++_frame;
        _gameTicks += _deltaTicks;
        _unscaledTicks += ticks;
    }

private:
    float _unscaledDelta = 0;
    float _delta = 0;
    std::int64_t _deltaTicks = 0;
    float _scale = 1;
    std::uint64_t _frame = 0;
    std::int64_t _gameTicks = 0;
    std::int64_t _unscaledTicks = 0;
};

}  // namespace th
