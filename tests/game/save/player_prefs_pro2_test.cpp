// The encrypted object store against a real preference store file.
#include <gtest/gtest.h>

#include "game/save/save.h"
#include "platform/codec/codec.h"
#include "support/test_engine.h"

namespace {

using platform::PreferenceStore;
namespace codec = platform::codec;

// Checks how an object becomes a stored value and comes back: JSON text, encrypted with triple DES
// under the MD5 of the key string, then Base64, kept under a key derived from the record's name.
// `storeJson` and `storedJson` walk these steps with the codec directly, so a test can plant any
// text or look at what was really written. The key string is process-wide state that some tests
// change or clear, which is why `SetUp` sets it each time.
class EncryptedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = PreferenceStore::open(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error();
        store = std::move(*opened);
        PlayerPrefsPro2::Init("QUOKKAWING");
    }
    // Stores `json` as an encrypted record text under "gameData", as the game would.
    void storeJson(const std::string& json) {
        auto cipher = codec::tripleDesEncrypt(codec::md5("QUOKKAWING"), json);
        ASSERT_TRUE(cipher.ok());
        store->setString(PlayerPrefsPro2::PreferenceKey("gameData"), codec::base64Encode(*cipher));
    }
    // Undoes Base64 and encryption without checking either result, so call it only when a valid
    // record is stored.
    std::string storedJson() {
        auto cipher = codec::base64Decode(store->getString(PlayerPrefsPro2::PreferenceKey("gameData")));
        auto plain = codec::tripleDesDecrypt(codec::md5("QUOKKAWING"), *cipher);
        return *plain;
    }
    testing_support::TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

// The digest's bytes are read as UTF-8 and each invalid one becomes U+FFFD. The expected text has
// 11 plain characters and 5 replacements, matching the 16 bytes of a digest. Saves are found by
// this exact key, so a change here would lose them.
TEST_F(EncryptedStoreTest, PreferenceKeyIsTheDigestDecodedAsText) {
    const std::string key = PlayerPrefsPro2::PreferenceKey("gameData");
    const std::string fffd = "\xEF\xBF\xBD";
    // The zero byte is built separately because a string literal would end at it.
    const std::string expected = std::string(">@") + fffd + "OeK]" + fffd + "\x13TI" + std::string(1, '\0') + fffd +
                                 "S" + fffd + fffd;
    EXPECT_EQ(key, expected);
}

TEST_F(EncryptedStoreTest, RoundTripKeepsEveryFieldAndEqualRecordsGiveEqualText) {
    EXPECT_FALSE(PlayerPrefsPro2::HasKey(*store, "gameData"));
    GameData record;
    record.gold = -5;
    record.playerName = "3fa9c1Player";
    record.Weapon_Lv[10] = 9;
    record.Char_Have[20] = true;
    record.InventoryWeapon = {0, 1, 2};
    ASSERT_TRUE(PlayerPrefsPro2::SetClass(*store, "gameData", record).ok());
    EXPECT_TRUE(PlayerPrefsPro2::HasKey(*store, "gameData"));
    std::string first = store->getString(PlayerPrefsPro2::PreferenceKey("gameData"));
    // Padding lifts 4122 bytes to the next multiple of 8, 4128, and Base64 makes 1376 groups of 4
    // from that.
    EXPECT_EQ(first.size(), 5504u);  // 4122 bytes of text
    ASSERT_TRUE(PlayerPrefsPro2::SetClass(*store, "gameData", record).ok());
    // The same record must encrypt to the same text, so nothing random may enter the encryption.
    EXPECT_EQ(store->getString(PlayerPrefsPro2::PreferenceKey("gameData")), first);
    auto back = PlayerPrefsPro2::GetClass<GameData>(*store, "gameData");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, record);
}

// A member missing from the text keeps its constructed value, an unknown one such as "Extra" is
// skipped, and null clears the name. A stored array replaces the default with its own length:
// `Weapon_Lv` shrinks to 5 while the absent `Char_Have` stays at 100.
TEST_F(EncryptedStoreTest, ReadingRulesKeepDefaultsIgnoreStrangersAndTakeStoredLengths) {
    storeJson(R"({"gold":7,"Extra":[1,2],"Weapon_Lv":[1,2,3,4,5],"playerName":null})");
    auto back = PlayerPrefsPro2::GetClass<GameData>(*store, "gameData");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->gold, 7);
    EXPECT_EQ(back->ClearStage, 0);
    EXPECT_EQ(back->Weapon_Lv, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(back->Char_Have.size(), 100u);
    EXPECT_FALSE(back->playerName.has_value());
}

TEST_F(EncryptedStoreTest, NamesAreEscapedInTheStoredText) {
    GameData record;
    record.playerName = "Ren\xC3\xA9<3";
    ASSERT_TRUE(PlayerPrefsPro2::SetClass(*store, "gameData", record).ok());
    // The two bytes C3 A9 are one character, U+00E9, and are written as a single escape; "<" is
    // escaped too, while the plain "3" is not.
    EXPECT_NE(storedJson().find(R"("playerName":"Ren\u00E9\u003C3")"), std::string::npos);
    auto back = PlayerPrefsPro2::GetClass<GameData>(*store, "gameData");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back->playerName, "Ren\xC3\xA9<3");
}

TEST_F(EncryptedStoreTest, UnreadableValuesFailWithoutTouchingTheStore) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"bad Base64", [&] { store->setString(PlayerPrefsPro2::PreferenceKey("gameData"), "not base64!"); }},
        {"not JSON", [&] { storeJson("hello"); }},
        {"an array", [&] { storeJson("[1,2]"); }},
        {"wrong member type", [&] { storeJson(R"({"gold":"lots"})"); }},
        {"cut short", [&] { storeJson(R"({"gold":1,"Weapon_Lv":[1,2)"); }},
        {"another key", [&] {
             GameData r;
             ASSERT_TRUE(PlayerPrefsPro2::SetClass(*store, "gameData", r).ok());
             // The record was written under the first key string, so it is intact but cannot be
             // read under this one.
             PlayerPrefsPro2::Init("SOMETHINGELSE");
         }},
    };
    for (const Case& c : cases) {
        // Set again in each round so that a case which changes the key string cannot affect
        // another.
        PlayerPrefsPro2::Init("QUOKKAWING");
        c.arrange();
        std::string before = store->getString(PlayerPrefsPro2::PreferenceKey("gameData"));
        auto back = PlayerPrefsPro2::GetClass<GameData>(*store, "gameData");
        EXPECT_FALSE(back.ok()) << c.what;
        // A failed read must leave the value as it was, so that the caller can still put it aside.
        EXPECT_EQ(store->getString(PlayerPrefsPro2::PreferenceKey("gameData")), before) << c.what;
    }
}

TEST_F(EncryptedStoreTest, WithoutInitNothingIsWrittenOrRead) {
    PlayerPrefsPro2::Forget();
    GameData r;
    EXPECT_FALSE(PlayerPrefsPro2::SetClass(*store, "gameData", r).ok());
    EXPECT_FALSE(PlayerPrefsPro2::HasKey(*store, "gameData"));
    EXPECT_FALSE(PlayerPrefsPro2::GetClass<GameData>(*store, "gameData").ok());
}

// Deleting one key leaves the plain settings beside it alone; deleting everything removes those as
// well, although they were not written through the encrypted store.
TEST_F(EncryptedStoreTest, DeleteKeyAndDeleteAll) {
    GameData r;
    ASSERT_TRUE(PlayerPrefsPro2::SetClass(*store, "gameData", r).ok());
    store->setInt("gunnum", 3);
    store->setInt("firstrun", 3);
    PlayerPrefsPro2::DeleteKey(*store, "gameData");
    EXPECT_FALSE(PlayerPrefsPro2::HasKey(*store, "gameData"));
    EXPECT_TRUE(store->hasKey("gunnum"));
    PlayerPrefsPro2::DeleteAll(*store);
    EXPECT_FALSE(store->hasKey("gunnum"));
    EXPECT_FALSE(store->hasKey("firstrun"));
}

TEST(GameDataTest, ConstructedRecordIsBlank) {
    GameData r;
    EXPECT_EQ(r.gold, 0);
    EXPECT_FALSE(r.playerName.has_value());
    std::vector<std::size_t> lengths;
    // `visit` calls the overload that fits each field's type, so this checks every number, flag
    // and array length without naming fields.
    struct Lengths {
        std::vector<std::size_t>& out;
        void operator()(std::string_view, std::int32_t& v) { EXPECT_EQ(v, 0); }
        void operator()(std::string_view, std::optional<std::string>&) {}
        void operator()(std::string_view, std::vector<std::int32_t>& v) {
            out.push_back(v.size());
            for (int x : v) EXPECT_EQ(x, 0);
        }
        void operator()(std::string_view, std::vector<bool>& v) {
            out.push_back(v.size());
            for (bool x : v) EXPECT_FALSE(x);
        }
    } visitor{lengths};
    r.visit(visitor);
    // Lengths are listed in visiting order, so adding, removing or moving an array in the record
    // changes this list.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{100, 100, 100, 100, 50, 100, 500, 500, 3}));
}

}  // namespace
