// The continuation check against the preprocessing pass itself: on generated files of short lines
// with every kind of line break and blanks at line starts, the lines `check` reports as
// continuation are exactly the lines the pass joins to the line above.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "quality/StructureCheck.h"
#include "preprocess/RunConversion.h"
#include "tests/support/PassJoins.h"
#include "tests/support/TunedPass.h"

namespace lexmeld {
namespace {

/// Pieces of lines and breaks, blanks after CR LF among them.
std::string GeneratedFile(std::mt19937& random) {
    static constexpr std::string_view kPieces[] = {"\r\n", "\r\n ", "\r\n\t",   "\r", "\n", " ",
                                                   "  ",   "a",     "{1}{}{x}", "}",  "#",  "\r\r\n "};
    std::string bytes;
    for (std::size_t n = random() % 12; n > 0; --n) {
        bytes += kPieces[random() % std::size(kPieces)];
    }
    // The pass refuses a file whose last byte is a CR.
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes += 'a';
    }
    return bytes;
}

std::set<std::size_t> LinesCheckCallContinuations(const std::string& bytes) {
    CheckSet checks;
    checks.add(Check::Continuation);
    std::set<std::size_t> lines;
    for (const Finding& finding : CheckStructure(
             bytes, FileCodePage{CodePage::Win1251, FileCodePage::Origin::Named}, checks, Side::First)) {
        lines.insert(finding.line);
    }
    return lines;
}

// On every way of converting runs of bytes this machine has, and in blocks small enough that breaks fall
// on their edges.
TEST(ContinuationTest, CheckReportsExactlyTheLinesThePassJoins) {
    std::mt19937 random(20240611);
    std::size_t joinedSeen = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = GeneratedFile(random);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const std::set<std::size_t> found = LinesCheckCallContinuations(bytes);
        for (const RunPath path : AvailableRunPaths()) {
            for (const std::size_t blockSize : {std::size_t{7}, std::size_t{64} * 1024}) {
                SCOPED_TRACE(std::string(RunPathName(path)) + ", blocks of " + std::to_string(blockSize));
                const std::optional<std::set<std::size_t>> joined =
                    testing::LinesThePassJoins(bytes, testing::TuningFor(path, blockSize));
                ASSERT_TRUE(joined);
                EXPECT_EQ(found, *joined);
                joinedSeen += joined->size();
            }
        }
    }
    // The files were such that the pass joined lines often.
    EXPECT_GT(joinedSeen, 1000u);
}

}  // namespace
}  // namespace lexmeld
