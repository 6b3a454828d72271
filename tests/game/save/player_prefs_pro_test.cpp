// The earlier release's typed arrays, read and written against a real preference store.
#include <gtest/gtest.h>

#include "game/save/save.h"
#include "support/test_engine.h"

namespace {

using platform::PreferenceStore;

// Checks the typed preference calls against a real store in a temporary folder. Arrays are kept as
// one text with a line feed between pieces, so the read tests plant raw text with setString() and
// the write tests look at the raw text that results. Successful writes also enter the key and its
// type in a registry kept under "keys" and "keyTypes", which DeleteKey() has to keep in step.
class LegacyArraysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = PreferenceStore::open(dir.path());
        // A fatal failure in SetUp() keeps the test body from running, so no test uses a null
        // store.
        ASSERT_TRUE(opened.ok()) << opened.error();
        store = std::move(*opened);
        log.setEcho(false);
    }
    // Declared before the store so that it is destroyed after it: the store closes while its
    // folder is still there.
    testing_support::TempDir dir;
    std::unique_ptr<PreferenceStore> store;
    platform::Log log;
};

// Only a piece that is exactly "1" counts, so "true", " 1" and "1 " are all false. An empty text
// is one empty piece and gives {false}, while a missing key gives an empty array.
TEST_F(LegacyArraysTest, BoolArraysAreTrueOnlyForTheTextOne) {
    struct Case {
        std::string text;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"1\n0\n1\n1", {true, false, true, true}},
        {"1\n\n1", {true, false, true}},
        {"", {false}},
        {"true\n 1\n1 \n0", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        store->setString("gunhave", c.text);
        EXPECT_EQ(PlayerPrefsPro::GetBoolArray(*store, "gunhave"), c.expected) << c.text;
    }
    EXPECT_TRUE(PlayerPrefsPro::GetBoolArray(*store, "missing").empty());
}

// Spaces around a number and a leading plus are accepted. A single bad piece fails the whole
// array, be it a letter, an empty piece, a fraction or a value beyond 32 bits.
TEST_F(LegacyArraysTest, IntArraysParseDecimalPiecesOrFail) {
    store->setString("gunlv", "3\n0\n10\n -7 \n+2");
    auto good = PlayerPrefsPro::GetIntArray(*store, "gunlv");
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, (std::vector<std::int32_t>{3, 0, 10, -7, 2}));
    for (const char* bad : {"3\nx", "", "1.5", "99999999999", "1\n\n2"}) {
        store->setString("gunlv", bad);
        EXPECT_FALSE(PlayerPrefsPro::GetIntArray(*store, "gunlv").ok()) << bad;
    }
    // A missing key is a success with no elements, unlike a key that holds an empty text.
    auto missing = PlayerPrefsPro::GetIntArray(*store, "nothing");
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->empty());
}

// The bounded reads split only the pieces asked for: what lies past them is never looked at.
TEST_F(LegacyArraysTest, BoundedReadsTakeTheFirstPiecesEachOnItsOwn) {
    store->setString("gunlv", "3\nx\n\n 7 \n+2\nnot looked at");
    // "x" and the empty piece each become nullopt without affecting their neighbours, and the
    // sixth piece lies past the limit of five.
    const std::vector<std::optional<std::int32_t>> expected = {3, std::nullopt, std::nullopt, 7, 2};
    EXPECT_EQ(PlayerPrefsPro::GetIntArrayEach(*store, "gunlv", 5), expected);
    EXPECT_EQ(PlayerPrefsPro::GetIntArrayEach(*store, "gunlv", 2).size(), 2u);
    store->setString("gunhave", "1\n0\n1");
    // The limit is a maximum and nothing is padded: three pieces read with a limit of five stay
    // three, so a caller can tell that an array is short.
    EXPECT_EQ(PlayerPrefsPro::GetBoolArray(*store, "gunhave", 5), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PlayerPrefsPro::GetBoolArray(*store, "gunhave", 2), (std::vector<bool>{true, false}));
    EXPECT_TRUE(PlayerPrefsPro::GetBoolArray(*store, "missing", 5).empty());
    EXPECT_TRUE(PlayerPrefsPro::GetIntArrayEach(*store, "missing", 5).empty());
}

TEST_F(LegacyArraysTest, WritesUseTheStoredFormsAndTheRegistry) {
    EXPECT_TRUE(PlayerPrefsPro::SetBoolArray(*store, log, "gunhave", {true, false, true, true}));
    EXPECT_EQ(store->getString("gunhave"), "1\n0\n1\n1");
    EXPECT_TRUE(PlayerPrefsPro::SetIntArray(*store, log, "gunlv", {3, 0, 10}));
    EXPECT_EQ(store->getString("gunlv"), "3\n0\n10");
    EXPECT_TRUE(PlayerPrefsPro::SetVector3(*store, log, "spot", {1.5f, -2, 0.1f}));
    EXPECT_EQ(PlayerPrefsPro::GetVector3(*store, "spot"), platform::Vec3(1.5f, -2, 0.1f));
    EXPECT_TRUE(PlayerPrefsPro::SetInt(*store, log, "gold", 5));
    EXPECT_TRUE(PlayerPrefsPro::SetString(*store, log, "gold", "five"));  // the first type stays registered
    EXPECT_EQ(PlayerPrefsPro::GetAllKeys(*store), (std::vector<std::string>{"gunhave", "gunlv", "spot", "gold"}));
    // The types run parallel to the keys, in order of first write. "gold" still says Int although
    // its second write was a string.
    EXPECT_EQ(PlayerPrefsPro::GetAllKeyTypes(*store),
              (std::vector<std::string>{"Bool Array", "Int Array", "Vector3", "Int"}));
}

TEST_F(LegacyArraysTest, RefusalsLogAndWriteNothing) {
    EXPECT_FALSE(PlayerPrefsPro::SetIntArray(*store, log, "gunlv", {}));
    EXPECT_TRUE(log.contains("Values array empty."));
    // "keys" and "keyTypes" hold the registry itself, so writing a value under either name would
    // destroy it.
    EXPECT_FALSE(PlayerPrefsPro::SetInt(*store, log, "keys", 1));
    EXPECT_FALSE(PlayerPrefsPro::SetString(*store, log, "keyTypes", "x"));
    // One line per refusal; rfind() at position 0 then tests how a line begins.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[1].rfind("Keys ", 0), 0u);
    EXPECT_EQ(log.lines()[2].rfind("Key ", 0), 0u);
    EXPECT_FALSE(store->hasKey("gunlv"));
    EXPECT_FALSE(store->hasKey("keys"));
}

TEST_F(LegacyArraysTest, ShapedReadsNeedTheirExactPieceCount) {
    store->setString("r", "1\n2\n3\n4");
    EXPECT_EQ(PlayerPrefsPro::GetRect(*store, "r"), (PrefsRect{1, 2, 3, 4}));
    // Four pieces do not yield a Vector2 from the first two; a wrong count gives the default
    // value, as a missing key does.
    EXPECT_EQ(PlayerPrefsPro::GetVector2(*store, "r"), platform::Vec2());
    EXPECT_EQ(PlayerPrefsPro::GetVector3(*store, "missing"), platform::Vec3());
}

TEST_F(LegacyArraysTest, DeleteKeyDropsTheRegistryEntry) {
    EXPECT_FALSE(PlayerPrefsPro::DeleteKey(*store, "gunlv"));
    ASSERT_TRUE(PlayerPrefsPro::SetIntArray(*store, log, "gunlv", {1}));
    ASSERT_TRUE(PlayerPrefsPro::SetIntArray(*store, log, "charlv", {2}));
    EXPECT_TRUE(PlayerPrefsPro::DeleteKey(*store, "gunlv"));
    EXPECT_EQ(PlayerPrefsPro::GetAllKeys(*store), (std::vector<std::string>{"charlv"}));
    EXPECT_TRUE(PlayerPrefsPro::DeleteKey(*store, "charlv"));
    // Removing the last entry removes both registry keys instead of leaving them empty.
    EXPECT_FALSE(store->hasKey("keys"));
    EXPECT_FALSE(store->hasKey("keyTypes"));
}

}  // namespace
