// Runs each file given (directories: every file under them, in name order) through the target once.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz.h"

namespace fs = std::filesystem;

// Directories are walked recursively and only regular files are kept, while a path that is not a
// directory goes in unchecked and fails at the open below.
int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path given = argv[i];
        if (!fs::is_directory(given)) {
            files.push_back(given);
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(given))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Sorts the whole list, so the order of the arguments is lost and runs repeat in the same
    // order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: cannot open %s\n", file.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Printed before the call, so if the target aborts, the last line names the input that did
        // it.
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu files ran cleanly\n", files.size());
    // Having nothing to replay counts as failure, so an empty folder cannot pass for a good run.
    return files.empty() ? 1 : 0;
}
