#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/FileDescriptor.h"

namespace th {

// Every file the game reads is opened here: scenes and the templates they import, scripts,
// settings, saves, sprites, fonts and sounds. A name can lead anywhere (a named pipe that would
// block an open for ever, a device that never ends, a folder, a link to nothing or a loop of
// links), so a file is opened without blocking and only a regular file is read, up to a size
// the caller names. Problems are worded for "<file>: <problem>":
//   "cannot read the file (no such file)"
//   "cannot read the file (it is a named pipe)"             a folder, a device, a socket alike
//   "cannot read the file (it is a link to 'gone.json', which does not exist)"
//   "cannot read the file (it is a loop of symbolic links)"
//   "the file is too large (64 MiB, more than 16 MiB)"
struct ReadProblem {
    enum class Kind { None, Missing, Unreadable, TooLarge };
    Kind kind = Kind::None;
    std::string text;
};

// A regular file open for reading, with what fstat said of it when it was opened: what was
// checked is what gets read.
struct OpenedFile {
    FileDescriptor fd;
    struct stat status {};
};

std::optional<OpenedFile> OpenFileToRead(const std::string& path, ReadProblem& problem);

// The rest of an opened file, refused once it grows past `maxBytes`.
std::optional<std::string> ReadOpenedFile(const OpenedFile& file, std::size_t maxBytes, ReadProblem& problem);

// The whole of a file as text, or why not.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& problem);

// A regular file open for appending, made when nothing is at the name. A link is followed to a
// file, never to anything else, and no file is made through a link that leads to nothing. The
// problems read as for reading, with "cannot write the file (...)".
std::optional<OpenedFile> OpenFileToAppend(const std::string& path, ReadProblem& problem);

// A regular file open for writing from its start, emptied, made when nothing is at the name; the
// same rules for links as for appending.
std::optional<OpenedFile> OpenFileToWrite(const std::string& path, ReadProblem& problem);

// "a folder", "a named pipe", "a device", ...: what a name that is not a regular file leads to.
std::string DescribeFileType(mode_t mode);

// "64 MiB", "12 KiB", "300 bytes".
std::string ByteCount(std::size_t bytes);

}  // namespace th
