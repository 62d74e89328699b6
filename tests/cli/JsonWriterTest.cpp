#include "cli/JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/support/JsonText.h"

namespace lexmeld::cli {
namespace {

using testing::JsonBytes;
using testing::ParseJson;

TEST(JsonWriterTest, EveryByteComesBackAndTheTextIsAscii) {
    std::string bytes;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    const std::string quoted = JsonWriter::quote(bytes);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    EXPECT_TRUE(std::all_of(quoted.begin(), quoted.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }));
    EXPECT_EQ(JsonBytes(ParseJson(quoted)), bytes);
}

TEST(JsonWriterTest, EscapesAreTheShortOnesWhereJsonHasThem) {
    EXPECT_EQ(JsonWriter::quote("a\"b\\c\n\r\t\x01\x7F\xE9"), R"("a\"b\\c\n\r\t\u0001\u007f\u00e9")");
}

TEST(JsonWriterTest, NestedValuesParseBack) {
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("empty list");
    json.beginArray();
    json.endArray();
    json.key("empty object");
    json.beginObject();
    json.endObject();
    json.key("list");
    json.beginArray();
    // The largest 64-bit value, 2^64 - 1; a detour through double would round it and fail the
    // comparison below.
    json.value(std::uint64_t{18446744073709551615u});
    json.value(true);
    json.null();
    json.value("x");
    json.endArray();
    json.endObject();

    EXPECT_EQ(out.str().back(), '\n');
    const nlohmann::json value = ParseJson(out.str());
    EXPECT_TRUE(value.at("empty list").is_array());
    EXPECT_TRUE(value.at("empty list").empty());
    EXPECT_TRUE(value.at("empty object").is_object());
    EXPECT_TRUE(value.at("empty object").empty());
    const nlohmann::json& list = value.at("list");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.at(0).get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ(list.at(1).get<bool>(), true);
    EXPECT_TRUE(list.at(2).is_null());
    EXPECT_EQ(JsonBytes(list.at(3)), "x");
}

TEST(JsonWriterTest, TextIsWrittenAsItsCharacters) {
    struct Case {
        const char* utf8;
        const char* json;
    };
    // U+1F600 lies beyond 0xFFFF and needs a surrogate pair: less 0x10000 it is 0xF600, whose
    // upper bits give d83d and lower ten bits de00. In the last case the literal is split after
    // \xFF, as the b would otherwise be read as another hex digit.
    const Case cases[] = {
        {"plain \"quoted\"\t", R"("plain \"quoted\"\t")"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", R"("\u041f\u0440\u0438")"},                // Cyrillic
        {"\xE2\x80\xA6 \xC2\xA0", R"("\u2026 \u00a0")"},                       // ellipsis, no-break space
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},                              // beyond the first plane
        {"a\xFF" "b\xD0", R"("a\ufffdb\ufffd")"},                                 // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonWriter::quoteText(c.utf8), c.json);
    }
}

TEST(JsonWriterTest, APathIsItsCharactersAndOnlyBytesThatAreNoUtf8StandApart) {
    struct Case {
        const char* bytes;
        const char* json;
    };
    const Case cases[] = {
        {"en/\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\xD1\x8B/a.msg", R"("en/\u0442\u0435\u043a\u0441\u0442\u044b/a.msg")"},
        {"\xF0\x9F\x98\x80.msg", R"("\ud83d\ude00.msg")"},
        {"caf\xE9.msg", R"("caf\udce9.msg")"},                          // Latin-1, no UTF-8
        {"\x8F\xE0\xA8.msg", R"("\udc8f\udce0\udca8.msg")"},              // code page 866
        {"\xD1\xD1\x82", R"("\udcd1\u0442")"},                        // a cut sequence before a whole one
        {"\xC0\xAF \xED\xA0\x80", R"("\udcc0\udcaf \udced\udca0\udc80")"},  // overlong, a surrogate
        {"tab\tline\n\"q\"\\", R"("tab\tline\n\"q\"\\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonWriter::quotePath(c.bytes), c.json);
    }
}

}  // namespace
}  // namespace lexmeld::cli
