// The program's own file. Linux names it in /proc/self/exe whatever path or link started it,
// which is what an installed copy needs to find the data installed beside it.
#include "platform/system/system.h"

namespace platform {

std::optional<std::filesystem::path> executableFile() {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || file.empty()) return std::nullopt;
    return file;
}

}  // namespace platform
