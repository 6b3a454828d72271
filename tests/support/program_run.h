// Running a real program (the game, cmake, dpkg-deb) as a player or a packager would: its own
// argument list (no shell), a working folder of its own, chosen environment variables, and
// what it printed kept for the test to read.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramSetup {
    std::filesystem::path workingDir;   // empty: the test's own
    std::vector<std::string> unset;     // variables taken out of the test's environment
    std::vector<std::string> extraEnv;  // "NAME=value" entries put in
};

struct ProgramResult {
    int exitCode = -1;  // 128 + signal when killed, -1 when it could not start
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs `args` (args[0] looked up on PATH) to its end.
ProgramResult runProgram(const std::vector<std::string>& args, const ProgramSetup& setup = {});

// Whether `program` is found on PATH.
bool onPath(const std::string& program);

// The lines of `text` (a last line without its line feed counts).
std::vector<std::string> lines(const std::string& text);

}  // namespace testing_support
