/*
 * Checks how IsKeyedLine and SplitMessageLine take a message line apart. One table drives both:
 * each line is cut into a head that ends with the key's closing brace and the rest after it, and a
 * line of the usual three-group shape is cut further into field, text and trail.
 */
#include "exchange/MessageLine.h"

#include <gtest/gtest.h>

#include <string>

namespace lexmeld {
namespace {

// Where usual is false, field, text and trail are expected to be empty, while key, head and rest
// are still filled if the line is keyed.
struct LineCase {
    const char* name;
    const char* line;
    bool keyed;
    bool usual;
    const char* key;
    const char* head;
    const char* rest;
    const char* field;
    const char* text;
    const char* trail;
};

// The key ends at the first closing brace, so "{a{b}" gives "a{b". After the text an opening brace
// is still trail, but another closing brace makes the end of the text ambiguous and the line
// unusual, as in "{1}{}{a}b}".
const LineCase kCases[] = {
    {"usual", "{100}{}{Hello}", true, true, "100", "{100}", "{}{Hello}", "", "Hello", ""},
    {"field and trail", "{7}{snd.wav}{Hi there}  x", true, true, "7", "{7}", "{snd.wav}{Hi there}  x",
     "snd.wav", "Hi there", "  x"},
    {"empty text", "{1}{}{}", true, true, "1", "{1}", "{}{}", "", "", ""},
    {"an opening brace after the text is trail", "{1}{}{a}{", true, true, "1", "{1}", "{}{a}{", "", "a", "{"},
    {"brace inside the text", "{1}{}{Press {Enter}}", true, false, "1", "{1}", "{}{Press {Enter}}", "", "",
     ""},
    {"closing brace inside the text", "{1}{}{a}b}", true, false, "1", "{1}", "{}{a}b}", "", "", ""},
    {"text not closed", "{1}{}{Hello", true, false, "1", "{1}", "{}{Hello", "", "", ""},
    {"two groups only", "{1}{Hello}", true, false, "1", "{1}", "{Hello}", "", "", ""},
    {"brace inside the field", "{1}{a{b}{x}", true, false, "1", "{1}", "{a{b}{x}", "", "", ""},
    {"bare text after the key", "{1}Hello", true, false, "1", "{1}", "Hello", "", "", ""},
    {"nothing after the key", "{1}", true, false, "1", "{1}", "", "", "", ""},
    {"blank before the key", " {1}{}{x}", true, false, "1", " {1}", "{}{x}", "", "", ""},
    {"key without an opening brace", "100} text", true, false, "100", "100}", " text", "", "", ""},
    {"brace inside the key", "{a{b}{}{x}", true, false, "a{b", "{a{b}", "{}{x}", "", "", ""},
    {"comment", "#{1}{}{x}", false, false, "", "", "#{1}{}{x}", "", "", ""},
    {"empty key", "{}{}{x}", false, false, "", "", "{}{}{x}", "", "", ""},
    {"no braces", "plain text", false, false, "", "", "plain text", "", "", ""},
    {"closing brace before opening", "ab}c{d}", false, false, "", "", "ab}c{d}", "", "", ""},
};

TEST(MessageLineTest, SplitsEveryShape) {
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsKeyedLine(c.line), c.keyed);
        const MessageLine parts = SplitMessageLine(c.line);
        EXPECT_EQ(parts.usual, c.usual);
        EXPECT_EQ(parts.key, c.key);
        EXPECT_EQ(parts.head, c.head);
        EXPECT_EQ(parts.rest, c.rest);
        // Head and rest must give back the whole line with no byte lost. An unkeyed line has an
        // empty head and stands entirely in rest.
        EXPECT_EQ(std::string(parts.head) + std::string(parts.rest), c.line);
        EXPECT_EQ(parts.field, c.field);
        EXPECT_EQ(parts.text, c.text);
        EXPECT_EQ(parts.trail, c.trail);
    }
}

}  // namespace
}  // namespace lexmeld
