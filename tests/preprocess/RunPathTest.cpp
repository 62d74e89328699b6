// Every way of converting runs that this machine has gives the bytes, failures and progress of the
// byte-by-byte reference, whatever the block size, with line breaks at and around every block edge
// and every edge of the wide paths' steps.
#include "preprocess/RunConversion.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/CodePage.h"
#include "preprocess/ChainTable.h"
#include "tests/support/PassOptions.h"
#include "tests/support/ReferencePass.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TunedPass.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::PassResult;
using testing::ReferencePass;
using testing::ReplaceOptions;
using testing::TempDir;
using testing::TunedPass;
using testing::TuningFor;
using testing::WriteBytes;

/// The breaks the pass treats differently, and bytes that only look like parts of one.
constexpr std::string_view kBreaks[] = {"\r\n",   "\r\n ",    "\r",  "\r\r", "\r\n\r", "\r\n\r\n ",
                                        "\r\n\n", "\r\n\r\n", "\r ", "\n",   " ",      "\r\n  "};

/// A chain for text in one code page.
struct Chain {
    const char* what;
    CodePage source;
    PreprocessOptions options;
};

std::vector<Chain> Chains() {
    // The blank and LF replaced: no byte below 128 may be taken as it is, and the blank of a joined
    // line and the LF of a kept break must still escape the table.
    PreprocessOptions koi8r = ReplaceOptions("10", "95");
    koi8r.codePage = CodePageConversion::Koi8RToDos866;
    PreprocessOptions win1251 = ReplaceOptions("32", "95");
    win1251.codePage = CodePageConversion::Win1251ToKoi8R;
    win1251.yoToYe = true;
    PreprocessOptions dos866 = ConvertOptions(CodePageConversion::Dos866ToWin1251);
    dos866.fargus = true;
    dos866.sevenWolf = true;
    dos866.khaToYo = true;
    return {
        {"DOS866 to WIN1251 with the repairs", CodePage::Dos866, dos866},
        {"WIN1251 to KOI8-R, the blank replaced", CodePage::Win1251, win1251},
        {"KOI8-R to DOS866, LF replaced", CodePage::Koi8R, koi8r},
        {"KOI8-R unchanged", CodePage::Koi8R, {}},
        // The last byte below 128 the only one changed: the paths that pass ASCII over must see it.
        {"WIN1251 with DEL replaced", CodePage::Win1251, ReplaceOptions("127", "63")},
    };
}

/// `count` bytes of the Russian messages in `page` from `from` on, without their line breaks.
std::string Filler(CodePage page, std::size_t from, std::size_t count) {
    static const std::string kBytes[3] = {testing::RussianMessages(CodePage::Dos866),
                                          testing::RussianMessages(CodePage::Win1251),
                                          testing::RussianMessages(CodePage::Koi8R)};
    const std::string& text = kBytes[static_cast<std::size_t>(page)];
    std::string bytes;
    for (std::size_t i = from; bytes.size() < count; ++i) {
        const char b = text[i % text.size()];
        bytes += b == '\r' || b == '\n' ? 'x' : b;
    }
    return bytes;
}

/// Russian text in `page` cut into pieces of 0 to 80 bytes, with one of kBreaks after each, and now and
/// then a byte of any value or DEL (byte 127, the last one of ASCII).
std::string Generated(CodePage page, unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(0, 80);
    std::uniform_int_distribution<std::size_t> from(0, 4000);
    std::uniform_int_distribution<std::size_t> kind(0, std::size(kBreaks) + 5);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string bytes;
    while (bytes.size() < size) {
        bytes += Filler(page, from(random), length(random));
        const std::size_t k = kind(random);
        if (k < std::size(kBreaks)) {
            bytes += kBreaks[k];
        } else if (k < std::size(kBreaks) + 2) {
            bytes += static_cast<char>(anyByte(random));
        } else if (k == std::size(kBreaks) + 2) {
            bytes += '\x7F';
        } else {
            // Plain CR LF most often, as in a real file.
            bytes += "\r\n";
        }
    }
    return bytes;
}

class RunPathTest : public ::testing::Test {
protected:
    /// Runs `input` through the pass on every path with each block size and compares each run with
    /// the reference.
    void expectAllAgree(const std::string& input, const PreprocessOptions& options,
                        std::initializer_list<std::size_t> blockSizes) {
        const PassResult expected = ReferencePass(input, options);
        WriteBytes(m_file, input);
        for (const RunPath path : AvailableRunPaths()) {
            for (const std::size_t blockSize : blockSizes) {
                SCOPED_TRACE(std::string(RunPathName(path)) + ", blocks of " + std::to_string(blockSize));
                const PassResult result = TunedPass(m_file, options, TuningFor(path, blockSize));
                ASSERT_EQ(result.error.empty(), expected.error.empty()) << result.error;
                if (expected.error.empty()) {
                    ASSERT_TRUE(result.output == expected.output);
                }
                ASSERT_EQ(result.progress, expected.progress);
            }
        }
    }

    TempDir m_dir;
    std::filesystem::path m_file = m_dir / "in.msg";
};

// The pass stops its runs at each percentage of the file, so that the wide paths get whole steps only
// in files of more than 100 of them: the inputs here are some 10 KB or more.

TEST_F(RunPathTest, EveryBreakAtEveryPlaceAroundABlockEdge) {
    constexpr std::size_t kBlock = 128;
    // A chain that takes the bytes below 128 as they are and one that does not.
    const std::vector<Chain> chains = Chains();
    for (const Chain& chain : {chains[0], chains[2]}) {
        for (const std::string_view tail : kBreaks) {
            // The break in every block, from 2 bytes before the end of an AVX2 step or an AVX-512 step
            // to its first byte, and from 2 bytes before the end of the block to 1 after it; and once
            // more as the last bytes of the file.
            for (const std::size_t at :
                 {29, 30, 31, 32, 33, 61, 62, 63, 64, 65, 125, 126, 127, 128, 129, 130}) {
                SCOPED_TRACE(std::string(chain.what) + ", break " + std::to_string(tail.size()) +
                             " bytes long at " + std::to_string(at));
                std::string input = Filler(chain.source, 0, at);
                for (std::size_t block = 0; block < 80; ++block) {
                    input += tail;
                    input += Filler(chain.source, block, kBlock - tail.size());
                }
                expectAllAgree(input + std::string(tail), chain.options, {kBlock});
            }
        }
    }
}

TEST_F(RunPathTest, GeneratedTextAgreesAtEveryBlockSize) {
    for (const Chain& chain : Chains()) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(chain.what) + ", seed " + std::to_string(seed));
            // Blocks shorter than a break's look-ahead bytes, in a small file.
            expectAllAgree(Generated(chain.source, seed, 2000), chain.options, {1, 2, 3});
            expectAllAgree(Generated(chain.source, seed, 20000), chain.options, {66, 67, 97, 1000, 65536});
        }
    }
}

TEST_F(RunPathTest, LongRunsAndProgressStopsAcrossDefaultBlocks) {
    // Three blocks of the real size: long runs between the breaks, and every percentage a stop.
    for (const Chain& chain : Chains()) {
        SCOPED_TRACE(chain.what);
        expectAllAgree(Generated(chain.source, 99, 200000), chain.options, {65536});
    }
}

TEST(RunConverterTest, WidePathsTakeWholeSteps) {
    // The wide converters must do the work themselves, not leave it all to the portable one: on text
    // with kept and joined lines they go on to the step before the end.
    for (const Chain& chain : Chains()) {
        const ChainTable table = ComposeChain(chain.options);
        std::string input;
        for (std::size_t line = 0; line < 40; ++line) {
            input += Filler(chain.source, 13 * line, 5 + line % 70) + (line % 3 == 0 ? "\r\n " : "\r\n");
        }
        // The converters may read kRunSlack bytes before the block.
        const std::string buffer = std::string(kRunSlack, 'x') + input;
        const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer.data()) + kRunSlack;
        for (const RunPath path : AvailableRunPaths()) {
            SCOPED_TRACE(std::string(chain.what) + ", " + std::string(RunPathName(path)));
            std::vector<std::uint8_t> out(input.size() + kRunSlack);
            const RunConverter convert = *RunConverterFor(path);
            const RunCursor at =
                convert({begin, out.data()}, begin + input.size(), begin + input.size(), table);
            const auto taken = static_cast<std::size_t>(at.in - begin);
            EXPECT_GE(taken + 66 + 64, input.size());
            const PassResult expected = ReferencePass(input.substr(0, taken), chain.options);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()),
                                  static_cast<std::size_t>(at.out - out.data())),
                      expected.output);
        }
    }
}

TEST(RunConverterTest, PathsByName) {
    for (const RunPath path : {RunPath::Portable, RunPath::Avx2, RunPath::Avx512}) {
        EXPECT_EQ(RunPathNamed(RunPathName(path)), path);
    }
    EXPECT_EQ(RunPathNamed("sse9"), std::nullopt);
    EXPECT_EQ(AvailableRunPaths().front(), RunPath::Portable);
    EXPECT_EQ(AvailableRunPaths().back(), FastestRunPath());
}

}  // namespace
}  // namespace lexmeld
