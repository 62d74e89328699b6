// The continuation check against the preprocessing pass itself: on generated files of short lines
// with every kind of line break and blanks at line starts, the lines `check` reports as
// continuation are exactly the lines the pass joins to the line above.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <string>

#include "common/MemoryFile.h"
#include "common/OutputSink.h"
#include "messages/LineBuffer.h"
#include "preprocess/PreprocessPass.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

// Keeps what the pass writes.
class KeptOutput : public OutputSink {
public:
    void write(std::string_view bytes) override { m_bytes.append(bytes); }
    void copyFrom(FileReader& /*input*/) override { ADD_FAILURE() << "the pass writes every byte itself"; }
    void commit() override {}

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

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

/// The 1-based lines of `input` (as a LineBuffer divides it) that begin where the pass's `output`
/// lost a CR LF. Without a conversion the pass only ever drops a CR LF or adds an LF after a CR, so
/// the two are walked side by side, each difference being one or the other.
std::set<std::size_t> LinesThePassJoined(const std::string& input, const std::string& output) {
    std::set<std::size_t> joined;
    std::size_t j = 0;
    for (std::size_t i = 0; i < input.size();) {
        if (j < output.size() && input[i] == output[j]) {
            const bool lfAdded = input[i] == '\r' && output.compare(j, 2, "\r\n") == 0 &&
                                 (i + 1 == input.size() || input[i + 1] != '\n');
            i += 1;
            j += lfAdded ? 2 : 1;
            continue;
        }
        // The CR LF at i is gone: the line after it begins at i + 2.
        EXPECT_EQ(input.compare(i, 2, "\r\n"), 0) << "at byte " << i;
        LineBuffer before;
        before.setText(input.substr(0, i + 2));
        joined.insert(before.count() + 1);
        i += 2;
    }
    EXPECT_EQ(j, output.size());
    return joined;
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

TEST(ContinuationTest, CheckReportsExactlyTheLinesThePassJoins) {
    std::mt19937 random(20240611);
    MemoryFile input;
    std::size_t joinedSeen = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::string bytes = GeneratedFile(random);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        input.assign(bytes);
        KeptOutput output;
        PreProcessFileTo(input.path(), output, PreprocessOptions{});
        const std::set<std::size_t> joined = LinesThePassJoined(bytes, output.bytes());
        EXPECT_EQ(LinesCheckCallContinuations(bytes), joined);
        joinedSeen += joined.size();
    }
    // The files were such that the pass joined lines often.
    EXPECT_GT(joinedSeen, 1000u);
}

}  // namespace
}  // namespace lexmeld
