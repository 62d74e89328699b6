#include "messages/MessageLine.h"

#include <gtest/gtest.h>

#include <string>

namespace lexmeld {
namespace {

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

// The plain reading, as the exchange with PO files and the translation session take a line: FIELD,
// TEXT and what follows exist only for a plain line.
TEST(MessageLineTest, SplitsEveryShape) {
    const std::string_view none;
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsKeyedLine(c.line), c.keyed);
        const MessageLine parts = ParseMessageLine(c.line);
        EXPECT_EQ(parts.plain, c.usual);
        EXPECT_EQ(parts.key, c.key);
        EXPECT_EQ(parts.head, c.head);
        EXPECT_EQ(parts.rest, c.rest);
        EXPECT_EQ(std::string(parts.head) + std::string(parts.rest), c.line);
        EXPECT_EQ(parts.plain ? parts.field : none, c.field);
        EXPECT_EQ(parts.plain ? parts.text : none, c.text);
        EXPECT_EQ(parts.plain ? parts.trailing : none, c.trail);
    }
}

// The groups as the checks read them: braces inside TEXT are the text's own.
TEST(MessageLineTest, TakesTheThreeGroupsAndTellsWhatIsWrongOtherwise) {
    struct Case {
        const char* line;
        const char* problem;  // a part of the message; empty for a line of good shape
        const char* text;
    };
    const Case cases[] = {
        {"{100}{snd}{Hello}", "", "Hello"},
        {"{100}{}{}", "", ""},
        {"{100}{}{Press {Enter} now}", "", "Press {Enter} now"},
        {"{100}{}{Hello} junk", "", "Hello"},
        {"Hello world", "stray text", ""},
        {"  {100}{}{Hello}", "text before the {KEY} group", ""},
        {"{100", "{KEY} group is never closed", ""},
        {"{100}", "{FIELD} and {TEXT} groups are missing", ""},
        {"{100} {}{Hello}", "between the {KEY} and {FIELD}", ""},
        {"{100}{}", "{TEXT} group is missing", ""},
        {"{100}{snd", "{FIELD} group is never closed", ""},
        {"{100}{}x{Hello}", "between the {FIELD} and {TEXT}", ""},
        {"{100}{}{Hello", "{TEXT} group is never closed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MessageLine parts = ParseMessageLine(c.line);
        if (*c.problem == '\0') {
            EXPECT_EQ(parts.problem, "");
            EXPECT_EQ(parts.text, c.text);
        } else {
            EXPECT_NE(parts.problem.find(c.problem), std::string_view::npos) << parts.problem;
        }
    }
    const MessageLine parts = ParseMessageLine("{7}{voice.acm}{Text}  ");
    EXPECT_EQ(parts.key, "7");
    EXPECT_EQ(parts.field, "voice.acm");
    EXPECT_EQ(parts.trailing, "  ");
}

// Where the two readings part: a line whose groups hold braces, or whose key is empty, has its groups
// for the checks but is no plain line.
TEST(MessageLineTest, TheGroupsOfALineThatIsNotPlain) {
    struct Case {
        const char* line;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"{1}{}{Press {Enter}}", "", "Press {Enter}"},
        {"{1}{}{a}b}", "", "a}b"},
        {"{1}{a{b}{x}", "a{b", "x"},
        {"{a{b}{}{x}", "", "x"},
        {"{}{}{x}", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MessageLine parts = ParseMessageLine(c.line);
        EXPECT_FALSE(parts.plain);
        EXPECT_EQ(parts.problem, "");
        EXPECT_EQ(parts.field, c.field);
        EXPECT_EQ(parts.text, c.text);
    }
}

}  // namespace
}  // namespace lexmeld
