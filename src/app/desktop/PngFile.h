#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// Writes RGBA pixels (top row first) as a PNG, creating the folders on the way. False with
// the reason in `error` when the pixels do not match the size or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace th
