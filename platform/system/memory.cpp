#include <unistd.h>

#include <fstream>

#include "platform/system/system.h"

namespace platform {

// statm's second figure is the resident set in pages.
std::size_t residentMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::size_t>(page) : 0;
}

}  // namespace platform
