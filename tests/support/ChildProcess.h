#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace th {

// A program a test runs, its standard files each a path: standard input opened for reading,
// output and errors made afresh.
struct ChildFiles {
    std::string in = "/dev/null";
    std::string out = "/dev/null";
    std::string err = "/dev/null";
};

// Starts `args[0]` with `args`; its process id, or -1 when it could not be started.
pid_t SpawnChild(const std::vector<std::string>& args, const ChildFiles& files);

// Waits for the child to end; its wait status, or nothing when it ran past `limit` and was killed.
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit);

}  // namespace th
