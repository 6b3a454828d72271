// Opening a page in the system browser: the address is checked, then handed to the opener as
// an argument of its own (fork and exec, no shell), so nothing in it is ever interpreted.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system/system.h"

namespace platform {

namespace {
constexpr std::size_t kMaxAddress = 2048;
constexpr std::string_view kScheme = "https://";
}  // namespace

Status checkBrowserAddress(std::string_view address) {
    if (address.empty()) return fail("the browser was given an empty address; nothing is opened");
    if (address.size() > kMaxAddress) return fail("the browser address is longer than 2048 bytes; nothing is opened");
    if (address.substr(0, kScheme.size()) != kScheme)
        return fail("the browser opens https addresses only, not '" + std::string(address.substr(0, 64)) + "'");
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return fail("the browser address holds a space or control byte; nothing is opened");
    std::string_view rest = address.substr(kScheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return fail("the browser address has no host; nothing is opened");
    return {};
}

Status openInBrowser(std::string_view address, const std::string& opener) {
    if (Status ok = checkBrowserAddress(address); !ok) return ok;
    std::string arg(address);
    // Everything the children need is ready before the fork.
    char* argv[] = {const_cast<char*>(opener.c_str()), arg.data(), nullptr};
    pid_t child = fork();
    if (child < 0) return fail(std::string("cannot start the browser opener: ") + std::strerror(errno));
    if (child == 0) {
        // The grandchild runs the opener; the child leaves at once, so the opener is never a zombie of ours.
        pid_t opener_pid = fork();
        if (opener_pid == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(opener_pid < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("cannot start the browser opener '" + opener + "'");
    return {};
}

}  // namespace platform
