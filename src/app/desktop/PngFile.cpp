#include "app/desktop/PngFile.h"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace th {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "cannot save " + path + ": the picture has no pixels or the wrong number of them";
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot save " + path + ": cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot save " + path + ": the file cannot be written";
        return false;
    }
    return true;
}

}  // namespace th
