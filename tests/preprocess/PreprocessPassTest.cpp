/*
 * Feeds byte strings through the pass on real files and checks the bytes written, the errors and
 * the percentages reported. RunPass() turns a run into a PassResult, so failing and succeeding
 * inputs can be compared in the same way. Small tables with known results fix the rules for line
 * breaks, positions and rounding; longer generated inputs are compared with ReferencePass. Inputs
 * around multiples of 65536 bytes are there because the pass works in blocks, and a break may be
 * split between two.
 */
#include "preprocess/PreprocessPass.h"

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "tests/support/PassOptions.h"
#include "tests/support/ReferencePass.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::PassResult;
using testing::ReadBytes;
using testing::ReferencePass;
using testing::ReplaceOptions;
using testing::TempDir;
using testing::WriteBytes;

// An empty error means success. The output is read back from the source even after an error, so
// callers can check that a failed pass left the input in place.
PassResult RunPass(const std::filesystem::path& source, std::string_view input,
                   const PreprocessOptions& options) {
    WriteBytes(source, input);
    PassResult result;
    try {
        PreProcessFile(source, options, [&result](int percent) { result.progress.push_back(percent); });
    } catch (const Error& error) {
        result.error = error.what();
    }
    result.output = ReadBytes(source);
    return result;
}

const PreprocessOptions kToWin1251 = ConvertOptions(CodePageConversion::Dos866ToWin1251);

TEST(PreprocessPassTest, RewritesLineBreaksAndBytes) {
    struct Case {
        const char* what;
        std::string input;
        std::string output;
        PreprocessOptions options;
    };
    // A CR takes the next byte as a look-ahead, and after an LF one more. With LF replaced by '_',
    // CR LF CR LF becomes CR LF CR _: the second CR is a look-ahead of the first break, so the LF
    // after it is an ordinary byte and is replaced. Texts with a NUL are built with an explicit
    // length, as a plain literal would end at it.
    const Case cases[] = {
        {"empty file stays empty", "", "", {}},
        {"continuation line joins", "A\r\n B", "A B", {}},
        {"two continuation lines join", "A\r\n B\r\n C", "A B C", {}},
        {"only the first blank goes with the break", "A\r\n  B", "A  B", {}},
        {"continuation at the very start", "\r\n B", " B", {}},
        {"final CR LF is kept", "A\r\nB\r\n", "A\r\nB\r\n", {}},
        {"lone CR becomes CR LF", "A\rB", "A\r\nB", {}},
        {"LF alone is an ordinary byte", "A\nB\n", "A\nB\n", {}},
        {"empty line is kept and the next line not joined", "A\r\n\r\n B", "A\r\n\r\n B", {}},
        {"CR read as a look-ahead stays lone", "A\r\n\rB", "A\r\n\rB", {}},
        {"CR read after a lone CR goes out as a byte", "A\r\r\nB", "A\r\n\r\nB", {}},
        {"first byte of every line is converted", "\x80\r\n\x80\r\n \x80", "\xC0\r\n\xC0 \xC0", kToWin1251},
        {"byte after a lone CR is converted", "A\r\x80", "A\r\n\xC0", kToWin1251},
        {"NUL after a lone CR is kept", std::string("A\r\0B", 4), std::string("A\r\n\0B", 5), {}},
        {"NUL after CR LF is kept", std::string("A\r\n\0B", 5), std::string("A\r\n\0B", 5), {}},
        {"blank of a joined line is not converted", "A B\r\n C", "A_B C", ReplaceOptions("32", "95")},
        {"LF after a look-ahead CR is converted", "A\r\n\r\nB", "A\r\n\r_B", ReplaceOptions("10", "95")},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassResult result = RunPass(dir / "a.msg", c.input, c.options);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.output, c.output);
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

TEST(PreprocessPassTest, LineBreaksAcrossBlockEdges) {
    struct Tail {
        const char* what;
        std::string input;
        std::string output;
    };
    const Tail tails[] = {
        {"continuation", "\r\n \x80", " \xC0"},
        {"final CR LF", "\r\n", "\r\n"},
        {"lone CR", "\r\x80", "\r\n\xC0"},
        {"empty line", "\r\n\r\n \x80", "\r\n\r\n \xC0"},
        {"look-ahead CR", "\r\n\r\x80", "\r\n\r\xC0"},
    };
    TempDir dir;
    // A block is 65536 bytes. After 65535 filler bytes the CR is the last byte of the first block
    // and its LF opens the second; after 65534 the split falls behind the LF. 131071 puts the CR
    // at the end of the second block.
    for (const std::size_t before : {65533u, 65534u, 65535u, 65536u, 131071u}) {
        for (const Tail& tail : tails) {
            SCOPED_TRACE(std::string(tail.what) + " after " + std::to_string(before) + " bytes");
            const PassResult result =
                RunPass(dir / "a.msg", std::string(before, '\x80') + tail.input, kToWin1251);
            EXPECT_EQ(result.error, "");
            EXPECT_TRUE(result.output == std::string(before, '\xC0') + tail.output);
        }
    }
}

TEST(PreprocessPassTest, ProgressGoesByWholePercentagesOfHeadBytes) {
    // Each head byte gives its position * 100 / size, halves rounded up: the first of 8 bytes is
    // 12.5 and shows as 13. Look-ahead bytes are skipped, so in A, CR, LF, blank, B the progress
    // goes from 40 at the CR straight to 100 at B. A completed pass closes with 0, except on an
    // empty file, where the opening 0 is all.
    struct Case {
        const char* what;
        std::string input;
        std::vector<int> progress;
    };
    std::vector<int> everyPercent;
    for (int percent = 0; percent <= 100; ++percent) {
        everyPercent.push_back(percent);
    }
    everyPercent.push_back(0);
    const Case cases[] = {
        {"empty file stays at 0", "", {0}},
        {"nearest whole percentage", "ABC", {0, 33, 67, 100, 0}},
        {"halves round up", "ABCDEFGH", {0, 13, 25, 38, 50, 63, 75, 88, 100, 0}},
        {"look-ahead bytes move nothing", "A\r\n B", {0, 20, 40, 100, 0}},
        {"last byte read as a look-ahead never shows 100", "A\r\n", {0, 33, 67, 0}},
        {"each percentage once", std::string(200, 'a'), everyPercent},
        {"each percentage once in a large file", std::string(1000000, 'a'), everyPercent},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassResult result = RunPass(dir / "a.msg", c.input, {});
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.progress, c.progress);
    }
}

// CR, LF and blank are each forced in about one byte of ten, so that breaks and joined lines turn
// up often; the rest can have any value. Bytes equal to `avoid` become 'x'. The size must be above
// 0, because the last byte is looked at below.
std::string RandomMessageBytes(std::size_t size, unsigned seed, char avoid) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string bytes;
    while (bytes.size() < size) {
        const int kind = pick(random);
        char b = kind < 10 ? '\r' : kind < 20 ? '\n' : kind < 30 ? ' ' : static_cast<char>(anyByte(random));
        bytes += b == avoid ? 'x' : b;
    }
    // A CR at the very end can be a lone one, on which the pass fails.
    if (bytes.back() == '\r') {
        bytes.back() = 'x';
    }
    return bytes;
}

TEST(PreprocessPassTest, StreamedPassMatchesTheByteByByteLoop) {
    // Every step on, and a Replace of the blank, which a joined line's blank must escape.
    PreprocessOptions converting = ReplaceOptions("32", "95");
    converting.yoToYe = true;
    converting.khaToYo = true;
    converting.fargus = true;
    converting.sevenWolf = true;
    converting.codePage = CodePageConversion::Dos866ToKoi8R;

    // A to-value that is not a number, first needed by a byte far into the file.
    std::string lateFailure = RandomMessageBytes(300000, 7, '\x07');
    lateFailure[200001] = '\x07';
    // The 'x' in front keeps byte 7 from being a look-ahead: whatever stands before it, a
    // look-ahead ends at the 'x' at the latest.
    lateFailure[200000] = 'x';

    struct Case {
        const char* what;
        std::string input;
        PreprocessOptions options;
    };
    const Case cases[] = {
        {"several blocks, seed 1", RandomMessageBytes(200000, 1, 0), converting},
        {"several blocks, seed 2", RandomMessageBytes(333333, 2, 0), converting},
        {"small file", RandomMessageBytes(77, 3, 0), converting},
        {"late Replace failure", lateFailure, ReplaceOptions("7", "x")},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassResult expected = ReferencePass(c.input, c.options);
        const PassResult result = RunPass(dir / "a.msg", c.input, c.options);
        EXPECT_EQ(result.error.empty(), expected.error.empty()) << result.error;
        // A failed pass has to leave the source with its input, however much was converted before
        // the failure.
        EXPECT_TRUE(result.output == (expected.error.empty() ? expected.output : c.input));
        EXPECT_EQ(result.progress, expected.progress);
    }
}

TEST(PreprocessPassTest, FailingReplaceNamesTheBytesPositionInTheFile) {
    struct Case {
        const char* what;
        std::string input;
        std::uint64_t position;
    };
    // Positions count from 1 over the whole file, look-ahead bytes included: 69998 letters, CR and
    // LF are 70000 bytes, so byte 7 is number 70001. With 65535 letters and a CR the first block
    // is full, and byte 65537 opens the second.
    const Case cases[] = {
        {"head byte in the first block", "A\x07", 2},
        {"head byte in the second block", std::string(70000, 'A') + "\x07", 70001},
        {"look-ahead byte in the second block", std::string(69999, 'A') + "\r\x07", 70001},
        {"look-ahead byte after CR LF", std::string(69998, 'A') + "\r\n\x07", 70001},
        {"look-ahead byte opening the second block", std::string(65535, 'A') + "\r\x07", 65537},
        {"head byte in the fourth block", std::string(200000, 'A') + "\x07", 200001},
    };
    TempDir dir;
    const auto source = dir / "a.msg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassResult result = RunPass(source, c.input, ReplaceOptions("7", "x"));
        EXPECT_EQ(result.error, "cannot preprocess \"" + source.string() + "\" at byte " +
                                    std::to_string(c.position) +
                                    ": the Replace to-value \"x\" is not a number");
        EXPECT_TRUE(result.output == c.input);
    }
}

TEST(PreprocessPassTest, IntoAnotherFileGivesTheInPlaceResultAndOnlyReadsTheInput) {
    struct Case {
        const char* what;
        std::string input;
        PreprocessOptions options;
    };
    const Case cases[] = {
        {"converted over several blocks", RandomMessageBytes(200000, 4, 0), kToWin1251},
        {"empty input", "", {}},
        {"lone CR at the end", "A\r\n B\r", {}},
        {"Replace failing late", std::string(100000, 'A') + "\x07", ReplaceOptions("7", "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir inPlace;
        const PassResult expected = RunPass(inPlace / "a.msg", c.input, c.options);

        TempDir dir;
        const auto input = dir / "in.msg";
        const auto output = dir / "out.msg";
        // The input is made read-only next. In place that is refused, but here the input is only
        // read, so the pass must accept it.
        WriteBytes(input, c.input);
        ::chmod(input.c_str(), 0444);
        // Must be replaced on success and survive a failure.
        WriteBytes(output, "an older result");
        PassResult result;
        try {
            PreProcessFileTo(input, output, c.options,
                             [&result](int percent) { result.progress.push_back(percent); });
        } catch (const Error& error) {
            result.error = error.what();
        }

        // The two runs name different paths in their messages, so only success or failure is
        // compared.
        EXPECT_EQ(result.error.empty(), expected.error.empty()) << result.error;
        if (!result.error.empty()) {
            EXPECT_NE(result.error.find("\"" + input.string() + "\""), std::string::npos) << result.error;
        }
        EXPECT_EQ(result.progress, expected.progress);
        EXPECT_TRUE(ReadBytes(input) == c.input);
        EXPECT_TRUE(ReadBytes(output) == (expected.error.empty() ? expected.output : "an older result"));
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.msg", "out.msg"}));
    }
}

TEST(PreprocessPassTest, RelativeSourceInTheCurrentFolder) {
    TempDir dir;
    WriteBytes(dir / "a.msg", "A\r\n B");
    // The current folder belongs to the whole process, so it is put back before the checks;
    // EXPECT_NO_THROW keeps an exception from skipping that step.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A bare file name has an empty parent path, and the pass must still find the folder for its
    // new file.
    EXPECT_NO_THROW(PreProcessFile("a.msg", {}));
    std::filesystem::current_path(before);
    EXPECT_EQ(ReadBytes(dir / "a.msg"), "A B");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

}  // namespace
}  // namespace lexmeld
