#include "messages/MessageKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BufferLines.h"

namespace lexmeld {
namespace {

using testing::MakeBuffer;

TEST(ExtractKey, TakesTextBetweenFirstOpeningAndFirstClosingBrace) {
    struct Case {
        const char* name;
        const char* line;
        const char* key;
    };
    const Case cases[] = {
        {"message line", "{100}{}{Hello}", "100"},
        {"only the first pair counts", "{7}{8}{9}", "7"},
        {"no opening brace counts from the start", "100}", "100"},
        {"no opening brace, text after", "ab} text", "ab"},
        {"no closing brace", "{100", ""},
        {"closing before opening", "}{100}", ""},
        {"adjacent braces", "{}{}{}", ""},
        {"no braces", "plain text", ""},
        {"empty line", "", ""},
        {"blanks belong to the key", "{ 1 }{}", " 1 "},
        {"second opening inside the key", "{a{b}", "a{b"},
        {"key at the end of the line", "x{key}", "key"},
        {"only a closing brace", "}", ""},
        {"one character before a closing brace", "k}", "k"},
        {"comment line has a key too", "#{5}{}{x}", "5"},
        {"bytes above 127", "{\xc0\xff}", "\xc0\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractKey(c.line), c.key);
        EXPECT_EQ(ExtractKeyView(c.line), std::string_view(c.key));
    }
}

/// The key by position arithmetic, as the rule states it: 1-based p and q, 0 for a missing brace.
std::string KeyByPositions(const std::string& line) {
    const std::size_t open = line.find('{');
    const std::size_t close = line.find('}');
    const long p = open == std::string::npos ? 0 : static_cast<long>(open) + 1;
    const long q = close == std::string::npos ? 0 : static_cast<long>(close) + 1;
    const long count = q - p - 1;
    return count <= 0 ? std::string()
                      : line.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(count));
}

TEST(ExtractKey, EqualsThePositionRuleOnEveryShortLine) {
    const std::string alphabet = "{}a ";
    std::vector<std::string> lines = {""};
    for (std::size_t from = 0; lines.back().size() < 7;) {
        const std::size_t to = lines.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const char c : alphabet) {
                lines.push_back(lines[i] + c);
            }
        }
        from = to;
    }
    for (const std::string& line : lines) {
        ASSERT_EQ(ExtractKey(line), KeyByPositions(line)) << "line \"" << line << "\"";
    }
}

TEST(IsMessageLine, SkipsEmptyAndCommentLines) {
    EXPECT_FALSE(IsMessageLine(""));
    EXPECT_FALSE(IsMessageLine("#{1}{}{a}"));
    EXPECT_FALSE(IsMessageLine("#"));
    EXPECT_TRUE(IsMessageLine(" #{1}"));
    EXPECT_TRUE(IsMessageLine("   "));
    EXPECT_TRUE(IsMessageLine("no braces"));
}

class FindLineByKeyTest : public ::testing::Test {
protected:
    LineBuffer m_second = MakeBuffer({
        "{1}{}{a}",
        "#{1}{}{c}",
        "",
        "{1}{}{b}",
        "{ 2}{}{blank before}",
        "{Key}{}{upper}",
        "no braces here",
        "",
        "{3}{}{x}",
        "#{3}{}{commented later}",
        "also none",
    });
};

TEST_F(FindLineByKeyTest, LookupsFollowTheRules) {
    struct Case {
        const char* name;
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {"last of equal keys wins", "1", "{1}{}{b}"},
        {"a later comment does not win", "3", "{3}{}{x}"},
        {"blank before the key does not match", "2", ""},
        {"blank is part of the key", " 2", "{ 2}{}{blank before}"},
        {"case counts", "key", ""},
        {"exact case matches", "Key", "{Key}{}{upper}"},
        {"empty key gives the last line without a key", "", "also none"},
        {"missing key gives an empty string", "404", ""},
        {"a key never matches a commented line only", "c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindLineByKey(m_second, c.key), c.line);
    }
}

TEST_F(FindLineByKeyTest, MissingKeyAfterAHitStillGivesEmpty) {
    EXPECT_EQ(FindLineByKey(m_second, "1"), "{1}{}{b}");
    EXPECT_EQ(FindLineByKey(m_second, "9"), "");
}

TEST(FindLineByKey, CommentOnlyBufferMatchesNothing) {
    const LineBuffer second = MakeBuffer({"#{1}{}{c}", "#", ""});
    EXPECT_EQ(FindLineByKey(second, "1"), "");
    EXPECT_EQ(FindLineByKey(second, ""), "");
}

}  // namespace
}  // namespace lexmeld
