/*
 * Checks the compact JSON writer and the reading and writing of whole records. A record names its
 * members in visit, and that one list serves both directions. The tests go from single strings and
 * structure to record text, round trips and stored sizes, and end with what the reader accepts and
 * how its errors name the member.
 */
#include <gtest/gtest.h>

#include "platform/codec/codec.h"

namespace codec = platform::codec;

namespace {

// Writes the text as the whole document, with no object around it. A failed write is reported here
// and gives an empty string, so the caller never reads the value of a failed result.
std::string jsonString(std::string_view text) {
    codec::CompactJsonWriter w;
    w.value(text);
    auto out = w.finish();
    EXPECT_TRUE(out.ok()) << out.error();
    return out.ok() ? *out : std::string();
}

// One member of each supported kind.
struct TestRecord {
    // Not zero, so that a missing member can be told from one that was reset.
    std::int32_t gold = 7;
    bool active = false;
    std::optional<std::string> playerName;
    // The default lengths 4 and 3 differ from those the tests read back, which shows whether the
    // reader takes the stored length.
    std::vector<std::int32_t> Weapon_Lv = std::vector<std::int32_t>(4, 0);
    std::vector<bool> Weapon_Have = std::vector<bool>(3, false);

    // The order of the calls is the order of the written text. The members are passed as non-const
    // lvalues, so a reading visitor can assign to them.
    template <class V>
    void visit(V& v) {
        v("gold", gold);
        v("active", active);
        v("playerName", playerName);
        v("Weapon_Lv", Weapon_Lv);
        v("Weapon_Have", Weapon_Have);
    }
    // Compares every member, so one that is added to the struct but not to visit fails the round
    // trip once the test gives it a value other than its default.
    bool operator==(const TestRecord&) const = default;
};

// A record of the saved player record's shape, to check the written sizes of the stored format.
struct SaveShapedRecord {
    // Names, defaults and vector lengths all count towards the sizes in StoredFormatSizes, so a
    // change to any of them moves those numbers.
    std::int32_t gold = 0, gem = 0;
    std::optional<std::string> playerName;
    std::int32_t playerLevel = 0;
    std::vector<std::int32_t> Weapon_Lv = std::vector<std::int32_t>(100);
    std::vector<bool> Weapon_Have = std::vector<bool>(100);
    std::vector<std::int32_t> Char_Lv = std::vector<std::int32_t>(100);
    std::vector<bool> Char_Have = std::vector<bool>(100);
    std::vector<std::int32_t> Upgrade_Lv = std::vector<std::int32_t>(50);
    std::vector<std::int32_t> Material_Have = std::vector<std::int32_t>(100);
    std::vector<std::int32_t> stageClear = std::vector<std::int32_t>(500);
    std::vector<std::int32_t> eventClear = std::vector<std::int32_t>(500);
    std::vector<std::int32_t> InventoryWeapon = std::vector<std::int32_t>(3);
    std::int32_t ClearStage = 0;

    template <class V>
    void visit(V& v) {
        v("gold", gold), v("gem", gem), v("playerName", playerName), v("playerLevel", playerLevel);
        v("Weapon_Lv", Weapon_Lv), v("Weapon_Have", Weapon_Have), v("Char_Lv", Char_Lv), v("Char_Have", Char_Have);
        v("Upgrade_Lv", Upgrade_Lv), v("Material_Have", Material_Have), v("stageClear", stageClear);
        v("eventClear", eventClear), v("InventoryWeapon", InventoryWeapon), v("ClearStage", ClearStage);
    }
};

}  // namespace

TEST(CompactJsonWriter, StringEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain ~ text/'>", R"("plain ~ text/'>")"},
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"<b>", R"("\u003Cb>")"},
        {"\x0B", R"("\u000B")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"\x7F", R"("\u007F")"},
        {"\xC3\xA9", R"("\u00E9")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"\xE2\x82\xAC", R"("\u20AC")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // U+1F600 as a surrogate pair
        {"\xFF", R"("\uFFFD")"},                     // ill-formed UTF-8
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(jsonString(in), out) << out;
}

TEST(CompactJsonWriter, ScalarsArraysAndNull) {
    codec::CompactJsonWriter w;
    w.beginObject();
    // The smallest 32-bit value is written as a difference, since 2147483648 alone does not fit an
    // int.
    w.key("n"), w.value(std::int32_t{-2147483647 - 1});
    w.key("p"), w.value(std::int32_t{42});
    w.key("t"), w.value(true);
    w.key("f"), w.value(false);
    w.key("s"), w.value(std::optional<std::string>());
    w.key("e"), w.beginArray(), w.endArray();
    w.key("a"), w.beginArray(), w.value(std::int32_t{1}), w.value(std::int32_t{-1}), w.endArray();
    w.endObject();
    auto out = w.finish();
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, R"({"n":-2147483648,"p":42,"t":true,"f":false,"s":null,"e":[],"a":[1,-1]})");
}

TEST(CompactJsonWriter, DepthLimitAndMisuse) {
    // Even levels open an object and write the key that the next value needs, odd levels open an
    // array, and the second loop closes them in reverse. Depth 3 gives {"k":[{"k":true}]}.
    const auto nested = [](int depth) {
        codec::CompactJsonWriter w;
        for (int i = 0; i < depth; ++i) i % 2 ? w.beginArray() : (w.beginObject(), w.key("k"));
        w.value(true);
        for (int i = depth - 1; i >= 0; --i) i % 2 ? w.endArray() : w.endObject();
        return w.finish();
    };
    // 25 levels are the deepest accepted. The calls themselves report nothing here; the error
    // comes out of finish().
    EXPECT_TRUE(nested(25).ok()) << nested(25).error();
    auto deep = nested(26);
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().find("depth 26"), std::string::npos) << deep.error();

    codec::CompactJsonWriter noKey;
    // A value directly in an object needs a key before it.
    noKey.beginObject(), noKey.value(true), noKey.endObject();
    EXPECT_FALSE(noKey.finish().ok());
    codec::CompactJsonWriter open;
    // An array left open must fail as well, rather than give a cut text.
    open.beginArray();
    EXPECT_FALSE(open.finish().ok());
}

TEST(RecordJson, WritesEveryMemberInOrder) {
    TestRecord r;
    r.playerName = "Hunter<1>";
    r.Weapon_Have[1] = true;
    auto text = codec::writeRecordJson(r);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text,
              R"({"gold":7,"active":false,"playerName":"Hunter\u003C1>","Weapon_Lv":[0,0,0,0],)"
              R"("Weapon_Have":[false,true,false]})");
}

TEST(RecordJson, RoundTrip) {
    TestRecord r;
    r.gold = -15;
    r.active = true;
    // Mixes two-byte and four-byte characters with a quote, a backslash and '<', so that the
    // reader has to undo several kinds of escape, the surrogate pair included.
    r.playerName = "Ren\xC3\xA9 \"<\\>\" \xF0\x9F\x98\x80";
    // Ends in the largest 32-bit value. Both vectors also have other lengths than the defaults.
    r.Weapon_Lv = {3, -1, 2147483647};
    r.Weapon_Have = {true, false, true, true, false};
    auto text = codec::writeRecordJson(r);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_NE(text->find(R"(Ren\u00E9)"), std::string::npos);
    auto back = codec::readRecordJson<TestRecord>(*text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, r);

    // An absent name must come back absent, not as an empty string.
    TestRecord unnamed;
    auto nullText = codec::writeRecordJson(unnamed);
    ASSERT_TRUE(nullText.ok());
    EXPECT_NE(nullText->find(R"("playerName":null)"), std::string::npos);
    EXPECT_EQ(*codec::readRecordJson<TestRecord>(*nullText), unnamed);
}

TEST(RecordJson, StoredFormatSizes) {
    SaveShapedRecord blank;
    auto text = codec::writeRecordJson(blank);
    ASSERT_TRUE(text.ok()) << text.error();
    // A hundred zeros take 100 digits, 99 commas and 2 brackets, 201 bytes; a hundred times false
    // takes 601. With the names and the other values the members add up to 4097, and 13 commas and
    // 2 braces make 4112.
    EXPECT_EQ(text->size(), 4112u);
    auto cipher = codec::tripleDesEncrypt(codec::md5("QUOKKAWING"), *text);
    ASSERT_TRUE(cipher.ok());
    // 4112 is exactly 514 blocks, so a whole block of padding follows. Base64 then turns 4120
    // bytes into 1374 groups of 4 characters, 5496.
    EXPECT_EQ(cipher->size(), 4120u);
    EXPECT_EQ(codec::base64Encode(*cipher).size(), 5496u);

    SaveShapedRecord first;
    first.playerName = "Player123456";
    first.InventoryWeapon = {0, 1, 2};
    // The quoted name takes 14 bytes where null took 4, so the text grows by 10. The inventory
    // numbers stay one digit each.
    EXPECT_EQ(codec::writeRecordJson(first)->size(), 4122u);
}

TEST(RecordJson, ReadingRules) {
    // Missing members keep the constructed values; unknown members are ignored.
    auto partial = codec::readRecordJson<TestRecord>(R"({"active":true,"extra":{"x":[1,"y",null]},"other":1.5})");
    ASSERT_TRUE(partial.ok()) << partial.error();
    EXPECT_EQ(partial->gold, 7);
    EXPECT_TRUE(partial->active);
    EXPECT_EQ(partial->Weapon_Lv.size(), 4u);

    // An array member replaces the whole vector, at the stored length.
    auto five = codec::readRecordJson<TestRecord>(R"({"Weapon_Lv":[1,2,3,4,5],"Weapon_Have":[]})");
    ASSERT_TRUE(five.ok()) << five.error();
    EXPECT_EQ(five->Weapon_Lv, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(five->Weapon_Have.empty());

    // Names match exactly; null is an absent string; an integral float is an integer.
    auto exact = codec::readRecordJson<TestRecord>(R"({"Gold":1,"playerName":null,"gold":3.0})");
    ASSERT_TRUE(exact.ok()) << exact.error();
    EXPECT_EQ(exact->gold, 3);
    EXPECT_FALSE(exact->playerName.has_value());
}

TEST(RecordJson, ReadErrorsNameTheMember) {
    // Each text is paired with a part of its error. The two long integers lie one step outside the
    // 32-bit range at either end. Elements count from zero, so the fourth entry is element 3.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gold":"5"})", "member 'gold'"},
        {R"({"gold":1.5})", "member 'gold'"},
        {R"({"gold":2147483648})", "member 'gold'"},
        {R"({"gold":-2147483649})", "member 'gold'"},
        {R"({"gold":null})", "member 'gold'"},
        {R"({"gold":1e400})", "member 'gold'"},  // too large even for a double
        {R"({"active":1})", "member 'active'"},
        {R"({"playerName":5})", "member 'playerName'"},
        {R"({"Weapon_Lv":7})", "member 'Weapon_Lv'"},
        {R"({"Weapon_Lv":[0,1,2,"3"]})", "member 'Weapon_Lv' element 3: expected an integer"},
        {R"({"Weapon_Have":[true,0]})", "member 'Weapon_Have' element 1"},
        {R"({"gold":1,"Weapon_Lv":[1,2)", "member 'Weapon_Lv'"},  // cut short
    };
    for (const auto& [text, expected] : cases) {
        auto r = codec::readRecordJson<TestRecord>(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().find(expected), std::string::npos) << text << " -> " << r.error();
    }
    // These fail as a whole: a root that is no object, an empty or unfinished text, a second value
    // after the first, and a trailing comma.
    for (const char* text : {"[1,2]", "5", "null", "", "{", R"({"gold":1} {})", "{\"gold\":1,}"})
        EXPECT_FALSE(codec::readRecordJson<TestRecord>(text).ok()) << text;
}
