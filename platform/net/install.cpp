/*
 * Gives the engine a newly built Http, then a Browser; only Http takes the options.
 */
#include "platform/net/net.h"

namespace platform {

void installNet(Engine& engine, bool headless, HttpOptions options) {
    engine.addSystem(std::make_unique<Http>(engine, std::move(options)));
    engine.addSystem(std::make_unique<Browser>(engine, headless));
}

}  // namespace platform
