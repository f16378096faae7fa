#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace th {

// What a run of the real binary printed.
struct HeadlessOutcome {
    int exitCode = -1;
    std::vector<nlohmann::json> states;  // the state dump, in order
    std::vector<nlohmann::json> events;  // analytics lines
    std::string err;
};

// A test that runs the binary headless, from a folder of its own with the data in "data".
class HeadlessRunTest : public ::testing::Test {
protected:
    HeadlessRunTest();
    ~HeadlessRunTest() override;

    // The events of a --script file, written as "script.json".
    void WriteScript(const nlohmann::json& events);
    // Runs the scene with --dump-state and `args`. Long runs can leave the dump's object lists
    // out, which are most of every line.
    HeadlessOutcome Run(const std::string& scene, const std::string& args, bool keepObjects = true);
    // The lines of data/analytics.jsonl.
    std::vector<nlohmann::json> StoredEvents();

private:
    std::filesystem::path _folder;
};

nlohmann::json Click(int frame, const char* button);
nlohmann::json Key(int frame, const char* key);

}  // namespace th
