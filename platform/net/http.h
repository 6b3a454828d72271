// HTTP GET of a text or an image, for the remote sheet and the promotion pictures. Transfers
// run on one worker thread of their own; the main thread hands them out, and finishes them at
// the start of a frame (the result is filled in and the download's wait completes there), so a
// waiting routine that awaits a download resumes in the same frame's routine pass.
//
//   auto dl = http.getText(url); co_await platform::waitFor(dl); use(dl->text());
//
// A routine that stops waiting (its component removed) lets go of its download; the transfer
// is then cancelled and its result dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"

namespace platform {

class Texture;

// The bounds every transfer keeps, sized for a phone on a poor network.
struct HttpLimits {
    long connectTimeoutMs = 10000;   // to establish the connection (TLS included)
    long totalTimeoutMs = 30000;     // the whole transfer, redirects included
    long lowSpeedBytes = 512;        // abort when fewer bytes than this arrive per second ...
    long lowSpeedSeconds = 8;        // ... for this many seconds in a row
    int maxRedirects = 5;            // redirects followed, never from https to http
    std::size_t maxTextBytes = 1u << 20;   // a sheet of 108 short rows is a few kilobytes
    std::size_t maxImageBytes = 2u << 20;  // a promotion picture is a few hundred kilobytes
    int maxImageSide = 2048;               // declared pixels per side; larger is refused undecoded
};

struct HttpOptions {
    HttpLimits limits;
    // Certificate bundle that replaces the system store; empty: the system store.
    std::string caBundle = caBundleFromEnvironment();
    // SSL_CERT_FILE when set and not empty, as OpenSSL's own tools read it.
    static std::string caBundleFromEnvironment();
    // A run that must not leave this machine (headless runs, tests): an address whose host is
    // not the loopback fails at once, before any name is looked up, and no connection is made
    // to anything but the loopback (redirects included).
    bool onlyLoopback = false;
};

// One GET: completes once, with the body (text or decoded image) or with an empty result and
// the reason it failed.
class HttpDownload : public AsyncOperation {
public:
    enum class Kind { Text, Image };
    HttpDownload(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }
    // Succeeded (the body arrived whole, with a 2xx status, and an image decoded).
    bool ok() const { return done() && error_.empty(); }
    // The body of a text download; empty on failure.
    const std::string& text() const { return text_; }
    // The picture of an image download; null on failure.
    const std::shared_ptr<Texture>& image() const { return image_; }
    // Why it failed; empty when it succeeded or is still running.
    const std::string& error() const { return error_; }

private:
    friend class Http;
    Kind kind_;
    std::string url_;
    std::string text_;
    std::shared_ptr<Texture> image_;
    std::string error_;
};

// The scheme and host of an address, as the transfer checks them.
struct HttpAddress {
    std::string scheme;  // lower case: "https", "http", ...
    std::string host;    // without brackets; empty when the address has none
    bool loopback = false;
};
// Parses `url`; nothing when it is not an absolute address.
std::optional<HttpAddress> parseHttpAddress(std::string_view url);
// Why a transfer to `address` may not start (only https, or plain http to this machine; only
// this machine when `onlyLoopback`); empty when it may.
std::string refusedAddress(const std::optional<HttpAddress>& address, bool onlyLoopback = false);

class Http : public EngineSystem {
public:
    explicit Http(Engine& engine, HttpOptions options = {});
    ~Http() override;  // cancels what is running and joins the worker

    // Starts a GET of a text body.
    std::shared_ptr<HttpDownload> getText(std::string url);
    // Starts a GET of a PNG or JPEG picture, decoded off the main thread.
    std::shared_ptr<HttpDownload> getImage(std::string url);

    // Finishes the transfers that ended, cancels those nobody waits for any more.
    void beginFrame() override;
    // Transfers handed out and not yet finished on the main thread.
    std::size_t running() const { return watched_.size(); }
    const HttpLimits& limits() const { return options_.limits; }

private:
    struct Worker;
    std::shared_ptr<HttpDownload> start(HttpDownload::Kind kind, std::string url);
    void finish(HttpDownload& download, std::string text, std::shared_ptr<Texture> image, std::string error);

    Engine& engine_;
    HttpOptions options_;
    std::unique_ptr<Worker> worker_;
    struct Watched {
        std::uint64_t id;
        std::weak_ptr<HttpDownload> download;
    };
    std::vector<Watched> watched_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
