#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace th {

// The whole of a file as text, refused once it grows past `maxBytes`: a device that never ends
// (/dev/zero) or a file far beyond any real one must not exhaust memory. It reads as a stream,
// so a pipe or a process substitution of a file works as the file would. Without the text,
// `problem` says why, worded for "<file>: <problem>": "cannot read the file (no such file)",
// "cannot read the file (it is a folder)", "the file is too large (more than 16 MiB)".
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& problem);

}  // namespace th
