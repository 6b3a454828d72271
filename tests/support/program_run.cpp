/*
 * Runs a program to its end and returns its exit code with all it printed. runProgram builds the
 * argument list and environment, spawns the child with its output sent to two files, waits through
 * waitFor, and only then reads the files back. The other functions search PATH and split text into
 * lines.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/window_probe_run.h"
#include "tests/platform/temp_dir.h"

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Extra entries go in first and are not filtered by unset, so naming a variable in both lists
// replaces its inherited value.
std::vector<std::string> environmentFor(const ProgramSetup& setup) {
    std::vector<std::string> env(setup.extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool dropped = false;
        // The "=" makes the whole name match: unsetting "HOME" drops "HOME=/x" but keeps
        // "HOMEPAGE=y".
        for (const std::string& name : setup.unset) dropped |= entry.rfind(name + "=", 0) == 0;
        if (!dropped) env.push_back(entry);
    }
    return env;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args, const ProgramSetup& setup) {
    // Output goes to files, not pipes: a chatty program can never block on a full pipe.
    TempDir capture;
    const std::string out = (capture.path() / "out").string(), err = (capture.path() / "err").string();
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentFor(setup);
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change or go away before the spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives end of file at once, so a program that asks for input cannot
    // hang the test.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!setup.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.workingDir.c_str());
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramResult result;
    // Nothing was started, so there is no child to wait for: exitCode stays -1 and both texts stay
    // empty.
    if (rc != 0) return result;
    result.exitCode = waitFor(pid);
    result.out = readAll(out);
    result.err = readAll(err);
    return result;
}

// An unset PATH counts as empty and gives false; empty entries in it are skipped.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Blank lines are kept: "a\n\nb" gives "a", "" and "b", while empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string l; std::getline(in, l);) result.push_back(l);
    return result;
}

}  // namespace testing_support
