/*
 * Hands a web address to the desktop through a replaceable opener, once checkBrowserAddress() and
 * parseHttpAddress() have both accepted it; any refusal or failed hand-over is logged with the
 * host and the reason.
 */
#include "platform/net/browser.h"

#include "platform/net/http.h"
#include "platform/system/system.h"

namespace platform {

Browser::Browser(Engine& engine, bool headless) : engine_(engine) {
    if (headless) {
        opener_ = [this](const std::string& url) {
            // open() calls the opener only for an address that parsed, so there is a host to read.
            engine_.log().write("headless: the browser would open a page of " + parseHttpAddress(url)->host);
            return true;
        };
    } else {
        opener_ = [](const std::string& url) { return openInBrowser(url).ok(); };
    }
}

bool Browser::open(const std::string& url) {
    std::optional<HttpAddress> address = parseHttpAddress(url);
    std::string host = address && !address->host.empty() ? address->host : "an address without a host";
    // One rule for every page the game opens (platform/system): https with a host, nothing odd in it.
    std::string why;
    if (Status allowed = checkBrowserAddress(url); !allowed) why = allowed.error();
    else if (!address || address->host.empty()) why = "not an absolute web address";
    // An opener that returns false leaves why empty, and the next line then supplies the reason.
    if (why.empty() && opener_(url)) return true;
    if (why.empty()) why = "the system did not take it";
    engine_.log().write("browser: not opening a page of " + host + ": " + why);
    return false;
}

}  // namespace platform
