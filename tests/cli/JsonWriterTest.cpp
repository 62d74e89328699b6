#include "cli/JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/cli/JsonReader.h"

namespace lexmeld::cli {
namespace {

using testing::JsonReader;
using testing::JsonValue;

TEST(JsonWriterTest, EveryByteComesBackAndTheTextIsAscii) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    const std::string quoted = JsonWriter::quote(bytes);
    EXPECT_TRUE(std::all_of(quoted.begin(), quoted.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }));
    EXPECT_EQ(JsonReader::parse(quoted).text, bytes);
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
    json.value(std::uint64_t{18446744073709551615u});
    json.value(true);
    json.null();
    json.value("x");
    json.endArray();
    json.endObject();

    EXPECT_EQ(out.str().back(), '\n');
    const JsonValue value = JsonReader::parse(out.str());
    EXPECT_EQ(value["empty list"].kind, JsonValue::Kind::Array);
    EXPECT_TRUE(value["empty list"].items.empty());
    EXPECT_EQ(value["empty object"].kind, JsonValue::Kind::Object);
    ASSERT_EQ(value["list"].items.size(), 4u);
    EXPECT_EQ(value["list"][0].number, 18446744073709551615.0);
    EXPECT_TRUE(value["list"][1].flag);
    EXPECT_EQ(value["list"][2].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value["list"][3].text, "x");
}

}  // namespace
}  // namespace lexmeld::cli
