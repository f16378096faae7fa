/*
 * Finds an X display for window tests, or starts one and learns its number through a pipe. The
 * constructor takes the session's display if one is named, and otherwise spawns Xvfb and waits for
 * its answer. Each failure leaves the name empty and a reason in its place, so callers check
 * availability first. The destructor ends a server started here.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace th {

namespace {

constexpr int kStartTimeoutMilliseconds = 10000;

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // An empty PATH entry is skipped, so the current directory is not searched by that route.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace

const VirtualDisplay& VirtualDisplay::Get() {
    // Built on the first call and destroyed at normal program exit, so one server at most serves
    // all the tests.
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay() {
    // A DISPLAY that is set but empty counts as not set.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        _name = display;
        return;
    }
    StartXvfb();
}

// Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
void VirtualDisplay::StartXvfb() {
    std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        _whyMissing = "no DISPLAY is set and Xvfb is not installed (apt-get install xvfb)";
        return;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        _whyMissing = "cannot create a pipe to start Xvfb";
        return;
    }
    // The server gets the pipe as descriptor 3 and nothing else of ours: a pipe it kept open by
    // accident (gtest's death tests use them) would never report end of file.
    constexpr int kReadyFd = 3;
    std::vector<std::string> args{
        xvfb, "-displayfd", std::to_string(kReadyFd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // The pointers lead into the strings in args, which must stay unchanged until the spawn; the
    // list has to end in a null pointer.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Must come before the close below, which would otherwise shut the pipe's write end before it
    // was copied to descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kReadyFd + 1);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, the read below sees end of file if the server exits
    // without answering.
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        _whyMissing = "cannot start " + xvfb;
        return;
    }
    // Stored before the wait, so the destructor also stops a server that never reports a number.
    _server = pid;

    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    // Reads a byte at a time up to the newline, so "12\n" becomes ":12". The timeout applies to
    // each wait, not to the whole answer.
    while (poll(&wait, 1, kStartTimeoutMilliseconds) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        _whyMissing = "Xvfb did not start within 10 seconds";
        return;
    }
    _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // The check matters because kill with -1, the value when nothing was started, would signal
    // every process we may signal. Waiting afterwards reaps the child.
    if (_server > 0) {
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }
}

}  // namespace th
