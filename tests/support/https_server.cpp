/*
 * Runs a small HTTP or HTTPS server on the loopback inside the test process, with certificates
 * made afresh for each server, plus helpers that step an engine while real time passes. The
 * constructor writes the authority's certificate for clients to load, sets up TLS if asked, starts
 * listening and last starts the accept thread. That thread gives each connection its own thread,
 * where serve() reads the request head and answer() counts it and runs the path's handler. The
 * mutex guards routes, counts and the connection list, while stop_ ends the loops and waits.
 */
#include "support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// The context carries both certificates because "hash" is computed from the subject's public key
// and "keyid" is copied from the issuer. So the key must be set before this is called.
// X509_add_ext stores a copy, hence the free here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate: bad extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `cn`; self-signed when there is no issuer.
Cert makeCertificate(EVP_PKEY* key, const std::string& cn, X509* issuer, EVP_PKEY* issuerKey, const char* altName) {
    static long serial = 1;
    Cert cert(X509_new());
    X509* x = cert.get();
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Valid from an hour ago, so a small clock difference does not reject it.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : x;
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    // The alternative name decides the kind: without one this is an authority that may sign
    // others, with one a server certificate that may not.
    if (!altName) {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(x, signer, NID_authority_key_identifier, "keyid");
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        addExtension(x, signer, NID_subject_alt_name, altName);
    }
    // Signing comes last because the signature covers every field set above.
    if (!X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256())) throw std::runtime_error("test certificate: cannot sign");
    return cert;
}

void writePem(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) throw std::runtime_error("test certificate: cannot write " + file.string());
    PEM_write_X509(f, cert);
    std::fclose(f);
}

}  // namespace

struct TestWebServer::Tls {
    SSL_CTX* ctx = nullptr;
    ~Tls() { SSL_CTX_free(ctx); }
};

bool Exchange::write(const std::string& bytes) { return send_(bytes); }
bool Exchange::wait(int ms) { return wait_(ms); }
// Each line in extraHeaders must bring its own "\r\n", as in "X-Test: 1\r\n", because the blank
// line that ends the head follows directly.
bool Exchange::respond(int status, const std::string& body, const std::string& extraHeaders) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
    return write(head + body);
}

TestWebServer::TestWebServer(Identity identity) : identity_(identity), caFile_(dir_.path() / "ca.pem") {
    signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test program
    Key caKey(EVP_EC_gen("P-256"));
    Cert ca = makeCertificate(caKey.get(), "Scopehunt Test Authority", nullptr, nullptr, nullptr);
    writePem(caFile_, ca.get());
    if (identity_ != Identity::PlainHttp) {
        Key otherKey(EVP_EC_gen("P-256"));
        Cert other = makeCertificate(otherKey.get(), "Someone Else's Authority", nullptr, nullptr, nullptr);
        Key leafKey(EVP_EC_gen("P-256"));
        bool wrongHost = identity_ == Identity::WrongHost;
        bool untrusted = identity_ == Identity::UntrustedAuthority;
        Cert leaf = makeCertificate(leafKey.get(), wrongHost ? "elsewhere.invalid" : "127.0.0.1",
                                    untrusted ? other.get() : ca.get(), untrusted ? otherKey.get() : caKey.get(),
                                    wrongHost ? "DNS:elsewhere.invalid" : "IP:127.0.0.1");
        tls_ = std::make_unique<Tls>();
        tls_->ctx = SSL_CTX_new(TLS_server_method());
        // The context takes its own references, so the certificate and key may go at the end of
        // this block.
        if (!tls_->ctx || SSL_CTX_use_certificate(tls_->ctx, leaf.get()) != 1 ||
            SSL_CTX_use_PrivateKey(tls_->ctx, leafKey.get()) != 1)
            throw std::runtime_error("test server: cannot set up TLS");
    }
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is still zero at bind, so the system picks a free one and getsockname reads it
    // back.
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 64) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test server: cannot listen on the loopback");
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first, so no connection can be added afterwards. The list is then
// moved out and joined without the lock, since a connection still in answer() needs that mutex to
// finish.
TestWebServer::~TestWebServer() {
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& t : connections) t.join();
    if (listenFd_ >= 0) close(listenFd_);
}

void TestWebServer::route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

std::string TestWebServer::origin() const {
    return std::string(identity_ == Identity::PlainHttp ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
}

// Counts include requests answered with 404 and ignore the query: "/a?x=1" and "/a?x=2" both count
// for "/a".
int TestWebServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

void TestWebServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waking every 20 ms lets the loop notice stop_; a blocking accept would hold up the
        // destructor.
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestWebServer::serve(int fd) {
    // Three seconds for a single read or write, so a silent client cannot hold this thread, and
    // the destructor joining it, forever.
    timeval limit{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_->ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // the client refused our certificate, as it should
            SSL_free(ssl);
            close(fd);
            return;
        }
    }
    auto receive = [&](char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(recv(fd, buf, n, 0)); };
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        int n = receive(buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, n);
    }
    Exchange exchange;
    // These functions refer to locals of serve(), so a handler must not keep the exchange after it
    // returns.
    exchange.send_ = [&](const std::string& bytes) {
        if (stop_) return false;
        int n = ssl ? SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()))
                    : static_cast<int>(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        return n == static_cast<int>(bytes.size());
    };
    // Sleeps in 5 ms slices so that stopping cuts a long wait short; false tells the handler to
    // give up.
    exchange.wait_ = [this](int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stop_.load();
    };
    // A head that never got its blank line is neither counted nor answered.
    if (request.find("\r\n\r\n") != std::string::npos) answer(exchange, request);
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    close(fd);
}

void TestWebServer::answer(Exchange& exchange, const std::string& request) {
    // "GET /path?query HTTP/1.1"
    std::size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?b=1", split at 2
    // into "/a" and "b=1". Without a '?' the whole target is the path.
    std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t q = target.find('?');
    exchange.path = target.substr(0, q);
    if (q != std::string::npos) exchange.query = target.substr(q + 1);
    Handler handler;
    {
        // The handler is copied under the lock but run outside it, so a slow one does not block
        // other requests, route() or requests().
        std::lock_guard lock(mutex_);
        ++counts_[exchange.path];
        auto it = routes_.find(exchange.path);
        if (it != routes_.end()) handler = it->second;
    }
    if (handler) handler(exchange);
    else exchange.respond(404, "not here");
}

// Binding without listening finds a free port, which is closed again so that a connection to it is
// refused.
std::string nothingListensOrigin() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 1;  // privileged and unused on a test machine, should the socket fail
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) close(fd);
    return "https://127.0.0.1:" + std::to_string(port);
}

platform::HttpOptions testHttpOptions(const std::filesystem::path& caBundle) {
    platform::HttpOptions o;
    o.caBundle = caBundle.string();
    o.onlyLoopback = true;
    o.limits.connectTimeoutMs = 2000;
    o.limits.totalTimeoutMs = 4000;
    o.limits.lowSpeedBytes = 64;
    o.limits.lowSpeedSeconds = 1;
    o.limits.maxTextBytes = 64 * 1024;
    o.limits.maxImageBytes = 64 * 1024;
    o.limits.maxImageSide = 256;
    return o;
}

// Returns the real seconds spent, whether the operation finished or the time ran out, so the
// caller must check done() itself.
double runUntilDone(platform::Engine& engine, const platform::AsyncOperation& operation, double realSeconds) {
    auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (!operation.done() && seconds() < realSeconds) {
        engine.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seconds();
}

void runPaced(platform::Engine& engine, double gameSeconds, int pauseMs) {
    double until = engine.time().time + gameSeconds;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0 and would
    // otherwise cost an eleventh frame. The frame cap ends the loop if game time stands still.
    for (int n = 0; engine.time().time < until - 1e-9 && n < 100000; ++n) {
        engine.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

}  // namespace testing_support
