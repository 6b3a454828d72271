// Opening a store page in the system browser. Only addresses that platform/system lets the
// browser have (https with a host) are handed over, as one argument to the system's opener
// (never through a shell); headless runs only log the host they would open.
#pragma once
#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace platform {

class Browser : public EngineSystem {
public:
    // Hands an address to the system; false when the system refuses it.
    using Opener = std::function<bool(const std::string& url)>;

    Browser(Engine& engine, bool headless);

    // Opens `url`; false, with one log line, when it is refused or cannot be handed over.
    bool open(const std::string& url);
    // Replaces how addresses reach the desktop; tests record them instead.
    void setOpener(Opener opener) { opener_ = std::move(opener); }

private:
    Engine& engine_;
    Opener opener_;
};

}  // namespace platform
