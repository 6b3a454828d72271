/*
 * Checks how a machine id becomes a device identifier, on three levels: from a string, from a
 * file, and from the machine the test runs on. The first two must agree for the same id, and an
 * input holding no id must give the shared fallback. The last has no known value, so two calls are
 * compared with each other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/system/system.h"
#include "tests/platform/temp_dir.h"

namespace {

const char* kMachineId = "4c4c4544003957108052b4c04f384833";

TEST(DeviceIdentifier, IsAStableHexHashThatHidesTheMachineId) {
    const std::string id = platform::deviceUniqueIdentifierFrom(kMachineId);
    // regex_match must cover the whole string: exactly 64 lower-case hex digits, the length of a
    // SHA-256 digest.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;
    EXPECT_EQ(id, platform::deviceUniqueIdentifierFrom(kMachineId));
    // Space around the id must not count, as an id read from a file ends in a newline.
    EXPECT_EQ(id, platform::deviceUniqueIdentifierFrom(std::string(" ") + kMachineId + "\n"));
    EXPECT_EQ(id.find(kMachineId), std::string::npos);
    // Differs from kMachineId in the last digit alone.
    EXPECT_NE(id, platform::deviceUniqueIdentifierFrom("4c4c4544003957108052b4c04f384834"));
    // SHA-256 of "scopehunt-device:" followed by the id, worked out apart from the game.
    EXPECT_EQ(platform::deviceUniqueIdentifierFrom("abc"),
              "234709972587619d18fdf94d6884b3beb38fca8780b08451ea37615ccb3d1152");
}

TEST(DeviceIdentifier, MachinesWithoutAnIdShareTheFallback) {
    TempDir dir;
    std::ofstream(dir.path() / "empty").close();
    std::ofstream(dir.path() / "blank") << " \n";
    std::ofstream(dir.path() / "machine-id") << kMachineId << "\n";
    // "missing" is deliberately never created; the other two exist but hold no id.
    for (const char* name : {"missing", "empty", "blank"})
        EXPECT_EQ(platform::deviceUniqueIdentifierFromFile(dir.path() / name),
                  platform::kFallbackDeviceIdentifier)
            << name;
    EXPECT_EQ(platform::deviceUniqueIdentifierFrom(""), platform::kFallbackDeviceIdentifier);
    EXPECT_EQ(platform::deviceUniqueIdentifierFromFile(dir.path() / "machine-id"),
              platform::deviceUniqueIdentifierFrom(kMachineId));
    EXPECT_EQ(platform::deviceUniqueIdentifier(), platform::deviceUniqueIdentifier());
}

}  // namespace
