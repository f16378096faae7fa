// Scene files from the fuzzer: any bytes must load or be refused with a message, never crash,
// hang or leak. Imports resolve from the working folder (scripts/fuzz runs in assets/scenes,
// so the shipped scene's imports are found).

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/TestEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::TestEngine game;
    game.LoadError(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scene.json");
    return 0;
}
