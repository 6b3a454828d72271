// The promotion screen as shipped ("promotion"), against a real HTTPS server on the loopback
// serving a sheet made for each test: the promotion drawn and shown, the event values stored,
// the remote switch, the ways out, and every bad input ending on the next scene with no
// preference written but the four event keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <set>

#include "game/remote/remote.h"
#include "platform/input/input.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/https_server.h"
#include "support/log_order.h"
#include "support/test_engine.h"

namespace {

using testing_support::Exchange;
using testing_support::TestWebServer;

// The DOC part must match the URL_GSHEET value that start() sets, otherwise the driver asks for a
// path the server has no route for.
const std::string kSheetPath = "/spreadsheets/u/0/d/DOC/export";
const std::set<std::string> kEventKeys = {"EVENT1", "EVENT2", "EVENT3", "NOTICE1"};
// Real pause per frame: 8 s of the screen take about 2 s, so the loopback's answers (TLS
// handshakes included, on a busy machine) arrive within the screen's time as they would.
constexpr int kPauseMs = 3;

struct Slot {
    std::string app;
    int picture;  // the server's /p<n>.png and /l<n>.png
};

// The row is counted from 1 as in the sheet. Eight lines come before the events, so row 9 is
// EVENT[0], row 50 is EVENT[41] and row 108 is EVENT[99].
struct EventRow {
    int row;  // 9 to 108
    std::string app, e1, e2, e3, active;
};

// A sheet in the published layout: two title rows, five slot rows, a heading, 100 event rows.
std::string makeSheet(const std::string& origin, const std::array<Slot, 5>& slots, const std::vector<EventRow>& events,
                      int rows = 108, const std::string& lineEnd = "\n") {
    std::vector<std::string> lines = {"Promotion sheet\tv1", "slot\tapp\tportrait\tlandscape\tstore\tnote"};
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(slots[i].picture);
        lines.push_back("s" + std::to_string(i) + "\t" + slots[i].app + "\t" + origin + "/p" + n + ".png\t" + origin +
                        "/l" + n + ".png\thttps://store.example/app/" + slots[i].app + "\tnote");
    }
    lines.push_back("events\tapp\te1\te2\te3\tactive");
    // Filler rows belong to "nobody" and are active, so only the rows a test passes in can concern
    // this app.
    for (int row = 9; row <= 108; ++row) lines.push_back(std::string("e").append(std::to_string(row)).append("\tnobody\tx0\tx0\tx0\tTRUE"));
    // Overwrites the filler in place: row 40 goes to lines[39]. If a row is given twice, the later
    // entry stays.
    for (const EventRow& e : events)
        lines[e.row - 1] = "e" + std::to_string(e.row) + "\t" + e.app + "\t" + e.e1 + "\t" + e.e2 + "\t" + e.e3 + "\t" + e.active;
    lines.resize(rows);
    std::string text;
    // The line end goes between lines only. With "\r\n" each last cell keeps a "\r" when the text
    // is split at "\n", except the one in the final line.
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? lineEnd : "");
    return text;
}

// Picture numbers equal slot numbers, so a request for /l4.png proves that slot 4 was chosen. Slot
// 2 holds this app's own id, which must not be promoted.
std::array<Slot, 5> otherApps() { return {{{"alpha", 0}, {"bravo", 1}, {"scopehunt", 2}, {"delta", 3}, {"echo", 4}}}; }

// The colour is the same for each picture and only the size tells them apart: 16 by 9 for
// landscape, 9 by 16 for portrait, 2000 wide for the one that must be refused.
std::string pngOf(int w, int h) {
    platform::Texture t(w, h, platform::Color{0.9f, 0.4f, 0.1f, 1});
    auto bytes = platform::encodePng(w, h, t.pixels());
    return std::string(bytes->begin(), bytes->end());
}

// A seed whose first draws of a slot are `draws`.
std::uint32_t seedDrawing(const std::vector<int>& draws) {
    // Tries seeds upward from 1 until one gives the whole sequence. The draws may only hold values
    // that range(0, 5) can return, or the search never ends.
    for (std::uint32_t s = 1;; ++s) {
        platform::Random r;
        r.seed(s);
        bool all = true;
        // After the first mismatch && stops drawing, which does no harm because each seed starts a
        // new generator.
        for (int d : draws) all = all && r.range(0, 5) == d;
        if (all) return s;
    }
}

// Reads the preference file directly through SQLite, so a key counts only if it was really stored.
// A file that cannot be opened gives an empty set.
std::set<std::string> storedKeys(const std::filesystem::path& dir) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return keys;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(key AS TEXT) FROM prefs", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // When the statement could not be prepared, st is still null. The loop is then skipped and
    // finalizing null does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return keys;
}

// One run of the screen: the constructor sets up the server and its pictures, serveSheet() adds
// the sheet, start() loads the scene, and the runUntil functions advance it. Routes belong before
// the first frames, as the driver fetches while they run.
struct Promotion {
    explicit Promotion(TestWebServer::Identity identity = TestWebServer::Identity::Trusted) : server(identity) {
        for (int i = 0; i < 5; ++i) {
            std::string n = std::to_string(i);
            server.route("/p" + n + ".png", [](Exchange& e) { e.respond(200, pngOf(9, 16)); });
            server.route("/l" + n + ".png", [](Exchange& e) { e.respond(200, pngOf(16, 9)); });
        }
    }
    void serveSheet(std::string text) {
        // The text is captured by value, because the handler answers requests long after
        // serveSheet() has returned.
        server.route(kSheetPath, [text](Exchange& e) { e.respond(200, text); });
    }
    // The shipped scene, pointed at the test server (or `origin`) and leading to a small scene;
    // `onlyLoopback` false lets a name reach the resolver.
    void start(const std::string& origin = "", bool onlyLoopback = true) {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.physics = false;
        // The client is given the test server's CA bundle, so its certificate can be verified as a
        // real one would be. An UntrustedAuthority server must still be refused.
        o.http = testing_support::testHttpOptions(server.caBundle());
        o.http.onlyLoopback = onlyLoopback;
        o.renderer = true;
        engine = testing_support::makeEngine(o);
        // Addresses the game wants to open are recorded instead of reaching a browser. Returning
        // true tells the game that the opening worked.
        engine->findSystem<platform::Browser>()->setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // A failed assertion leaves start() only, not the test that called it, so driver and panel
        // would stay unset there.
        ASSERT_TRUE(engine->loadSceneNow("promotion").ok());
        driver = engine->world().findComponent<GDriver>();
        ASSERT_NE(driver, nullptr);
        // Checks the shipped value before it is replaced below. This is the only place where the
        // tests see where the real scene leads.
        EXPECT_EQ(driver->NextScene, "logo");
        // Set after loading and before start() hands over to the tests, which run the first
        // frames. An empty origin stands for this object's own server.
        driver->URL_ORIGIN = origin.empty() ? server.origin() : origin;
        driver->URL_GSHEET = "DOC";
        driver->NextScene = "loading_tomain";
        panel = engine->world().find("Canvas/Panel");
    }
    bool left() const { return engine->activeSceneName() != "promotion"; }
    // Paced frames until the screen has left (or the app quits): the game time it left at.
    double runUntilLeft(double limit = 12, int pauseMs = kPauseMs) {
        // Time is counted from this call, not from the start of the scene. A screen that never
        // leaves ends the loop at the limit, so callers check left() as well.
        double begin = engine->time().time;
        while (!left() && !engine->quitRequested() && engine->time().time - begin < limit)
            testing_support::runPaced(*engine, 1.0 / 60, pauseMs);
        return engine->time().time - begin;
    }
    void runUntilLogged(const std::string& line, double limit = 6) {
        // Gives up silently at the limit. A line that never came shows only in the checks that
        // follow the call.
        double begin = engine->time().time;
        while (!engine->log().contains(line) && engine->time().time - begin < limit)
            testing_support::runPaced(*engine, 1.0 / 60, kPauseMs);
    }
    std::set<std::string> keysAfterwards() {
        // The engine is destroyed first so that the file is read in its final state. From then on
        // driver and panel must not be used, and any check on the log has to come earlier.
        engine.reset();
        return storedKeys(dir.path());
    }

    // Members are destroyed in reverse order, so the engine goes while its data directory and the
    // server it talks to still exist.
    TestWebServer server;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GDriver* driver = nullptr;
    platform::ObjectRef panel;
    std::vector<std::string> opened;
};

TEST(Promotion, ShowsAnotherAppAndStoresThisAppsEventValues) {
    Promotion p;
    // slot 2 is this app; rows 20 and 40 both list it, the later one counts
    p.serveSheet(makeSheet(p.server.origin(), otherApps(),
                           {{20, "scopehunt", "x1", "x1", "x1", "TRUE"}, {40, "scopehunt", "x2", "x0", "x15", "TRUE"}}));
    p.start();
    // Draws 2, 2 and 4 land twice on this app's own slot, so the driver has to draw again both
    // times before it settles on slot 4.
    p.engine->random().seed(seedDrawing({2, 2, 4}));
    p.runUntilLogged("SHOW ADS_IMG");
    EXPECT_EQ(p.driver->randnum, 4);
    EXPECT_EQ(p.driver->MoveNumber, 18);
    EXPECT_EQ(p.driver->APP_ID[4], "echo");
    EXPECT_EQ(p.driver->EVENT[99].APP_ID_, "nobody");  // the last row arrived
    EXPECT_EQ(p.server.requests("/l4.png"), 1);        // landscape: column 4 of the chosen slot
    EXPECT_EQ(p.server.requests("/p4.png"), 0);
    EXPECT_EQ(p.driver->Img_Texture->texture, GDriver::kPictureName);
    auto* renderer = p.engine->findSystem<platform::Renderer>();
    ASSERT_TRUE(renderer->hasTexture(GDriver::kPictureName));
    EXPECT_EQ(renderer->texture(GDriver::kPictureName)->width(), 16);
    EXPECT_TRUE(p.panel->activeSelf());
    // the event check ran when the last cell arrived, well before the screen leaves
    EXPECT_TRUE(p.engine->log().contains("EVENT 1,2,3 : 2/0/15"));
    // The first character of a cell is dropped and the rest read as a number, so "x15" gives 15.
    // Row 20 would have given 1/1/1, so 2/0/15 shows that row 40 won.
    EXPECT_EQ(p.engine->prefs().getInt("EVENT1"), 2);
    EXPECT_EQ(p.engine->prefs().getInt("EVENT2"), 0);
    EXPECT_EQ(p.engine->prefs().getInt("EVENT3"), 15);
    EXPECT_EQ(p.engine->prefs().getString("NOTICE1"), "TRUE");
    EXPECT_FALSE(p.left());

    // Counted from the moment the picture was shown, since runUntilLogged() had already used up
    // the time before it.
    double at = p.runUntilLeft();
    EXPECT_TRUE(p.left());
    EXPECT_LE(at, 8.1);
    EXPECT_GE(at, 7.0);
    // The event line is expected twice: once when the last cell arrived and once more as the
    // screen left.
    EXPECT_TRUE(testing_support::linesInOrder(p.engine->log().lines(),
                                              {"SHOW ADS", "EVENT 1,2,3 : 2/0/15", "SHOW ADS_IMG", "EVENT 1,2,3 : 2/0/15"}));
    EXPECT_EQ(p.keysAfterwards(), kEventKeys);
}

TEST(Promotion, TheRemoteSwitch) {
    struct Case {
        std::string active, lineEnd;
        bool quits;
        std::string notice;
    };
    // The switch is an exact comparison: only "FALSE" quits. Row 100 is not the last line, so with
    // CRLF its cell reads "FALSE\r", which is stored as it is and lets the game go on.
    for (const Case& c : std::vector<Case>{{"FALSE", "\n", true, "FALSE"},
                                           {"FALSE", "\r\n", false, "FALSE\r"},
                                           {"NULL", "\n", false, "NULL"},
                                           {"false", "\n", false, "false"}}) {
        SCOPED_TRACE(c.active + (c.lineEnd == "\n" ? " LF" : " CRLF"));
        Promotion p;
        p.serveSheet(makeSheet(p.server.origin(), otherApps(), {{100, "scopehunt", "x1", "x2", "x3", c.active}}, 108, c.lineEnd));
        p.start();
        p.runUntilLogged("EVENT 1,2,3 : 1/2/3");
        EXPECT_EQ(p.engine->quitRequested(), c.quits);
        EXPECT_EQ(p.engine->log().contains("end game"), c.quits);
        EXPECT_EQ(p.engine->prefs().getString("NOTICE1"), c.notice);
        EXPECT_LT(p.engine->time().time, 7.0);  // as the last cell arrived, not on leaving
        // A run that asked to quit never reaches the next scene, so only the others are followed
        // until they leave.
        if (!c.quits) {
            p.runUntilLeft();
            EXPECT_TRUE(p.left());
        }
    }
}

TEST(Promotion, WithoutTheLastCellTheSwitchActsOnLeaving) {
    Promotion p;
    // 80 rows keep row 50 but drop row 108, whose arrival would start the early event check.
    p.serveSheet(makeSheet(p.server.origin(), otherApps(), {{50, "scopehunt", "x1", "x2", "x3", "FALSE"}}, 80));
    p.start();
    p.runUntilLogged("SHOW ADS_IMG");
    EXPECT_EQ(p.driver->EVENT[41].ACTIVE, "FALSE");  // row 50 arrived ...
    EXPECT_FALSE(p.engine->quitRequested());        // ... but no check without row 108
    p.runUntilLeft();
    EXPECT_TRUE(p.engine->quitRequested());
    EXPECT_FALSE(p.left());  // quits instead of moving on
    EXPECT_GE(p.engine->time().time, 7.0);
    EXPECT_TRUE(testing_support::linesInOrder(p.engine->log().lines(), {"EVENT 1,2,3 : 1/2/3", "end game"}));
}

TEST(Promotion, OnlyThisAppListedLeavesAfterTwoAndAHalfSecondsAndOne) {
    Promotion p;
    std::array<Slot, 5> mine = {{{"scopehunt", 0}, {"scopehunt", 1}, {"scopehunt", 2}, {"scopehunt", 3}, {"scopehunt", 4}}};
    p.serveSheet(makeSheet(p.server.origin(), mine, {}));
    p.start();
    double at = p.runUntilLeft();
    EXPECT_TRUE(p.left());
    EXPECT_TRUE(p.engine->log().contains("ERROR NOT HAVE ADS"));
    EXPECT_FALSE(p.engine->log().contains("SHOW ADS"));
    // 2.5 seconds without a picture to show plus 1 second for leaving make 3.5. The upper bound
    // keeps it clearly apart from the 7-second timer.
    EXPECT_GE(at, 3.5);
    EXPECT_LT(at, 5.0);
}

TEST(Promotion, OfflineTheMainMenuStillComesWithinEightSeconds) {
    Promotion p;
    std::string nothingListens;
    {
        // The server lives only inside these braces. Afterwards its origin names a port that
        // nobody listens on, so connecting fails.
        TestWebServer gone;
        nothingListens = gone.origin();
    }
    p.start(nothingListens);
    p.runUntilLogged("NO INTERNET");
    // The log line comes first and the panel is checked one frame later, which gives the screen
    // time to hide it.
    p.engine->runFrames(1);
    EXPECT_FALSE(p.panel->activeSelf());  // hidden while the sheet is missing
    double at = p.runUntilLeft();
    EXPECT_TRUE(p.left());
    EXPECT_LE(at, 8.05);
    EXPECT_TRUE(testing_support::linesInOrder(p.engine->log().lines(),
                                              {"NO INTERNET", "EVENT ERROR 1,2,3 : 0,0,0", "Internet Error"}));
    EXPECT_EQ(p.engine->prefs().getInt("EVENT1"), 0);
    EXPECT_EQ(p.engine->prefs().getString("NOTICE1"), "");
    // Zeros and an empty text could also mean that nothing was stored. The key set shows that all
    // four were written even offline.
    EXPECT_EQ(p.keysAfterwards(), kEventKeys);
}

// Offline there is no picture to show: the game's name and a skip control say the game is
// alive, and the skip is reached by the mouse, Enter, the pad's A and B alike.
TEST(Promotion, OfflineTheTitleAndASkipControlShowAndEveryDeviceSkips) {
    using platform::GamepadButton;
    using platform::Input;
    // Each entry injects one press. The mouse needs down and up to make a click, while the key and
    // the pad buttons act on going down.
    const std::vector<std::pair<const char*, std::function<void(Input&)>>> ways = {
        {"mouse click", [](Input& in) {
             in.injectMouseButton(platform::MouseButton::Left, true);
             in.injectMouseButton(platform::MouseButton::Left, false);
         }},
        {"Enter", [](Input& in) { in.injectKey(platform::Key::Return, true); }},
        {"pad A", [](Input& in) { in.injectGamepadButton(0, GamepadButton::South, true); }},
        {"pad B", [](Input& in) { in.injectGamepadButton(0, GamepadButton::East, true); }},
    };
    for (const auto& [name, press] : ways) {
        SCOPED_TRACE(name);
        Promotion p;
        p.start(testing_support::nothingListensOrigin());
        p.runUntilLogged("NO INTERNET");
        p.engine->runFrames(1);
        ASSERT_FALSE(p.panel->activeSelf());
        EXPECT_TRUE(p.engine->world().find("Canvas/Title/Name")->activeInHierarchy());
        platform::GameObject* skip = p.engine->world().find("Canvas/Skip");
        ASSERT_TRUE(skip && skip->activeInHierarchy());
        auto* ui = p.engine->findSystem<platform::UiSystem>();
        auto* input = p.engine->findSystem<Input>();
        // Brings the layout up to date before the rectangle of the skip control is read from it.
        ui->refresh();
        // The rectangle counts y from the bottom and the mouse from the top, so y is flipped
        // below: on a screen 720 high, a centre at 60 becomes 660.
        platform::Rect r = skip->getComponent<platform::UiVisual>()->placedRect();
        // The mouse rests on the skip first: a press is delivered where the pointer already is.
        input->injectMouseMove({r.center().x, static_cast<float>(input->screenHeight()) - r.center().y});
        p.engine->runFrames(1);
        press(*input);
        double at = p.runUntilLeft();
        EXPECT_TRUE(p.left());
        // runUntilLeft() starts counting right after the press, so this is the one second between
        // skipping and the next scene.
        EXPECT_NEAR(at, 1.0, 0.05);
    }
}

TEST(Promotion, ClosingAtOnceLeavesOneSecondLater) {
    for (bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        Promotion p;
        p.serveSheet(makeSheet(p.server.origin(), otherApps(), {}));
        p.start();
        // A single frame without a pause, so the closing comes at the very beginning, well before
        // the screen's own timers could end it.
        p.engine->runFrames(1);
        if (backKey) p.engine->findSystem<platform::Input>()->injectKey(platform::Key::Escape, true);
        else p.engine->sendMessage(*p.engine->world().find("Canvas/Panel/Close"), "OnClick");
        p.engine->runFrames(1);
        // The panel disappears at once, while the scene itself stays for another second.
        EXPECT_FALSE(p.panel->activeSelf());
        double at = p.runUntilLeft();
        EXPECT_TRUE(p.left());
        EXPECT_NEAR(at, 1.0, 0.05);
    }
}

TEST(Promotion, TappingThePictureOpensItsStorePageAndTheScreenStays) {
    Promotion p;
    p.serveSheet(makeSheet(p.server.origin(), otherApps(), {}));
    p.start();
    p.runUntilLogged("SHOW ADS_IMG");
    p.engine->sendMessage(*p.engine->world().find("Canvas/Panel/Picture"), "OnClick");
    // An assertion rather than an expectation, because opened[0] is read next. Exactly one entry
    // also shows that a tap opens the page once.
    ASSERT_EQ(p.opened.size(), 1u);
    // No seed is set here, so any of the other four apps may be chosen. The expected address
    // therefore follows randnum.
    EXPECT_EQ(p.opened[0], "https://store.example/app/" + p.driver->APP_ID[p.driver->randnum]);
    EXPECT_NE(p.driver->APP_ID[p.driver->randnum], "scopehunt");
    p.engine->runFrames(2);
    EXPECT_FALSE(p.left());
    // Closing would end the screen after one second, so five or more prove that the tap did not
    // count as closing.
    EXPECT_GE(p.runUntilLeft(), 5.0);  // the 7-second timer still runs
}

// A bad sheet, picture or server, and what else it must show.
struct BadInput {
    const char* name;
    TestWebServer::Identity identity;
    // Runs on a Promotion that is built but not started, and puts the bad answer in place of a
    // good one.
    std::function<void(Promotion&)> serve;
    const char* logged;  // a line part the case must log ("" for none)
};

std::vector<BadInput> badInputs() {
    using I = TestWebServer::Identity;
    // The sheet is made only when the case runs, because its links need the origin of that case's
    // own server.
    auto sheet = [](std::function<std::string(const std::string&)> make) {
        return [make](Promotion& p) { p.serveSheet(make(p.server.origin())); };
    };
    auto handler = [](std::function<void(Exchange&)> h) { return [h](Promotion& p) { p.server.route(kSheetPath, h); }; };
    // The sheet itself is good here and only the landscape pictures are bad. All five get the
    // handler, since the chosen slot is left to chance.
    auto picture = [](std::function<void(Exchange&)> h) {
        return [h](Promotion& p) {
            p.serveSheet(makeSheet(p.server.origin(), otherApps(), {}));
            for (int i = 0; i < 5; ++i) p.server.route("/l" + std::to_string(i) + ".png", h);
        };
    };
    // The HTML case passes its length explicitly, because its text contains a zero byte where a
    // plain C string would end.
    return {
        {"EmptySheet", I::Trusted, sheet([](auto&) { return std::string(); }), "NO INTERNET"},
        {"HugeSheet", I::Trusted, sheet([](auto&) { return std::string(300 * 1024, 'a'); }), "larger than"},
        {"NotTsv", I::Trusted, sheet([](auto&) { return std::string("<html><body>\0\1\2 moved</body></html>", 32); }), ""},
        {"ShortRows", I::Trusted,
         sheet([](const std::string& o) {
             std::string s = makeSheet(o, otherApps(), {{60, "scopehunt", "x4", "x5", "x6", "TRUE"}});
             // Cuts the last cell from the slot rows and their title, then the store link from the
             // slot rows. These keep four cells, and the event rows must still be read as 4/5/6.
             for (auto at = s.find("\tnote"); at != std::string::npos; at = s.find("\tnote")) s.erase(at, s.find('\n', at) - at);
             for (auto at = s.find("\thttps://store"); at != std::string::npos; at = s.find("\thttps://store")) s.erase(at, s.find('\n', at) - at);
             return s;
         }),
         "EVENT 1,2,3 : 4/5/6"},
        {"FewerThan108Rows", I::Trusted,
         sheet([](const std::string& o) { return makeSheet(o, otherApps(), {{50, "scopehunt", "x7", "x8", "x9", "TRUE"}}, 80); }),
         "EVENT 1,2,3 : 7/8/9"},
        {"EventCellsNotACharacterAndANumber", I::Trusted,
         sheet([](const std::string& o) { return makeSheet(o, otherApps(), {{30, "scopehunt", "12x", "", "x+-3", "FALSE"}}); }),
         "EVENT values are not one character and a number"},
        {"PictureThatIsNoPicture", I::Trusted, picture([](Exchange& e) { e.respond(200, "GIF89a not really"); }), "failed: image"},
        {"PictureTooLarge", I::Trusted, picture([](Exchange& e) { e.respond(200, pngOf(2000, 8)); }), "image too large"},
        {"DripsAByteASecond", I::Trusted, handler([](Exchange& e) {
             // Promises 100 bytes at one a second, which would take 100 seconds. Data keeps
             // trickling in, so only a limit on the whole time can end the wait.
             e.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n");
             while (e.write("a") && e.wait(1000)) {}
         }), ""},
        {"NeverEndsItsBody", I::Trusted, handler([](Exchange& e) {
             // Without a Content-Length the body ends when the connection closes, and this handler
             // holds it open. The client gets one valid line but never learns whether more will
             // follow.
             e.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nr1\tx\n");
             while (e.wait(50)) {}
         }), ""},
        {"RedirectLoop", I::Trusted, handler([](Exchange& e) { e.respond(302, "", "Location: " + kSheetPath + "?again\r\n"); }),
         "redirects"},
        {"RedirectToHttp", I::Trusted, handler([](Exchange& e) { e.respond(301, "", "Location: http://127.0.0.1:1/sheet\r\n"); }),
         "not supported"},
        {"BadCertificate", I::UntrustedAuthority, sheet([](const std::string& o) { return makeSheet(o, otherApps(), {}); }),
         "certificate"},
        {"HostDoesNotResolve", I::Trusted, [](Promotion&) {}, "resolve"},
    };
}

// Adds nothing of its own. It gives TEST_P a fixture with BadInput as its parameter, and each test
// builds its Promotion itself.
class PromotionBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(PromotionBadInput, EndsOnTheNextSceneWritingOnlyTheEventKeys) {
    const BadInput& c = GetParam();
    // The identity has to be given here, because the server is created with it and cannot change
    // it later.
    Promotion p(c.identity);
    c.serve(p);
    // A 64-character label cannot go into a DNS query: the resolver fails it without asking a server.
    if (std::string(c.name) == "HostDoesNotResolve") p.start("https://" + std::string(64, 'n') + ".invalid", false);
    else p.start();
    double at = p.runUntilLeft();
    EXPECT_TRUE(p.left());
    EXPECT_FALSE(p.engine->quitRequested());
    // However the input fails, the player must not wait longer than the eight seconds of the
    // normal screen, plus a small margin for frame steps.
    EXPECT_LE(at, 8.05);
    if (*c.logged) {
        EXPECT_TRUE(p.engine->log().containsPart(c.logged)) << c.logged;
    }
    // Read last, as this destroys the engine and its log. Keys may be missing, but none outside
    // the four event keys may appear.
    std::set<std::string> keys = p.keysAfterwards();
    for (const std::string& k : keys) EXPECT_TRUE(kEventKeys.count(k)) << k;
}

// Names each case after its entry in the table. GoogleTest accepts only letters, digits and
// underscores there, and two cases must not share a name.
INSTANTIATE_TEST_SUITE_P(Cases, PromotionBadInput, ::testing::ValuesIn(badInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
