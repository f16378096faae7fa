#pragma once

#include <string>

#include "platform/core/Component.h"

namespace th {

// A particle effect the renderer draws from a preset: "dust", "smoke", "sparkle", "hit",
// "rain" or "wind". A positive duration stops it by itself; 0 plays until stopped. Set to play
// by itself, it starts whenever its object becomes active, creation included.
class ParticleEffect final : public Component {
public:
    void Play();
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    const std::string& Preset() const { return _preset; }
    Color Tint() const { return _color; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _elapsed; }
    int PlayCount() const { return _playCount; }

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    std::string _preset = "dust";
    Color _color{1, 1, 1, 1};
    float _duration = 1;
    bool _playOnStart = false;
    bool _playing = false;
    float _elapsed = 0;
    int _playCount = 0;
};

}  // namespace th
