#include "platform/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) writeToFile(line);
}

// Each line reaches the file before the next is written, so a crash loses none; the first line
// the file refuses ends its use, said once, since every later one would be lost the same way.
void Log::writeToFile(std::string_view line) {
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), file_.get()) == line.size() &&
                         std::fputc('\n', file_.get()) != EOF && std::fflush(file_.get()) == 0;
    if (written) return;
    const int error = errno;
    file_.reset();
    fileError_ = "log: cannot write the log file " + path_ + " (" +
                 (error ? std::strerror(error) : "the write failed") + "); the log goes to standard error only";
    std::fwrite(fileError_.data(), 1, fileError_.size(), stderr);
    std::fputc('\n', stderr);
}

bool Log::openFile(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "a"));
    path_ = path;
    fileError_.clear();
    return file_ != nullptr;
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::containsPart(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace platform
