#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// Writes RGBA pixels (top row first) as a PNG, creating the folders on the way. False with
// the reason in `error` when the pixels do not match the size or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// Reads a PNG file as RGBA. False with the reason in `error` when the file is missing or not a
// regular file (the game's file reader says which), is not a PNG, cannot be decoded, or is wider or taller
// than `maxSide` pixels (checked from its header before anything is decoded, so an oversized file never takes
// the memory).
bool ReadPng(const std::string& path, int maxSide, PngPixels& out, std::string& error);

}  // namespace th
