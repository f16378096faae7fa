#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/FilePreferencesStore.h"

namespace th {
namespace {

// The game saves on every gold change, so this is what a coin costs on the frame thread: write,
// flush and two renames, on the file system the data folder lives on (the build folder's disk).
void SaveOneChangedValue(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::current_path() / ("th-preferences-bench-" + std::to_string(::getpid()));
    DebugLog log;
    {
        FilePreferencesStore store(folder, log);
        store.SetInt("Level", 10);
        store.SetInt("isRestart", 1);
        int money = 0;
        for (auto _ : state) {
            store.SetInt("Money", ++money);
            store.Save();
        }
    }
    std::filesystem::remove_all(folder);
    if (!log.Lines().empty()) {
        state.SkipWithError(log.Lines().front().c_str());
    }
}
BENCHMARK(SaveOneChangedValue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
