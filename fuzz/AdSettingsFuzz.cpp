// Ad settings files from the fuzzer, read as the deployment and as the house network's settings:
// whatever the file holds, it is read or refused with one line.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/HouseAdSettings.h"

namespace {

namespace fs = std::filesystem;

// The file the readers are given, in a folder made once for this process and removed at the end.
struct SettingsFile {
    fs::path folder;
    fs::path path;

    SettingsFile() {
        std::string pattern = (fs::temp_directory_path() / "timberhold-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        folder = pattern;
        path = folder / "settings.json";
    }
    ~SettingsFile() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const fs::path& File() {
    static const SettingsFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    std::string error;
    if (!th::ReadAdDeployment(File().string(), error) && error.find('\n') != std::string::npos) {
        std::abort();  // a refusal is one line
    }
    error.clear();
    if (!th::ReadHouseAdSettings(File().string(), error) && error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
