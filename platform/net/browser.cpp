#include "platform/net/browser.h"

#include <SDL2/SDL_misc.h>

#include "platform/net/http.h"

namespace platform {

Browser::Browser(Engine& engine, bool headless) : engine_(engine) {
    if (headless) {
        opener_ = [this](const std::string& url) {
            engine_.log().write("headless: the browser would open a page of " + parseHttpAddress(url)->host);
            return true;
        };
    } else {
        opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    }
}

bool Browser::open(const std::string& url) {
    std::optional<HttpAddress> address = parseHttpAddress(url);
    std::string why;
    if (!address || address->host.empty()) why = "not an absolute web address";
    else if (address->scheme != "https") why = "only https pages are opened";
    std::string host = address && !address->host.empty() ? address->host : "an address without a host";
    if (why.empty() && opener_(url)) return true;
    if (why.empty()) why = "the system did not take it";
    engine_.log().write("browser: not opening a page of " + host + ": " + why);
    return false;
}

}  // namespace platform
