/*
 * Fetches texts and images over HTTP on one libcurl thread and hands the results to the main
 * thread. start() checks the address, remembers the download weakly under a new id and submits a
 * job. The worker turns the job into a transfer, runs it and queues an outcome under the same id.
 * beginFrame() matches outcomes to downloads and completes them, then cancels the ids whose
 * download has been released. Jobs, cancels and outcomes cross between the threads through the
 * worker's queues, while the transfers themselves stay with the worker thread.
 */
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <span>
#include <thread>

#include "platform/render/texture.h"

namespace platform {

namespace {

// What the worker is asked to fetch.
struct Job {
    std::uint64_t id = 0;
    HttpDownload::Kind kind = HttpDownload::Kind::Text;
    std::string url;
    std::string host;
    bool plainHttp = false;  // allowed only to this machine (tests)
};

// What came back, handed from the worker to the main thread.
struct Outcome {
    std::uint64_t id = 0;
    std::string text;
    std::shared_ptr<Texture> image;
    std::string error;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 2, digits = 0;  // "127." was the first part
    for (char c : host.substr(4)) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

bool isLoopbackSocketAddress(const curl_sockaddr& a) {
    if (a.family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a.addr);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (a.family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a.addr);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

// A redirect may name any host: when the run stays on this machine, the socket itself is
// refused for every address but the loopback.
curl_socket_t openLoopbackSocket(void*, curlsocktype purpose, curl_sockaddr* address) {
    // The address is already resolved here, so a host name is judged by where it leads;
    // CURL_SOCKET_BAD makes curl give up that connection attempt.
    if (purpose != CURLSOCKTYPE_IPCXN || !isLoopbackSocketAddress(*address)) return CURL_SOCKET_BAD;
    return socket(address->family, address->socktype, address->protocol);
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string HttpOptions::caBundleFromEnvironment() {
    const char* file = std::getenv("SSL_CERT_FILE");
    return file ? std::string(file) : std::string();
}

std::optional<HttpAddress> parseHttpAddress(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<HttpAddress> out;
    // Flags of 0 make curl insist on a scheme, so "example.com/a" gives nothing instead of a
    // guessed http address.
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        HttpAddress a;
        char* part = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) a.scheme = lower(part);
        curl_free(part);
        part = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) a.host = lower(part);
        curl_free(part);
        // An IPv6 host comes back in brackets: "[::1]" becomes "::1", the form isLoopbackHost()
        // compares with.
        if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']') a.host = a.host.substr(1, a.host.size() - 2);
        a.loopback = isLoopbackHost(a.host);
        out = a;
    }
    curl_url_cleanup(u);
    return out;
}

std::string refusedAddress(const std::optional<HttpAddress>& address, bool onlyLoopback) {
    if (!address || address->host.empty()) return "not an absolute web address";
    // Plain http to localhost passes this test and the next; ftp to localhost passes this one and
    // stops at the next.
    if (address->scheme == "http" && !address->loopback) return "plain http is refused, only https";
    if (address->scheme != "https" && address->scheme != "http")
        return "the scheme \"" + address->scheme + "\" is refused, only https";
    if (onlyLoopback && !address->loopback) return "this run reaches only this machine (the loopback)";
    return {};
}

// The transfer thread: a curl multi handle it alone touches, fed and drained under a lock.
struct Http::Worker {
    explicit Worker(const HttpOptions& options) : options_(options) {
        globalInit();
        multi_ = curl_multi_init();
        // Started in the body, not the initializer list: run() uses members declared after
        // thread_, which must exist first.
        thread_ = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // Ends a poll in progress, so the join need not wait out its time-out. The multi handle is
        // cleaned up only after run() has dropped its transfers.
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }
    void cancel(std::uint64_t id) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }
    std::vector<Outcome> takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

private:
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        std::string body;
        std::size_t cap = 0;
        bool overCap = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        // With a cap of 1048576, a body of 1040000 bytes and a chunk of 16384 would reach 1056384,
        // so nothing of that chunk is kept and curl ends the transfer with an error.
        if (t->body.size() + n > t->cap) {
            t->overCap = true;
            return 0;  // stops the transfer
        }
        t->body.append(data, n);
        return n;
    }

    void configure(Transfer& t) {
        const HttpLimits& l = options_.limits;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
        // Lets collect() get from a finished easy handle back to its Transfer; the pointer stays
        // valid because active_ holds the Transfer by unique_ptr.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t.job.plainHttp ? "http" : "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytes);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
        // Refuses a body whose declared length is over the cap; onBody() also stops one that
        // declares no length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caBundle.empty()) {
            curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundle.c_str());
            curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);  // the named bundle replaces the store
        }
        // Loopback hosts bypass a proxy set in the environment; a proxy elsewhere would take them
        // for its own machine.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        if (options_.onlyLoopback) {
            curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &openLoopbackSocket);
            curl_easy_setopt(e, CURLOPT_PROXY, "");  // no proxy stands between this run and the loopback
        }
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Scopehunt");
    }

    void add(Job job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->cap = t->job.kind == HttpDownload::Kind::Text ? options_.limits.maxTextBytes : options_.limits.maxImageBytes;
        t->easy = curl_easy_init();
        if (!t->easy) {
            finished_.push_back({t->job.id, {}, nullptr, "cannot start a transfer"});
            return;
        }
        configure(*t);
        curl_multi_add_handle(multi_, t->easy);
        active_[t->job.id] = std::move(t);
    }

    // Ends a transfer, running or finished. An unknown id is ignored, since a cancel can arrive
    // after its transfer has ended.
    void drop(std::uint64_t id) {
        auto it = active_.find(id);
        if (it == active_.end()) return;
        // Detach, clean up, then erase: curl holds pointers into the Transfer until the easy
        // handle is gone.
        curl_multi_remove_handle(multi_, it->second->easy);
        curl_easy_cleanup(it->second->easy);
        active_.erase(it);
    }

    Outcome outcome(Transfer& t, CURLcode code) {
        Outcome o{t.job.id, {}, nullptr, {}};
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Checked first: when onBody() stops the transfer, curl reports a write error, which would
        // hide the real reason.
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            o.error = "the body is larger than " + std::to_string(t.cap) + " bytes";
        } else if (code != CURLE_OK) {
            o.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
        } else if (status < 200 || status > 299) {
            o.error = "HTTP status " + std::to_string(status);
        } else if (t.job.kind == HttpDownload::Kind::Text) {
            o.text = std::move(t.body);
        } else {
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size());
            // Decoding runs here on the worker thread, and a picture that fails to decode makes
            // the download fail despite a good status.
            auto image = Texture::decode(bytes, "download", kMaxTextureSize, options_.limits.maxImageSide);
            if (image) o.image = std::move(*image);
            else o.error = image.error();
        }
        return o;
    }

    // Takes what the main thread handed over; false once asked to stop.
    bool intake() {
        std::vector<Job> jobs;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return false;
            jobs.swap(incoming_);
            cancels.swap(cancels_);
        }
        // Jobs go before cancels: when both for one id arrive in the same pass, the other order
        // would find nothing to drop and then start an unwanted transfer.
        for (Job& j : jobs) add(std::move(j));
        for (std::uint64_t id : cancels) drop(id);
        return true;
    }

    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Built before the lock is taken, so decoding an image does not hold up the main
            // thread. It also has to read msg before drop() removes the handle, which invalidates
            // msg.
            Outcome o = outcome(*t, msg->data.result);
            {
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(o));
            }
            drop(t->job.id);
        }
    }

    void run() {
        while (intake()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            collect();
            // Waits for socket activity, at most 250 ms. A wakeup sent before the poll begins
            // still ends it at once, so a job submitted just after intake() does not sit out the
            // wait.
            curl_multi_poll(multi_, nullptr, 0, 250, nullptr);
        }
        while (!active_.empty()) drop(active_.begin()->first);
    }

    HttpOptions options_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    // Guards stop_, incoming_ and cancels_, and is held only briefly to set, push or swap them.
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<Job> incoming_;
    std::vector<std::uint64_t> cancels_;
    std::vector<Outcome> finished_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active_;  // worker thread only
};

Http::Http(Engine& engine, HttpOptions options)
    : engine_(engine), options_(std::move(options)), worker_(std::make_unique<Worker>(options_)) {}

// Defined here because Worker is incomplete in the header, and unique_ptr needs the full type to
// delete it.
Http::~Http() = default;

std::shared_ptr<HttpDownload> Http::getText(std::string url) { return start(HttpDownload::Kind::Text, std::move(url)); }
std::shared_ptr<HttpDownload> Http::getImage(std::string url) { return start(HttpDownload::Kind::Image, std::move(url)); }

std::shared_ptr<HttpDownload> Http::start(HttpDownload::Kind kind, std::string url) {
    auto download = std::make_shared<HttpDownload>(kind, url);
    std::optional<HttpAddress> address = parseHttpAddress(url);
    std::string host = address ? address->host : std::string();
    // A refused address completes before start() returns and reaches neither the worker nor
    // running(). Past this check, address holds a value.
    if (std::string refused = refusedAddress(address, options_.onlyLoopback); !refused.empty()) {
        finish(*download, {}, nullptr, refused);
        return download;
    }
    std::uint64_t id = nextId_++;
    // A weak reference: the caller's pointer keeps the download wanted, and letting go of it is
    // the signal to cancel that beginFrame() looks for.
    watched_.push_back({id, download});
    worker_->submit({id, kind, std::move(url), host, address->scheme == "http"});
    return download;
}

void Http::finish(HttpDownload& download, std::string text, std::shared_ptr<Texture> image, std::string error) {
    download.text_ = std::move(text);
    download.image_ = std::move(image);
    download.error_ = std::move(error);
    if (!download.error_.empty()) {
        std::optional<HttpAddress> address = parseHttpAddress(download.url_);
        std::string host = address && !address->host.empty() ? address->host : "an address without a host";
        engine_.log().write("download from " + host + " failed: " + download.error_);
    }
    // Comes last, so that whoever sees the download done finds its text, image and error in place.
    download.complete();
}

void Http::beginFrame() {
    for (Outcome& o : worker_->takeFinished()) {
        auto it = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.id == o.id; });
        // The transfer may have finished while its cancel was on the way; its entry is gone by
        // then, so the outcome is dropped.
        if (it == watched_.end()) continue;
        if (auto download = it->download.lock())
            finish(*download, std::move(o.text), std::move(o.image), std::move(o.error));
        watched_.erase(it);
    }
    // Nobody waits for these any more: stop them rather than spend the player's data.
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (!it->download.expired()) {
            ++it;
            continue;
        }
        worker_->cancel(it->id);
        it = watched_.erase(it);
    }
}

}  // namespace platform
