/*
 * Keeps each line in memory first, then copies it to standard error and to the file when those are
 * on.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_.is_open()) {
        file_ << line << '\n';
        // Flushed per line so the file is current even if the process dies right after.
        file_.flush();
    }
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::app);
    return file_.is_open();
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::containsPart(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace platform
