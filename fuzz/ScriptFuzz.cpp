// Script files from the fuzzer: read, and when they read, fed into an engine frame by frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/headless/ScriptedInput.h"
#include "support/TestEngine.h"

namespace {

constexpr std::uint64_t kFrames = 30;

// A button to click by name, as scripts do.
constexpr const char* kScene = R"({ "objects": [
    { "name": "StartButton", "components": [ { "type": "Canvas" }, { "type": "Button" } ] } ] })";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<th::ScriptedInput> script =
        th::ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!script) {
        return 0;
    }
    th::TestEngine game;
    game.Load(kScene);
    for (std::uint64_t frame = 1; frame <= kFrames; ++frame) {
        script->Apply(game.engine, frame);
        game.Step();
    }
    return 0;
}
