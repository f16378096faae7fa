#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/FilePreferencesStore.h"

namespace th {
namespace {

namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;

// A folder of its own under the system's temporary folder (TMPDIR), removed at the end. On tmpfs
// a flush costs nothing, which the label says: point TMPDIR at a real disk for numbers that mean
// anything.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "th-preferences-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~BenchFolder() {
        if (!_path.empty()) {
            std::error_code error;
            fs::remove_all(_path, error);
        }
    }
    const fs::path& Path() const { return _path; }
    bool IsInMemory() const {
        struct statfs info {};
        return ::statfs(_path.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
    }

private:
    fs::path _path;
};

// The game saves on every gold change, so this is what a coin costs on the frame thread. With
// `waitForTheDisk` the save also waits for its flushes, as every save did before they moved to the
// store's own thread; the two side by side give the ratio.
void SaveOneChangedValue(benchmark::State& state, bool waitForTheDisk) {
    const BenchFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    if (folder.IsInMemory()) {
        state.SetLabel("the temporary folder is in memory: flushes cost nothing there");
    }
    DebugLog log;
    {
        FilePreferencesStore store(folder.Path(), log);
        store.SetInt("Level", 10);
        store.SetInt("isRestart", 1);
        int money = 0;
        for (auto _ : state) {
            store.SetInt("Money", ++money);
            store.Save();
            if (waitForTheDisk) {
                store.Flush();
            }
        }
    }
    if (!log.Lines().empty()) {
        state.SkipWithError(log.Lines().front().c_str());
    }
}

void SavePreferences(benchmark::State& state) {
    SaveOneChangedValue(state, false);
}
void SavePreferencesSync(benchmark::State& state) {
    SaveOneChangedValue(state, true);
}
BENCHMARK(SavePreferences)->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePreferencesSync)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
