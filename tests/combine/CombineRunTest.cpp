/*
 * Checks how two message files are combined by key. One case table is run twice, through
 * CombineBuffers into a buffer and through CombineToSink into a collecting sink, so both ways must
 * agree on the same expected lines. The single tests after it cover what the table cannot show:
 * output in pieces, failure on two empty sources, the filling of an empty source, progress
 * reports, and an output buffer that is also a source.
 */
#include "combine/CombineRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "common/OutputSink.h"
#include "tests/support/BufferLines.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::LinesOf;
using testing::MakeBuffer;

// Combining and commenting are on by default, the template and the empty line are off. That is why
// kAllOn sets just two fields and kAllOff clears the other two.
constexpr CombineOptions kDefaults{};
constexpr CombineOptions kWithTemplate{.addTemplate = true};
constexpr CombineOptions kAllOn{.addTemplate = true, .addEmptyLine = true};
constexpr CombineOptions kNoComment{.addComment = false};
constexpr CombineOptions kTemplateNoComment{.addTemplate = true, .addComment = false};
constexpr CombineOptions kEmptyLineOnly{.addEmptyLine = true, .addComment = false};
constexpr CombineOptions kNotCombined{.combineFiles = false};
constexpr CombineOptions kNotCombinedTemplateAndEmptyLine{
    .combineFiles = false, .addTemplate = true, .addEmptyLine = true, .addComment = false};
constexpr CombineOptions kAllOff{.combineFiles = false, .addComment = false};

// The second list has the keys in the opposite order, so the results show that the first source
// sets the order and that partners are found by key, not by position.
const Lines kExampleFirst = {"{100}{}{Hello}", "#note", "{101}{}{Bye}"};
const Lines kExampleSecond = {"{101}{}{Poka}", "{100}{}{Privet}"};
// Empty lines stand between messages, around a comment and at the end, so that dropping them is
// checked in each place.
const Lines kWithGaps = {"{1}{}{one}", "", "#remark", "", "{2}{}{two}", ""};

struct CombineCase {
    // Becomes part of the test name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    Lines first;
    Lines second;
    CombineOptions options;
    Lines output;
};

// A message line gives up to four lines: itself, after # if comments are on; its partner; the key
// with empty text for the template; an empty line. With template and comment, {100} gives
// #{100}{}{Hello}, #{100}{}{Privet}, {100}{}{}. Lines of the first source that start with # are
// copied once and get no partner. A missing partner counts as empty text, which leaves an empty
// line or a lone #. Lines without braces share the empty key. Keys are compared exactly, so { 1}
// is not {1}.
const CombineCase kCases[] = {
    {"ExampleWithDefaults",
     kExampleFirst,
     kExampleSecond,
     kDefaults,
     {"#{100}{}{Hello}", "{100}{}{Privet}", "#note", "#{101}{}{Bye}", "{101}{}{Poka}"}},
    {"ExampleWithTemplateCommentsThePartner",
     kExampleFirst,
     kExampleSecond,
     kWithTemplate,
     {"#{100}{}{Hello}", "#{100}{}{Privet}", "{100}{}{}", "#note", "#{101}{}{Bye}", "#{101}{}{Poka}",
      "{101}{}{}"}},
    {"ExampleWithAllOptions",
     kExampleFirst,
     kExampleSecond,
     kAllOn,
     {"#{100}{}{Hello}", "#{100}{}{Privet}", "{100}{}{}", "", "#note", "#{101}{}{Bye}", "#{101}{}{Poka}",
      "{101}{}{}", ""}},
    {"ExampleWithoutComment",
     kExampleFirst,
     kExampleSecond,
     kNoComment,
     {"{100}{}{Hello}", "{100}{}{Privet}", "#note", "{101}{}{Bye}", "{101}{}{Poka}"}},
    {"TemplateWithoutCommentKeepsThePartnerAsItIs",
     kExampleFirst,
     kExampleSecond,
     kTemplateNoComment,
     {"{100}{}{Hello}", "{100}{}{Privet}", "{100}{}{}", "#note", "{101}{}{Bye}", "{101}{}{Poka}",
      "{101}{}{}"}},
    {"EmptyLineAfterEachPair",
     kExampleFirst,
     kExampleSecond,
     kEmptyLineOnly,
     {"{100}{}{Hello}", "{100}{}{Privet}", "", "#note", "{101}{}{Bye}", "{101}{}{Poka}", ""}},
    {"NotCombinedCommentsOutTheFirstAndDropsItsEmptyLines",
     kWithGaps,
     kExampleSecond,
     kNotCombined,
     {"#{1}{}{one}", "#remark", "#{2}{}{two}"}},
    {"NotCombinedWithTemplateAndEmptyLine",
     kWithGaps,
     kExampleSecond,
     kNotCombinedTemplateAndEmptyLine,
     {"{1}{}{one}", "{1}{}{}", "", "#remark", "{2}{}{two}", "{2}{}{}", ""}},
    {"AllOffCopiesTheFirstWithoutEmptyLines",
     kWithGaps,
     kExampleSecond,
     kAllOff,
     {"{1}{}{one}", "#remark", "{2}{}{two}"}},
    {"MissingKeyGivesAnEmptyLine", {"{7}{}{seven}"}, kExampleSecond, kDefaults, {"#{7}{}{seven}", ""}},
    {"MissingKeyWithTemplateAndCommentGivesALoneHash",
     {"{7}{}{seven}"},
     kExampleSecond,
     kWithTemplate,
     {"#{7}{}{seven}", "#", "{7}{}{}"}},
    {"MissingKeyWithTemplateWithoutComment",
     {"{7}{}{seven}"},
     kExampleSecond,
     kTemplateNoComment,
     {"{7}{}{seven}", "", "{7}{}{}"}},
    {"LineWithoutBracesHasTheEmptyKey",
     {"plain text"},
     {"{1}{}{a}", "no key one", "{2}", "no key two", "{3}{}{c}"},
     kWithTemplate,
     {"#plain text", "#no key two", "{}{}{}"}},
    {"LineOfBlanksIsAMessageLine", {"   "}, {"{1}{}{a}"}, kWithTemplate, {"#   ", "#", "{}{}{}"}},
    {"CommentsOfTheFirstAreNeverKeyed",
     {"#{100}{}{old}", "#"},
     {"{100}{}{Privet}"},
     kAllOn,
     {"#{100}{}{old}", "#"}},
    {"CommentsOfTheSecondAreNeverMatched",
     {"{100}{}{Hello}"},
     {"{100}{}{Privet}", "#{100}{}{later}"},
     kDefaults,
     {"#{100}{}{Hello}", "{100}{}{Privet}"}},
    {"LastOfEqualKeysWins",
     {"{1}{}{x}"},
     {"{1}{}{a}", "{1}{}{b}", "{ 1}{}{c}"},
     kDefaults,
     {"#{1}{}{x}", "{1}{}{b}"}},
    {"OnlyFirstLoadedWritesEachMessageLineTwice",
     {"{1}{}{a}", "#c", "{2}{}{b}"},
     {},
     kDefaults,
     {"#{1}{}{a}", "{1}{}{a}", "#c", "#{2}{}{b}", "{2}{}{b}"}},
    {"OnlySecondLoadedCombinesItWithItself", {}, {"{1}{}{a}"}, kNoComment, {"{1}{}{a}", "{1}{}{a}"}},
    {"FirstHoldingOneEmptyLineIsNotEmpty", {""}, {"{1}{}{a}"}, kDefaults, {}},
};

class CombineTable : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTable, WritesTheExpectedLines) {
    // The sources are not const here because CombineBuffers may fill an empty one with a copy of
    // the other.
    LineBuffer first = MakeBuffer(GetParam().first);
    LineBuffer second = MakeBuffer(GetParam().second);
    // The old line must be gone afterwards, even in the case whose expected output has no lines.
    LineBuffer output = MakeBuffer({"previous run"});
    CombineBuffers(first, second, output, GetParam().options);
    EXPECT_EQ(LinesOf(output), GetParam().output);
}

// Collects what a run writes, piece by piece.
class CollectingSink : public OutputSink {
public:
    // Counting the calls lets a test tell output in pieces from one single block.
    void write(std::string_view bytes) override {
        m_bytes.append(bytes);
        ++m_pieces;
    }
    // ADD_FAILURE marks the test as failed but returns normally, so the run goes on after an
    // unexpected call.
    void copyFrom(FileReader& /*input*/) override { ADD_FAILURE() << "a combine run copies no file"; }
    void commit() override { ADD_FAILURE() << "the caller commits, not the run"; }

    const std::string& bytes() const { return m_bytes; }
    int pieces() const { return m_pieces; }

private:
    std::string m_bytes;
    int m_pieces = 0;
};

TEST_P(CombineTable, StreamedToASinkGivesTheSameBytesAndLeavesTheSources) {
    const LineBuffer first = MakeBuffer(GetParam().first);
    const LineBuffer second = MakeBuffer(GetParam().second);
    CollectingSink sink;
    CombineToSink(first, second, sink, GetParam().options);
    // The expected lines go through a buffer as well, so both sides use the same line endings.
    EXPECT_EQ(sink.bytes(), MakeBuffer(GetParam().output).bytes());
    // Streaming leaves an empty source empty, unlike CombineBuffers, which fills it.
    EXPECT_EQ(LinesOf(first), GetParam().first);
    EXPECT_EQ(LinesOf(second), GetParam().second);
}

// The generator takes the name from the row, so a failure shows, for instance, LastOfEqualKeysWins
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, CombineTable, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CombineToSink, ALargeResultGoesOutInPiecesThatMakeTheSameBytes) {
    Lines first;
    Lines second;
    // With kAllOn a five-digit key gives four lines of about 134 bytes together, so the whole
    // result comes to almost 8 million bytes.
    for (int i = 0; i < 60000; ++i) {
        first.push_back("{" + std::to_string(i) + "}{}{An original line of some length, number " +
                        std::to_string(i) + "}");
        second.push_back("{" + std::to_string(i) + "}{}{A translated line of some length, number " +
                         std::to_string(i) + "}");
    }
    LineBuffer firstBuffer = MakeBuffer(first);
    LineBuffer secondBuffer = MakeBuffer(second);
    LineBuffer output;
    CombineBuffers(firstBuffer, secondBuffer, output, kAllOn);
    CollectingSink sink;
    CombineToSink(firstBuffer, secondBuffer, sink, kAllOn);
    // More than two calls show that output leaves during the run. The size of a piece is left
    // open, so it can be tuned without changing this test.
    EXPECT_GT(sink.pieces(), 2);
    EXPECT_EQ(sink.bytes(), output.bytes());
}

TEST(CombineToSink, BothEmptyFailsBeforeWritingAnything) {
    CollectingSink sink;
    EXPECT_THROW(CombineToSink(LineBuffer(), LineBuffer(), sink, kDefaults), Error);
    // The check for empty sources has to come before the first write, or the sink would already
    // hold part of a failed result.
    EXPECT_EQ(sink.pieces(), 0);
}

// When one source is empty, the other is copied into it and the copy is still there after the run.
// It is a full copy, including the empty line and the comment that get no partner. Both directions
// are checked.
TEST(CombineBuffers, CopyOfTheLoadedSourceStays) {
    const Lines loaded = {"{1}{}{a}", "", "#c"};
    {
        LineBuffer first = MakeBuffer(loaded);
        LineBuffer second;
        LineBuffer output;
        CombineBuffers(first, second, output, kDefaults);
        EXPECT_EQ(LinesOf(second), loaded);
        EXPECT_EQ(LinesOf(first), loaded);
    }
    {
        LineBuffer first;
        LineBuffer second = MakeBuffer(loaded);
        LineBuffer output;
        CombineBuffers(first, second, output, kDefaults);
        EXPECT_EQ(LinesOf(first), loaded);
    }
}

TEST(CombineBuffers, BothEmptyFailsAndLeavesOutputAndProgress) {
    LineBuffer first;
    LineBuffer second;
    LineBuffer output = MakeBuffer({"#{1}{}{a}", "{1}{}{b}"});
    std::vector<int> progress;
    // The callback must not be called even with the starting 0, so a caller that shows progress
    // sees nothing of a run that fails at once.
    EXPECT_THROW(CombineBuffers(first, second, output, kDefaults, [&](int p) { progress.push_back(p); }),
                 Error);
    EXPECT_EQ(LinesOf(output), (Lines{"#{1}{}{a}", "{1}{}{b}"}));
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
}

// Gives 102 values: 0 to 100, then the closing 0.
std::vector<int> EveryPercentThenZero() {
    std::vector<int> progress;
    for (int p = 0; p <= 100; ++p) {
        progress.push_back(p);
    }
    progress.push_back(0);
    return progress;
}

// The value is 100 times the index of the current line divided by the line count, rounded to
// nearest. Three lines give 0, 33.3 and 66.7, so 0, 33, 67; eight lines give 12.5 for the second,
// so 13. A closing 0 follows, but a value equal to the last one is not reported, so a single line
// gives just one 0. With 400 lines the steps are a quarter of a percent, and 99.5 already rounds
// to 100.
TEST(CombineBuffers, ProgressGoesFromZeroThroughNearestPercentagesBackToZero) {
    struct Case {
        const char* name;
        std::size_t lines;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"one line", 1, {0}},
        {"three lines round to nearest", 3, {0, 33, 67, 0}},
        {"halves round up", 8, {0, 13, 25, 38, 50, 63, 75, 88, 0}},
        {"unchanged values are not repeated", 400, EveryPercentThenZero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comment lines count as well: progress follows every line of the first source.
        Lines firstLines(c.lines, "#c");
        // One message line is enough, since the rest of the source consists of comments.
        firstLines.front() = "{1}{}{a}";
        LineBuffer first = MakeBuffer(firstLines);
        LineBuffer second = MakeBuffer({"{1}{}{b}"});
        LineBuffer output;
        std::vector<int> progress;
        CombineBuffers(first, second, output, kDefaults, [&](int p) { progress.push_back(p); });
        EXPECT_EQ(progress, c.progress);
    }
}

TEST(CombineBuffers, OutputMayBeOneOfTheSources) {
    LineBuffer first = MakeBuffer(kExampleFirst);
    LineBuffer second = MakeBuffer(kExampleSecond);
    // The first source is also the output, so its lines must stay readable until the result is
    // complete. The result has to equal that of the ExampleWithDefaults case.
    CombineBuffers(first, second, first, kDefaults);
    EXPECT_EQ(LinesOf(first),
              (Lines{"#{100}{}{Hello}", "{100}{}{Privet}", "#note", "#{101}{}{Bye}", "{101}{}{Poka}"}));
}

}  // namespace
}  // namespace lexmeld
