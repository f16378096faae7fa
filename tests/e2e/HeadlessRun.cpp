/*
 * Gives each test a scratch folder, runs the binary there through the shell and turns its
 * redirected output into JSON. A script must be written before the run that names it. Runs within
 * one test share the folder, so a later one finds the data an earlier one stored.
 */
#include "e2e/HeadlessRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace th {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The process id and test name keep tests running side by side out of each other's files.
HeadlessRunTest::HeadlessRunTest()
    : _folder(fs::temp_directory_path() / ("headless-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(_folder);
}

HeadlessRunTest::~HeadlessRunTest() {
    fs::remove_all(_folder);
}

void HeadlessRunTest::WriteScript(const Json& events) {
    std::ofstream(_folder / "script.json") << Json{{"events", events}};
}

HeadlessOutcome HeadlessRunTest::Run(const std::string& scene, const std::string& args, bool keepObjects) {
    const std::string command = "cd '" + _folder.string() + "' && '" TH_BINARY "' --headless --scene '" +
                                scene + "' --data-dir data --dump-state " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    HeadlessOutcome run;
    // An exit code of 3 reads as 3; a shell that did not exit normally gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(_folder / "out.txt");
    for (std::string line; std::getline(out, line);) {
        Json json = Json::parse(line);
        // State lines carry "frame"; any other line counts as an analytics event.
        if (!json.contains("frame")) {
            run.events.push_back(std::move(json));
            continue;
        }
        if (!keepObjects) {
            json.erase("objects");
        }
        run.states.push_back(std::move(json));
    }
    std::ostringstream err;
    err << std::ifstream(_folder / "err.txt").rdbuf();
    run.err = err.str();
    return run;
}

std::vector<Json> HeadlessRunTest::StoredEvents() {
    std::vector<Json> lines;
    // If the file does not exist, the loop reads nothing and the result is empty.
    std::ifstream in(_folder / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

Json Click(int frame, const char* button) {
    // A braced list of string-keyed pairs becomes a JSON object, not an array.
    return {{"frame", frame}, {"type", "click"}, {"object", button}};
}

Json Key(int frame, const char* key) {
    return {{"frame", frame}, {"type", "key"}, {"key", key}};
}

}  // namespace th
