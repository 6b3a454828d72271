// The game's log: plain text lines to standard error and, when asked, to a file;
// the lines of the run are also kept in memory so tests can read what was logged.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    // Writes one line (no trailing newline needed).
    void write(std::string_view line);
    // Also appends every later line to `path`; false when the file cannot be opened. A file that
    // then refuses a line (a full disk, /dev/full) is dropped with one line on standard error.
    bool openFile(const std::string& path);
    // Why the log file was dropped (naming it); empty while it takes every line, or with none.
    const std::string& fileError() const { return fileError_; }
    // Whether lines also go to standard error (on by default; tests turn it off).
    void setEcho(bool echo) { echo_ = echo; }
    // Every line written in this run, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether any line so far equals `line` exactly.
    bool contains(std::string_view line) const;
    // Whether any line so far contains `part`.
    bool containsPart(std::string_view part) const;
    void clear() { lines_.clear(); }

private:
    void writeToFile(std::string_view line);

    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::vector<std::string> lines_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::string path_;
    std::string fileError_;
    bool echo_ = true;
};

}  // namespace platform
