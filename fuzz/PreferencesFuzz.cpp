// Preferences files from the fuzzer, read through the store as the game opens it: whatever the
// file holds, the store starts (from the backup or from defaults, the damaged file moved aside)
// and answers reads.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/FilePreferencesStore.h"

namespace {

namespace fs = std::filesystem;

// The store's folder, made once for this process, emptied before every input and removed at
// the end of the run.
struct TemporaryFolder {
    fs::path path;

    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "timberhold-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& Folder() {
    static const TemporaryFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    std::ofstream(folder / "preferences.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    th::DebugLog log;
    th::FilePreferencesStore store(folder, log);
    for (const char* key : {"level", "money", "tutorial", ""}) {
        if (store.HasKey(key)) {
            (void)store.GetInt(key, -1);
        }
    }
    return 0;
}
