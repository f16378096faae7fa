#pragma once

#include <cstdint>

namespace th {

// Time as the game sees it. The frame time is the unscaled frame time times the time scale as
// it stood when the frame began: every component, sequence, the crowd and physics get the same
// frame time however the scale changes during the frame, and a new scale applies from the next
// frame on.
class FrameClock {
public:
    float Delta() const { return _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    // The scale as last set (it governs the next frame).
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale < 0 ? 0 : scale; }
    // Frames begun since the engine started; the first frame is 1.
    std::uint64_t FrameCount() const { return _frame; }
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }

    void BeginFrame(float unscaledDelta) {
        _unscaledDelta = unscaledDelta < 0 ? 0 : unscaledDelta;
        _delta = _unscaledDelta * _scale;
        ++_frame;
        _gameTime += _delta;
        _unscaledTime += _unscaledDelta;
    }

private:
    float _unscaledDelta = 0;
    float _delta = 0;
    float _scale = 1;
    std::uint64_t _frame = 0;
    double _gameTime = 0;
    double _unscaledTime = 0;
};

}  // namespace th
