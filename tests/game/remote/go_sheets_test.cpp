// The sheet downloader against a real HTTPS server on the loopback: one download per address,
// answers from the kept text, the error flag, and the start order of answers.
#include <gtest/gtest.h>

#include "game/remote/remote.h"
#include "support/https_server.h"
#include "support/test_engine.h"

namespace {

using testing_support::Exchange;
using testing_support::TestWebServer;

// Keeps the frame the callback ran in, so a test can check when an answer came as well as what it
// was.
struct Answer {
    int column, row;
    std::string value;
    std::int64_t frame;
};

struct SheetRig {
    SheetRig() {
        // The handler reads `body` at each request through this rig, so the rig must stay where it
        // was built.
        server.route("/sheet", [this](Exchange& e) { e.respond(200, body); });
        testing_support::TestEngineOptions o;
        o.physics = false;
        o.http = testing_support::testHttpOptions(server.caBundle());
        engine = testing_support::makeEngine(o);
        sheets = engine->createObject("Sheets")->addComponent<GoSheets>();
        // One frame lets the new component start before the first lookup.
        engine->runFrames(1);
    }
    std::string url() const { return server.origin() + "/sheet"; }
    void lookup(int column, int row, const std::string& address = "") {
        // GetCell takes the column before the row. Its callback runs just for a cell that is
        // found, so the number of answers also shows which lookups stayed silent.
        sheets->GetCell(address.empty() ? url() : address, column, row,
                        [this](const std::string&, int c, int r, const std::string& v) {
                            answers.push_back({c, r, v, engine->time().frameCount});
                        });
    }
    // Frames (with a short real pause) until the lookups started so far have all ended.
    void settle() {
        // A lookup runs as a routine, so none left means all have ended, with or without an
        // answer. The cap of 2000 frames keeps a stuck download from hanging the test.
        for (int i = 0; i < 2000 && engine->routines().count() > 0; ++i) {
            engine->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int downloads() const {
        int n = 0;
        // rfind from position 0 matches only at the start of the line, and each match adds 1.
        for (const auto& l : engine->log().lines()) n += l.rfind("Downloading Sheet with URL: ", 0) == 0;
        return n;
    }
    // Declared before the server and so destroyed after it, because the server's handler reads it.
    std::string body = "title\tx\nr2\tapp\tshot\n";
    TestWebServer server;
    std::unique_ptr<platform::Engine> engine;
    GoSheets* sheets = nullptr;
    std::vector<Answer> answers;
};

TEST(GoSheets, DownloadsOnceThenAnswersFromTheKeptTextOneFrameLater) {
    SheetRig rig;
    rig.lookup(2, 2);
    rig.settle();
    ASSERT_EQ(rig.answers.size(), 1u);
    EXPECT_EQ(rig.answers[0].value, "app");
    EXPECT_TRUE(rig.engine->log().contains("Downloading Sheet with URL: " + rig.url()));
    EXPECT_EQ(rig.sheets->cachedText(), rig.body);

    // The three lookups below are made in the same frame, so one further frame must answer them
    // all, at asked + 1.
    std::int64_t asked = rig.engine->time().frameCount;
    rig.lookup(3, 2);
    rig.lookup(1, 1);
    rig.lookup(2, 1);
    rig.engine->runFrames(1);
    ASSERT_EQ(rig.answers.size(), 4u);
    EXPECT_EQ(rig.answers[1].frame, asked + 1);
    // answered in the order asked
    EXPECT_EQ(rig.answers[1].value, "shot");
    EXPECT_EQ(rig.answers[2].value, "title");
    EXPECT_EQ(rig.answers[3].value, "x");
    EXPECT_EQ(rig.server.requests("/sheet"), 1);
    EXPECT_EQ(rig.downloads(), 1);

    // With the kept text dropped, the same address has to be fetched again, which brings both
    // counts to 2.
    rig.sheets->ClearCache();
    rig.lookup(2, 2);
    rig.settle();
    EXPECT_EQ(rig.server.requests("/sheet"), 2);
    EXPECT_EQ(rig.downloads(), 2);
}

TEST(GoSheets, CellsThatAreNotThereAnswerNothingAndChangeNothing) {
    SheetRig rig;
    rig.lookup(2, 2);
    rig.settle();
    rig.lookup(4, 2);  // beyond the row's last cell
    rig.lookup(1, 9);  // beyond the last row
    rig.settle();
    // Still the one answer from the first lookup: a missing cell gives no callback, not an empty
    // value.
    EXPECT_EQ(rig.answers.size(), 1u);
    EXPECT_FALSE(rig.sheets->ERROR_BOOL);
    EXPECT_EQ(rig.sheets->cachedAddress(), rig.url());
}

TEST(GoSheets, AnEmptyAnswerKeepsTheOldTextButStopsEveryAnswerUntilAGoodOne) {
    SheetRig rig;
    rig.lookup(2, 2);
    rig.settle();
    // A copy, so the comparison below holds the text as it was before the empty answer.
    const std::string good = rig.sheets->cachedText();

    rig.server.route("/empty", [](Exchange& e) { e.respond(200, ""); });
    rig.lookup(2, 2, rig.server.origin() + "/empty");
    rig.settle();
    EXPECT_TRUE(rig.sheets->ERROR_BOOL);
    EXPECT_TRUE(rig.engine->log().contains("NO INTERNET"));
    EXPECT_EQ(rig.sheets->cachedText(), good);
    // The address stays paired with the text it belongs to; had it moved to /empty, the old text
    // would pass for that sheet.
    EXPECT_EQ(rig.sheets->cachedAddress(), rig.url());

    rig.lookup(2, 2);  // the kept address: no download, and still no answer
    rig.settle();
    EXPECT_EQ(rig.answers.size(), 1u);
    // The count stays at 1, so the silence comes from the error flag and not from another
    // download.
    EXPECT_EQ(rig.server.requests("/sheet"), 1);

    // A good answer from a different address clears the flag and replaces both the kept text and
    // its address.
    rig.server.route("/other", [](Exchange& e) { e.respond(200, "r1\tother"); });
    rig.lookup(2, 1, rig.server.origin() + "/other");
    rig.settle();
    ASSERT_EQ(rig.answers.size(), 2u);
    EXPECT_EQ(rig.answers[1].value, "other");
    EXPECT_FALSE(rig.sheets->ERROR_BOOL);
    EXPECT_EQ(rig.sheets->cachedText(), "r1\tother");  // one kept text per component
}

TEST(GoSheets, AFailedDownloadIsOneNetworkLineAndNoAnswer) {
    SheetRig rig;
    // The error page has a body, so this shows that the status decides and the page is not kept as
    // a sheet.
    rig.server.route("/missing", [](Exchange& e) { e.respond(500, "server error page"); });
    rig.lookup(2, 2, rig.server.origin() + "/missing");
    rig.settle();
    EXPECT_TRUE(rig.answers.empty());
    EXPECT_TRUE(rig.sheets->ERROR_BOOL);
    EXPECT_TRUE(rig.engine->log().contains("download from 127.0.0.1 failed: HTTP status 500"));
    // Nothing was downloaded well before, so there is no address to keep.
    EXPECT_EQ(rig.sheets->cachedAddress(), "");
}

}  // namespace
