// The HTTP layer against a real web server on the loopback, with a certificate authority made
// for the test: what arrives whole, and every way a download fails within its bound with one
// log line naming the host and the reason.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/net/net.h"
#include "platform/render/texture.h"
#include "support/https_server.h"
#include "support/test_engine.h"

namespace {

using testing_support::Exchange;
using testing_support::TestWebServer;

// The helper gives back encoded file bytes as a string, because that is what respond sends as a
// body. The handlers call it at request time, so each picture is encoded while the server answers.
std::string pngOf(int w, int h) {
    platform::Texture t(w, h, platform::Color{0.2f, 0.6f, 0.9f, 1});
    auto bytes = platform::encodePng(w, h, t.pixels());
    return std::string(bytes->begin(), bytes->end());
}

// A web server and an engine whose downloads trust that server's own authority. The server has to
// be up first, since the engine's options take the path of its certificate bundle.
struct Net {
    explicit Net(TestWebServer::Identity identity = TestWebServer::Identity::Trusted) : server(identity) {
        testing_support::TestEngineOptions o;
        o.physics = false;
        o.http = testing_support::testHttpOptions(server.caBundle());
        engine = testing_support::makeEngine(o);
        http = engine->findSystem<platform::Http>();
    }
    // A line counts when it starts with the prefix: rfind with position 0 can only match at the
    // very start. Other log lines of the engine are passed over, so a test can count download
    // failures exactly.
    std::vector<std::string> failures() const {
        std::vector<std::string> out;
        for (const auto& l : engine->log().lines())
            if (l.rfind("download from ", 0) == 0) out.push_back(l);
        return out;
    }
    // The order of these members matters. Members are destroyed in reverse, so the engine and any
    // transfer it still runs go before the server they talk to.
    TestWebServer server;
    std::unique_ptr<platform::Engine> engine;
    // Borrowed from the engine, which owns the system; it must not be used once the engine is
    // gone.
    platform::Http* http = nullptr;
};

TEST(Http, ATextArrivesByteForByteAndAPictureDecoded) {
    Net net;
    // Mixed line ends, tabs and a blank last line: trimming or converting line ends anywhere on
    // the way would change this text and fail the comparison.
    const std::string sheet = "id\tapp\tx\r\nrow\t2\n\n";
    net.server.route("/sheet", [&](Exchange& e) { e.respond(200, sheet); });
    // The target is a path without a host, so the client has to resolve it against the address it
    // just asked.
    net.server.route("/hop", [&](Exchange& e) { e.respond(302, "", "Location: /sheet\r\n"); });
    net.server.route("/pic.png", [&](Exchange& e) { e.respond(200, pngOf(8, 4)); });

    // Both downloads are started before either is waited for, so they may overlap. The second wait
    // then needs only whatever time the first one left.
    auto text = net.http->getText(net.server.origin() + "/hop");
    auto pic = net.http->getImage(net.server.origin() + "/pic.png");
    testing_support::runUntilDone(*net.engine, *text, 5);
    testing_support::runUntilDone(*net.engine, *pic, 5);
    ASSERT_TRUE(text->ok()) << text->error();
    EXPECT_EQ(text->text(), sheet);
    ASSERT_TRUE(pic->ok()) << pic->error();
    EXPECT_EQ(pic->image()->width(), 8);
    EXPECT_EQ(pic->image()->height(), 4);
    EXPECT_TRUE(net.failures().empty());
    // A finished download must leave the running count even while the test still holds its
    // pointer.
    EXPECT_EQ(net.http->running(), 0u);
}

TEST(Http, PlainHttpOnlyToThisMachine) {
    Net net(TestWebServer::Identity::PlainHttp);
    net.server.route("/t", [&](Exchange& e) { e.respond(200, "plain"); });
    // The server speaks plain http here, and it is accepted because the host is the loopback. The
    // loop below shows the refusals.
    auto local = net.http->getText(net.server.origin() + "/t");
    testing_support::runUntilDone(*net.engine, *local, 5);
    EXPECT_EQ(local->text(), "plain") << local->error();

    for (const char* url : {"http://example.com/sheet", "ftp://127.0.0.1/x", "file:///etc/passwd", "not an address"}) {
        // No frame is run between the call and the check, so a refusal has to be complete when
        // getText returns.
        auto refused = net.http->getText(url);
        EXPECT_TRUE(refused->done()) << url;  // refused before any connection
        EXPECT_EQ(refused->text(), "") << url;
    }
    auto lines = net.failures();
    // One line for each refused address, in the order asked, which is why index 1 is the ftp one.
    // Four in all also means that the local download above logged nothing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "download from example.com failed: plain http is refused, only https");
    EXPECT_NE(lines[1].find("\"ftp\" is refused"), std::string::npos) << lines[1];
}

TEST(Http, TheCertificateBundleMayComeFromSslCertFile) {
    TestWebServer server;
    server.route("/t", [&](Exchange& e) { e.respond(200, "trusted"); });
    // The options read the variable while they are constructed, so it must be set before that
    // line. It is cleared straight after, or options built later in the same process would pick up
    // this test's bundle.
    setenv("SSL_CERT_FILE", server.caBundle().c_str(), 1);
    platform::HttpOptions fromEnvironment;
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(fromEnvironment.caBundle, server.caBundle().string());

    testing_support::TestEngineOptions o;
    o.physics = false;
    o.http = testing_support::testHttpOptions(server.caBundle());
    // The bundle set by the helper is replaced with the one read from the environment, so the
    // download below succeeds only if that path is usable as it was read.
    o.http.caBundle = fromEnvironment.caBundle;
    auto engine = testing_support::makeEngine(o);
    auto d = engine->findSystem<platform::Http>()->getText(server.origin() + "/t");
    testing_support::runUntilDone(*engine, *d, 5);
    EXPECT_EQ(d->text(), "trusted") << d->error();
}

// One bad server each: how it misbehaves, what the failure line says, how long it may take.
struct BadCase {
    // Used as the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    TestWebServer::Identity identity;
    // Chooses getImage over getText; a picture is also decoded, so it can fail after a complete
    // transfer.
    bool image;
    // The origin is passed in because the port is known only once the server runs, and a redirect
    // to the same server has to name it.
    std::function<void(Exchange&, const std::string& origin)> handler;
    const char* reason;  // part of the log line
    // The test waits 2 s longer than this, so that an overrun shows up as a measured time rather
    // than only as an unfinished download.
    double bound;        // real seconds
};

// 204800 bytes, well over the 65536 that the test options let a download hold.
const std::string kBigBody(200 * 1024, 'x');

// The handlers run later, one per test, against a fresh server. Bounds are 2 s where the failure
// is evident from the answer, and 4 s where the client must first see that too little arrives.
std::vector<BadCase> badCases() {
    using I = TestWebServer::Identity;
    return {
        {"NotFound", I::Trusted, false, [](Exchange& e, auto&) { e.respond(404, "no such sheet"); }, "HTTP status 404", 2},
        {"HugeBody", I::Trusted, false, [](Exchange& e, auto&) { e.respond(200, kBigBody); }, "larger than 65536 bytes", 2},
        {"EndlessBody", I::Trusted, false,
         [](Exchange& e, auto&) {
             // With no Content-Length the client cannot refuse by the header and has to count
             // bytes as they come. The loop ends only when write reports that it can no longer
             // send.
             e.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
             while (e.write(std::string(4096, 'y'))) {}
         },
         "larger than 65536 bytes", 2},
        {"DripsAByteASecond", I::Trusted, false,
         [](Exchange& e, auto&) {
             // At one byte a second the promised 100 bytes would take 100 s. Bytes do keep coming,
             // so a limit on silence alone would not stop this one; the average speed has to be
             // judged.
             e.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n");
             while (e.write("a") && e.wait(1000)) {}
         },
         "too slow", 4},
        {"NeverEndsItsBody", I::Trusted, false,
         [](Exchange& e, auto&) {
             // Seven of the promised 5000 bytes arrive and then nothing, with the connection left
             // open. The short waits let the handler notice the end soon after the client gives
             // up.
             e.write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\nid\tapp\n");
             while (e.wait(100)) {}
         },
         "too slow", 4},
        {"RedirectLoop", I::Trusted, false, [](Exchange& e, auto&) { e.respond(302, "", "Location: /bad\r\n"); },
         "Maximum (5) redirects", 2},
        {"RedirectToPlainHttp", I::Trusted, false,
         [](Exchange& e, const std::string& origin) {
             // The text after the last colon is the port, so an origin ending in ":4433" gives
             // "4433". The redirect leads to the same machine and port, and only the change from
             // https to http is left to refuse.
             e.respond(302, "", "Location: http://127.0.0.1:" + origin.substr(origin.rfind(':') + 1) + "/plain\r\n");
         },
         "\"http\" not supported", 2},
        {"UnknownAuthority", I::UntrustedAuthority, false, [](Exchange& e, auto&) { e.respond(200, "sheet"); },
         "certificate", 2},
        {"CertificateForAnotherHost", I::WrongHost, false, [](Exchange& e, auto&) { e.respond(200, "sheet"); },
         "certificate", 2},
        {"PictureThatIsNoPicture", I::Trusted, true, [](Exchange& e, auto&) { e.respond(200, "<html>hello</html>"); },
         "not a PNG or JPEG image", 2},
        {"PictureTooLarge", I::Trusted, true, [](Exchange& e, auto&) { e.respond(200, pngOf(1024, 16)); },
         "image too large (1024x16; at most 256 pixels a side", 2},
        {"PictureTooManyBytes", I::Trusted, true, [](Exchange& e, auto&) { e.respond(200, kBigBody); },
         "larger than 65536 bytes", 2},
    };
}

class HttpBadServer : public ::testing::TestWithParam<BadCase> {};

TEST_P(HttpBadServer, FailsWithinItsBoundWithOneLine) {
    // The handler refers to this case and to the origin rather than copying them.
    const BadCase& c = GetParam();
    Net net(c.identity);
    std::string origin = net.server.origin();
    net.server.route("/bad", [&](Exchange& e) { c.handler(e, origin); });
    auto d = c.image ? net.http->getImage(origin + "/bad") : net.http->getText(origin + "/bad");
    // The time returned is checked against the bound only after it is certain that the download
    // ended; otherwise the figure would be just the length of the wait.
    double took = testing_support::runUntilDone(*net.engine, *d, c.bound + 2);
    ASSERT_TRUE(d->done()) << "still running after " << took << " s";
    EXPECT_LT(took, c.bound);
    EXPECT_FALSE(d->ok());
    // Both results are checked for both kinds of download: what had arrived before the failure
    // must not be handed out as if it were whole.
    EXPECT_EQ(d->text(), "");
    EXPECT_EQ(d->image(), nullptr);
    auto lines = net.failures();
    // Exactly one: a failure that is noticed twice, such as by the transfer and again by the
    // decoder, must not be reported twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("download from 127.0.0.1 failed: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpBadServer, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A name with a 64-character label cannot be put into a DNS query, so the resolver fails it
// on this machine without asking any server: a host that does not resolve, offline.
const std::string kUnresolvableHost = std::string(64, 'n') + ".invalid";

TEST(Http, NoServerAndNoSuchHostFailQuickly) {
    // Never asked for a page; it only supplies a valid certificate bundle for the options.
    TestWebServer trust;
    testing_support::TestEngineOptions o;
    o.physics = false;
    o.http = testing_support::testHttpOptions(trust.caBundle());
    o.http.onlyLoopback = false;  // the name must reach the resolver
    auto engine = testing_support::makeEngine(o);
    auto* http = engine->findSystem<platform::Http>();
    std::string refusedUrl;
    {
        // The block ends the server's life before the address is used, so the address is well
        // formed and local but nobody listens on it.
        TestWebServer gone;  // a port that was just listening and now is not
        refusedUrl = gone.origin() + "/sheet";
    }
    auto refused = http->getText(refusedUrl);
    auto unknown = http->getText("https://" + kUnresolvableHost + "/sheet");
    // The two run side by side, so the second figure covers only the time still needed after the
    // first has ended.
    EXPECT_LT(testing_support::runUntilDone(*engine, *refused, 4), 2.0);
    EXPECT_LT(testing_support::runUntilDone(*engine, *unknown, 4), 2.0);
    ASSERT_TRUE(refused->done() && unknown->done());
    EXPECT_EQ(refused->text(), "");
    EXPECT_EQ(unknown->text(), "");
    std::vector<std::string> lines;
    for (const auto& l : engine->log().lines())
        if (l.rfind("download from ", 0) == 0) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    // The lines come in the order the downloads fail, and the refused connection is expected
    // first.
    EXPECT_EQ(lines[0].rfind("download from 127.0.0.1 failed: ", 0), 0u) << lines[0];
    // The missing first letter lets the check match both "Connect" and "connect".
    EXPECT_NE(lines[0].find("onnect"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("download from " + kUnresolvableHost + " failed: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("resolve"), std::string::npos) << lines[1];
}

// Tests and headless runs stay on this machine: another host is refused before its name is
// looked up, and a redirect from the loopback to another host never gets a connection.
TEST(Http, ARunKeptOnThisMachineReachesNothingElse) {
    Net net;
    // The target is a numeric address from a block reserved for documentation, so no name lookup
    // is involved and the refusal has to happen at the connection itself.
    net.server.route("/away", [&](Exchange& e) { e.respond(302, "", "Location: https://198.51.100.7/sheet\r\n"); });
    auto outside = net.http->getText("https://docs.example/sheet");
    EXPECT_TRUE(outside->done());  // refused before any connection
    auto redirected = net.http->getText(net.server.origin() + "/away");
    EXPECT_LT(testing_support::runUntilDone(*net.engine, *redirected, 4), 2.0);
    // One request proves that the download got as far as the redirect, and so failed because of
    // where it was sent.
    EXPECT_EQ(net.server.requests("/away"), 1);
    EXPECT_FALSE(redirected->ok());
    auto lines = net.failures();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "download from docs.example failed: this run reaches only this machine (the loopback)");
    // The line names the host first asked for, not the one the redirect pointed to.
    EXPECT_EQ(lines[1].rfind("download from 127.0.0.1 failed: ", 0), 0u) << lines[1];
}

// A component whose routine waits on a download that never ends.
class Waiter : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Waiter>& t) {}
    bool resumed = false;
    // The pointer is taken by value, so the suspended coroutine's frame holds its own share of the
    // download. Destroying the routine gives that share up, which is what the test below relies
    // on.
    platform::Routine wait(std::shared_ptr<platform::HttpDownload> d) {
        co_await platform::waitFor(d);
        resumed = true;
    }
};

TEST(Http, ADownloadNobodyWaitsForIsCancelledAndDropped) {
    Net net;
    // Atomic because the handler sets it while the test's own thread polls it.
    std::atomic<bool> hungUp{false};
    net.server.route("/slow", [&](Exchange& e) {
        e.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n");
        // At 256 bytes every 20 ms the whole body would take nearly 8 s. The test stops looking
        // after about 2.5 s, so a handler that ended by then was cut off.
        while (e.wait(20) && e.write(std::string(256, 'z'))) {}
        hungUp = true;
    });
    net.engine->registry().add<Waiter>("Waiter");
    platform::GameObject* holder = net.engine->createObject("Holder");
    auto* waiter = holder->addComponent<Waiter>();
    // The test keeps no pointer of its own, which leaves the routine as the only one waiting for
    // the download.
    waiter->startRoutine(waiter->wait(net.http->getText(net.server.origin() + "/slow")));
    // Frames are run until the server has seen the request, for at most about 2.5 s. Removing the
    // object earlier could cancel a transfer that had not yet reached the server.
    for (int i = 0; i < 500 && net.server.requests("/slow") == 0; ++i) {
        net.engine->runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    net.engine->runFrames(1);
    ASSERT_EQ(net.server.requests("/slow"), 1);
    EXPECT_EQ(net.http->running(), 1u);
    // Removing the object ends its routine, and with it the last interest in the download.
    net.engine->remove(*holder);
    // Nothing ever completes this operation, so waiting for it simply runs the engine for half a
    // real second.
    platform::AsyncOperation never;
    testing_support::runUntilDone(*net.engine, never, 0.5);
    EXPECT_EQ(net.http->running(), 0u);
    for (int i = 0; i < 200 && !hungUp; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(hungUp);  // the transfer was stopped, not left to run out
    // Giving up a download on purpose is not a failure and must leave no line in the log.
    EXPECT_TRUE(net.failures().empty());
}

TEST(Browser, OpensOnlyHttpsPages) {
    testing_support::TestEngineOptions o;
    o.physics = false;
    auto engine = testing_support::makeEngine(o);
    auto* browser = engine->findSystem<platform::Browser>();
    std::vector<std::string> opened;
    // The opener stands in for the real one, so no page is opened on the machine and the test sees
    // exactly which addresses got through.
    browser->setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(browser->open("https://store.example/app/alpha?ref=scopehunt"));
    // Besides other schemes the list holds an empty text and one shaped like a command line
    // option, neither of which has a scheme at all.
    for (const char* url : {"http://store.example/app", "javascript:alert(1)", "file:///etc/passwd", "", "--help"})
        EXPECT_FALSE(browser->open(url)) << url;
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app/alpha?ref=scopehunt"});
    int refusals = 0;
    // The comparison counts as 1 or 0, so the sum is the number of lines with that prefix, one for
    // each refused address.
    for (const auto& l : engine->log().lines()) refusals += l.rfind("browser: not opening a page of ", 0) == 0;
    EXPECT_EQ(refusals, 5);
}

}  // namespace
