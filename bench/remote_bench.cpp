// The promotion screen's busiest frame: the 519 cell lookups of a 108-row sheet answered from
// the kept text (each splitting the text anew), the promotion drawn and the event check with its
// four stored values. The sheet comes once over plain HTTP from a small server on the loopback.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "bench_support.h"
#include "game/component_table.h"
#include "game/remote/remote.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"

namespace {

// Builds exactly 108 tab-separated rows: a title, a header, five slots (rows 3 to 7), the events
// header (row 8), then 100 event rows numbered 9 to 108 by their own position in the sheet.
std::string benchSheet() {
    std::string s = "Promotion sheet\tv1\nslot\tapp\tportrait\tlandscape\tstore\tnote\n";
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i);
        s += "s" + n + "\tapp" + n + "\thttp://127.0.0.1:1/p" + n + ".png\thttp://127.0.0.1:1/l" + n +
             ".png\thttps://store.example/app" + n + "\tnote\n";
    }
    s += "events\tapp\te1\te2\te3\tactive\n";
    for (int row = 9; row <= 108; ++row) {
        std::string n = std::to_string(row);
        // Row 50 alone carries the app id that the benchmark gives its drivers as APPID; the
        // others read "other9", "other10" and so on, so a search down the column passes 41 other
        // event rows first.
        s.append("e").append(n).append("\t").append(row == 50 ? std::string("scopehunt") : "other" + n);
        // The last row gets no newline, so splitting on newlines yields no empty row 109.
        s.append("\tx2\tx0\tx15\tTRUE").append(row < 108 ? "\n" : "");
    }
    return s;
}

// Answers every GET with the sheet, one connection at a time, until stopped.
class SheetServer {
public:
    explicit SheetServer(std::string body) : body_(std::move(body)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port stays zero from the initialiser, so the system picks a free one; getsockname
        // below reads it back for origin().
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket listens and fd_, port_ and body_ are set. The thread only
        // reads fd_ and body_, so stop_ is the one member that needs to be atomic.
        thread_ = std::thread([this] { loop(); });
    }
    ~SheetServer() {
        // The order matters: the loop uses fd_ until it sees stop_, so the socket may be closed
        // only after the join.
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout lets an idle loop come back to test stop_; a plain accept would
            // block there and hold up the join.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[2048];
            // The blank line ending the request headers can arrive split over several reads, so
            // the search runs over all the text gathered so far.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<std::size_t>(n));
            }
            std::string out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                              "\r\nConnection: close\r\n\r\n" + body_;
            // MSG_NOSIGNAL turns a client that has already hung up into a failed send instead of a
            // SIGPIPE that would end the process.
            send(c, out.data(), out.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_PromotionSheetAnswersFrame(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it and keeps answering for the engine's
    // whole life.
    SheetServer server(benchSheet());
    platform::Engine engine(quietEngine(7));
    registerComponents(engine.registry());
    installBenchSystems(engine, {.net = true});
    auto dir = std::filesystem::temp_directory_path() / ("scopehunt-bench-" + std::to_string(engine.serial()));
    auto store = platform::PreferenceStore::open(dir);
    if (!store) {
        state.SkipWithError("no preference store");
        return;
    }
    engine.setPrefs(std::move(*store));
    // The sheet component sits on an object of its own, so its kept text outlives each driver that
    // is removed.
    auto* sheets = engine.createObject("Sheets")->addComponent<GoSheets>();
    auto makeDriver = [&] {
        platform::GameObject* o = engine.createObject("Driver");
        auto* d = o->addComponent<GDriver>();
        d->APPID = "scopehunt";
        d->URL_ORIGIN = server.origin();
        d->URL_GSHEET = "DOC";
        d->sheets = sheets;
        return o;
    };
    // The first screen downloads the sheet; every later one answers from the kept text.
    platform::GameObject* first = makeDriver();
    // Frames must run for the download to progress; the 1 ms sleeps give the server thread time,
    // and the 5000 tries bound the wait if nothing comes.
    for (int i = 0; i < 5000 && sheets->cachedText().empty(); ++i) {
        engine.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (sheets->cachedText().empty()) {
        state.SkipWithError("the sheet did not arrive");
        return;
    }
    engine.remove(*first);
    engine.runFrames(2);
    for (auto _ : state) {
        state.PauseTiming();
        platform::GameObject* driver = makeDriver();
        engine.runFrames(2);  // start, then the first cell answers and asks the other 519
        // Counted before the timed frame, since that frame answers the waiting lookups.
        std::size_t asked = engine.routines().count();
        state.ResumeTiming();
        // The only timed step: making the driver, its first two frames and its removal all fall
        // while the clock is paused.
        engine.runFrame(engine.headlessFrameTime());
        state.PauseTiming();
        state.counters["waiting"] = static_cast<double>(asked);
        engine.remove(*driver);
        engine.runFrames(1);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PromotionSheetAnswersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
