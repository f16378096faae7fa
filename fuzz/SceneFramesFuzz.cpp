// Scene files from the fuzzer, played: a scene that loads runs a few frames with the bot at the
// controls, so the settings reach the behaviours, physics and navigation that use them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "support/TestEngine.h"

namespace {

constexpr int kFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::TestEngine game;
    if (!game.LoadError(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scene.json").empty()) {
        return -1;  // refused: not worth keeping in the corpus of this target
    }
    th::AutoplayBot bot;
    for (int frame = 0; frame < kFrames; ++frame) {
        bot.Play(game.engine);
        // Long frames too, so that timers and waits of a few seconds come due.
        game.Step(1, frame % 2 == 0 ? 1.0f / 60.0f : 0.5f);
    }
    return 0;
}
