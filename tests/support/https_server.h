// A web server on the loopback for the network tests: HTTPS with a certificate authority made
// at test time (or plain HTTP), one thread per connection, each path answered by a handler
// that may write slowly, stall or never finish. Stopped (and every connection closed) with
// the object.
#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "tests/platform/temp_dir.h"

namespace testing_support {

// One request being answered.
class Exchange {
public:
    std::string path;   // without the query
    std::string query;  // after "?", if any
    // Sends bytes as they are; false once the peer is gone or the server stops.
    bool write(const std::string& bytes);
    // Sleeps up to `ms`; false when the server stops meanwhile.
    bool wait(int ms);
    // A whole response with Content-Length and Connection: close.
    bool respond(int status, const std::string& body, const std::string& extraHeaders = "");

private:
    friend class TestWebServer;
    std::function<bool(const std::string&)> send_;
    std::function<bool(int)> wait_;
};

class TestWebServer {
public:
    // How the server proves who it is.
    enum class Identity { Trusted, UntrustedAuthority, WrongHost, PlainHttp };
    using Handler = std::function<void(Exchange&)>;

    explicit TestWebServer(Identity identity = Identity::Trusted);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    // Answers GETs of `path` (the part before any query) with `handler`; others get 404.
    void route(const std::string& path, Handler handler);
    // "https://127.0.0.1:PORT" (or http:// for PlainHttp).
    std::string origin() const;
    int port() const { return port_; }
    // The test authority's certificate (PEM): the bundle the client is to trust.
    const std::filesystem::path& caBundle() const { return caFile_; }
    // Requests received for `path` so far.
    int requests(const std::string& path) const;

private:
    struct Tls;
    void acceptLoop();
    void serve(int fd);
    void answer(Exchange& exchange, const std::string& request);

    Identity identity_;
    TempDir dir_;
    std::filesystem::path caFile_;
    std::unique_ptr<Tls> tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> counts_;
};

// "https://127.0.0.1:PORT" for a port that was free a moment ago: nothing listens there, so a
// download is refused at once (an offline start).
std::string nothingListensOrigin();

// The network's bounds for tests, short enough that a slow server fails within a second or
// two, trusting `caBundle` only.
platform::HttpOptions testHttpOptions(const std::filesystem::path& caBundle);

// Runs headless frames (with a short real pause each) until `operation` is done or
// `realSeconds` have passed; the real seconds it took.
double runUntilDone(platform::Engine& engine, const platform::AsyncOperation& operation, double realSeconds);

// Runs headless frames with a short real pause each, so downloads on the loopback can end
// within the game time they stand for, until `gameSeconds` of game clock have passed.
void runPaced(platform::Engine& engine, double gameSeconds, int pauseMs = 1);

}  // namespace testing_support
