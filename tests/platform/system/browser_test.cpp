// Opening a page: what is refused before anything starts, and that an accepted address reaches
// the opener as one untouched argument (a stand-in opener writes down what it was given).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/system/system.h"
#include "tests/platform/temp_dir.h"

namespace {

// The opener path names nothing that exists, so a failure alone would prove little; the reason in
// the error text shows that the address itself was turned down.
TEST(Browser, RefusesEverythingButAPlainHttpsAddress) {
    const std::pair<std::string, const char*> refused[] = {
        {"", "empty address"},
        {"http://example.org/", "https addresses only"},
        {"file:///etc/passwd", "https addresses only"},
        {"javascript:alert(1)", "https addresses only"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://example.org/a b", "space or control byte"},
        {"https://example.org/\n--help", "space or control byte"},
        {"https://example.org/" + std::string(3000, 'a'), "longer than 2048"},
    };
    for (const auto& [address, why] : refused) {
        platform::Status s = platform::openInBrowser(address, "/nonexistent-opener");
        ASSERT_FALSE(s.ok()) << address;
        EXPECT_NE(s.error().find(why), std::string::npos) << s.error();
    }
    // The check can be asked for on its own, with no opener; a query with ?, = and & must pass it.
    EXPECT_TRUE(platform::checkBrowserAddress("https://example.org/shop?id=1&ref=menu").ok());
}

// A small shell script plays the opener and records its argument count, then its first argument.
// The count catches an address split into several arguments, and the text catches one that was
// altered.
TEST(Browser, TheAddressReachesTheOpenerAsOneArgumentNoShellReadsIt) {
    TempDir dir;
    std::filesystem::path out = dir.path() / "argv.txt";
    std::filesystem::path opener = dir.path() / "opener";
    {
        // The inner scope closes the stream before the script is run: the text is flushed, and a
        // file still open for writing could not be executed.
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    // Sets the execute bit, without which the script cannot be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Full of characters a shell would act on. It has no spaces, which the address check refuses;
    // ${IFS} would stand in for one if a shell expanded it.
    const std::string address = "https://example.org/a;b$(touch${IFS}x)|`id`&c='d'";
    ASSERT_TRUE(platform::openInBrowser(address, opener.string()).ok());
    // The opener runs on its own; wait for what it writes.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before printf fills it, so its existence does not yet mean
    // its two lines are there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, address);
    // A shell reading the address would have run the embedded touch and left a file named x in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

}  // namespace
