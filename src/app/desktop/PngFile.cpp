/*
 * Saves RGBA pixels as PNG files and loads them back, through stb_image_write and stb_image.
 * Saving checks the buffer, creates the folder, encodes into memory and then copies the bytes to
 * the file. Loading reads the whole file, checks signature and header size, and then decodes. Both
 * return false with a message naming the path, and they share no state beyond stb's own failure
 * reason.
 */
#include "app/desktop/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/TextFile.h"

namespace th {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // The product is taken in size_t so large sides do not overflow int; a 2x3 picture needs
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "cannot save " + path + ": the picture has no pixels or the wrong number of them";
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent path, and there is then no folder to create.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot save " + path + ": cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    std::string png;
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // Encoding to memory first means a failed encode leaves an existing file untouched. Rows are
    // tightly packed, so the stride is width * 4.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot save " + path + ": the picture cannot be encoded";
        return false;
    }
    ReadProblem problem;
    const std::optional<OpenedFile> file = OpenFileToWrite(path, problem);
    if (!file) {
        error = "cannot save " + path + ": " + problem.text;
        return false;
    }
    // write() may take fewer bytes than asked, so the loop resumes at the first unwritten one.
    for (std::size_t written = 0; written < png.size();) {
        const ssize_t count = ::write(file->fd.Get(), png.data() + written, png.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is treated as a failure, or the loop could spin forever; errno is meaningful only
        // for a negative count.
        if (count <= 0) {
            error = "cannot save " + path + ": " + (count < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

namespace {

// Far beyond any interface picture; a side of `maxSide` pixels is checked as well.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// stb_image reads other formats too; the interface's files are PNGs and say so in their first bytes.
bool HasPngSignature(const std::string& bytes) {
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first, because std::equal reads eight bytes from `bytes`
    // unchecked. The cast matters for 0x89, which is negative where char is signed.
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                      [](unsigned char want, char got) { return want == static_cast<unsigned char>(got); });
}

// Call this right after the failing stb call, before another one replaces the reason.
std::string DecodeFailure(const std::string& path) {
    const char* reason = stbi_failure_reason();
    return path + " cannot be decoded: " + (reason ? reason : "damaged data");
}

}  // namespace

bool ReadPng(const std::string& path, int maxSide, PngPixels& out, std::string& error) {
    std::string problem;
    const std::optional<std::string> bytes = ReadTextFile(path, kMaxFileBytes, problem);
    if (!bytes) {
        error = path + ": " + problem;
        return false;
    }
    if (!HasPngSignature(*bytes)) {
        error = path + " is not a PNG file";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int size = static_cast<int>(bytes->size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        error = DecodeFailure(path);
        return false;
    }
    if (width > maxSide || height > maxSide) {
        error = path + " is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
                std::to_string(maxSide) + " a side";
        return false;
    }
    // The final 4 forces RGBA output, while `channels` still reports the file's own count; the
    // copy below therefore multiplies by 4. `out` is first touched after this succeeds.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        error = DecodeFailure(path);
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace th
