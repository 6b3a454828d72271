// The promotion screen through the real window under a virtual X server, as a player first
// sees it: another app's picture, fetched from a sheet served on the loopback, on its frame
// over the dimmed screen, with the close button at the frame's top-right corner.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "support/https_server.h"
#include "support/window_probe_run.h"

namespace {

using testing_support::Exchange;
using testing_support::mean;

// Five slots of other apps, all with the same orange picture, and an empty event table.
std::string sheetOf(const std::string& origin) {
    std::string text = "Promotion sheet\tv1\nslot\tapp\tportrait\tlandscape\tstore\tnote\n";
    for (const char* app : {"alpha", "bravo", "charlie", "delta", "echo"})
        text += std::string("s1\t") + app + "\t" + origin + "/p.png\t" + origin + "/l.png\thttps://store.example/app/" +
                app + "\tnote\n";
    text += "events\tapp\te1\te2\te3\tactive";
    return text;
}

TEST(PromotionShot, ThePictureSitsOnItsFrameWithTheCloseButtonAtItsCorner) {
    testing_support::TestWebServer server;
    const std::string sheet = sheetOf(server.origin());
    server.route("/spreadsheets/u/0/d/DOC/export", [&](Exchange& e) { e.respond(200, sheet); });
    platform::Texture orange(32, 18, platform::Color{0.95f, 0.5f, 0.1f, 1});
    auto png = platform::encodePng(32, 18, orange.pixels());
    ASSERT_TRUE(png);
    const std::string picture(png->begin(), png->end());
    server.route("/l.png", [&](Exchange& e) { e.respond(200, picture); });

    testing_support::ProbeFlags flags;
    flags.sheetOrigin = server.origin();
    flags.sheetAuthority = server.caBundle();
    auto shot = testing_support::probeScreenshot("promotion", 180, flags);
    if (shot.noDisplay) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing): the screen is not looked at";
    ASSERT_TRUE(shot.picture) << shot.error;
    const platform::Texture& t = *shot.picture;
    ASSERT_EQ(t.width(), 1280);
    EXPECT_EQ(server.requests("/l.png"), 1) << "the landscape picture of the chosen slot";

    auto middle = mean(t, 400, 880, 200, 520);
    EXPECT_GT(middle.r, 0.85f) << "the picture fills its frame";
    EXPECT_NEAR(middle.g, 0.5f, 0.1f);
    EXPECT_LT(middle.b, 0.2f);
    auto edge = mean(t, 153, 159, 200, 520);  // the frame's rim, left of the picture
    EXPECT_NEAR(edge.r, 0.2f, 0.06f) << "the frame around the picture";
    auto dimmed = mean(t, 20, 120, 200, 520);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.4f) << "the screen behind the panel is dimmed";
    // The close button, centred on the frame's top-right corner: light, with a dark X in it.
    auto button = mean(t, 1090, 1100, 62, 118);
    EXPECT_GT(button.r, 0.75f) << "the close button";
    EXPECT_GT(button.g, 0.75f);
    EXPECT_GT(button.b, 0.75f);
    auto cross = mean(t, 1118, 1122, 87, 91);
    EXPECT_LT(cross.r + cross.g + cross.b, 1.0f) << "its X";
}

}  // namespace
