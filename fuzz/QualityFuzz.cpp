// The checks of one file and of a pair on arbitrary bytes: no crash, no hang, every finding on a line
// that exists, in order; the continuation findings on exactly the lines the preprocessing pass joins;
// and the run of a pair in pieces on several threads finding what the checks find one after the other,
// and handing in the entries that give the checks among entries what they find reading the pair.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "messages/LineBuffer.h"
#include "quality/BufferCheck.h"
#include "quality/Characters.h"
#include "quality/CheckRun.h"
#include "quality/ConsistencyCheck.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"
#include "quality/TextChecks.h"
#include "tests/support/PassJoins.h"

namespace {

using namespace lexmeld;

// Aborts unless the findings come by side and then by line, each within the line count of its own
// side. Lines count from 1, so 0 is refused for `line`, while `otherLine` may be 0 and is held
// against the first file whichever side the finding is on.
void ExpectOrderedWithin(const std::vector<Finding>& findings, std::size_t firstLines,
                         std::size_t secondLines) {
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& found = findings[i];
        const std::size_t lines = found.side == Side::First ? firstLines : secondLines;
        if (found.line == 0 || found.line > lines || found.otherLine > firstLines) {
            std::abort();
        }
        // Only a step backwards aborts, so several findings on one line pass.
        if (i > 0 && std::tie(findings[i - 1].side, findings[i - 1].line) > std::tie(found.side, found.line)) {
            std::abort();
        }
    }
}

using Found = std::tuple<Check, Side, std::size_t, std::string, std::string, std::size_t>;

// Reduces a finding to values that compare with ==, the message by its English text, so that whole
// runs can be compared as vectors.
Found Summary(const Finding& finding) {
    return {finding.check,    finding.side, finding.line, finding.key, finding.message.english(),
            finding.otherLine};
}

// Runs the continuation check alone and compares its lines, as a set, with those the reference
// says are joined.
void ExpectContinuationsWhereThePassJoins(std::string_view bytes, const FileCodePage& codePage) {
    CheckSet checks;
    checks.add(Check::Continuation);
    std::set<std::size_t> found;
    for (const Finding& finding : CheckStructure(bytes, codePage, checks, Side::First)) {
        found.insert(finding.line);
    }
    const std::optional<std::set<std::size_t>> joined = lexmeld::testing::LinesThePassJoins(bytes);
    // With no answer from the reference, what was found is not compared; that is accepted only for
    // empty bytes or bytes ending in '\r'. So "a\r" may go without an answer, but "a\n" may not.
    if (joined ? found != *joined : !bytes.empty() && bytes.back() != '\r') {
        std::abort();
    }
}

// Builds the expected findings by calling the checks one after the other, then lets CheckTextPair
// do the whole pair in the given shape. The vectors are compared as they stand, so the order must
// match too: first file, second file, then the pair, with duplicates after the structure findings
// of their file.
void ExpectTheRunInPiecesFindsTheSame(std::string_view firstBytes, std::string_view secondBytes,
                                      const FileCodePage& codePage, const CheckRunShape& shape) {
    LineBuffer firstLines;
    firstLines.setText(firstBytes);
    LineBuffer secondLines;
    secondLines.setText(secondBytes);
    CheckSet structure = CheckSet::all();
    // Duplicates come from the CheckDuplicates calls, which work on the key report, so the
    // structure checks run without them.
    structure.remove(Check::Duplicate);
    const KeyReport keys = BuildKeyReport(firstLines, secondLines);
    std::vector<Found> expected;
    const FindingSink keep = [&expected](Finding&& finding) { expected.push_back(Summary(finding)); };
    CheckStructure(firstBytes, codePage, structure, Side::First, keep);
    CheckDuplicates(keys, Side::First, LineSource::of(firstLines), keep);
    CheckStructure(secondBytes, codePage, structure, Side::Second, keep);
    CheckDuplicates(keys, Side::Second, LineSource::of(secondLines), keep);
    CheckPair({firstLines, codePage.codePage}, {secondLines, codePage.codePage}, keys, CheckSet::all(), keep);

    std::vector<Found> found;
    (void)CheckTextPair(
        {firstBytes, firstLines, codePage}, {secondBytes, secondLines, codePage}, CheckSet::all(),
        [&found](Finding&& finding) { found.push_back(Summary(finding)); }, {}, shape);
    if (found != expected) {
        std::abort();
    }

    // The entries the run hands in give the checks among entries what reading the pair gives them.
    const PairSide original{firstLines, codePage.codePage};
    const PairSide translation{secondLines, codePage.codePage};
    // This one reads the pair itself and sets the standard for the one fed with entries below.
    ConsistencyCheck reading;
    reading.add(original, translation, keys, "b");
    ConsistencyEntries entries(original, translation, keys);
    // The run has to come before `entries` is added to `handedIn`, since it hands its entries in
    // there. Its findings are dropped, as the run above has already compared them.
    CheckTextPair({firstBytes, firstLines, codePage}, {secondBytes, secondLines, codePage}, keys, entries,
                  CheckSet::all(), [](Finding&& /*finding*/) {}, {}, shape);
    ConsistencyCheck handedIn;
    handedIn.add(entries, "b");
    // Keeps the pair number beside each finding, so a finding credited to the wrong pair also
    // counts as a difference.
    const auto summaries = [](const ConsistencyCheck& consistency) {
        std::vector<std::pair<std::size_t, Found>> all;
        for (const PairFinding& finding : consistency.findings(CheckSet::all())) {
            all.emplace_back(finding.pair, Summary(finding.finding));
        }
        return all;
    };
    if (summaries(reading) != summaries(handedIn)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lexmeld::fuzz::FuzzInput input(data, size);
    // The remainder keeps the index inside the table whatever the byte is.
    const CodePage codePage = lexmeld::kCodePages[input.byte() % lexmeld::kCodePages.size()];
    const std::size_t split = input.byte();
    const std::string_view rest = input.rest();
    // The same kind of cut as in the combine target: 0 and the full size are both possible, so
    // either side may be empty.
    const std::size_t at = rest.empty() ? 0 : split % (rest.size() + 1);

    LineBuffer first;
    LineBuffer second;
    first.setText(rest.substr(0, at));
    second.setText(rest.substr(at));

    const FileCodePage named{codePage, FileCodePage::Origin::Named};
    const std::vector<Finding> structure =
        CheckStructure(rest, named, CheckSet::all(), Side::First);
    // The structure check read the uncut bytes, so its bound is the line count of the whole. The
    // second count of 0 makes a finding on the second side abort.
    LineBuffer whole;
    whole.setText(rest);
    ExpectOrderedWithin(structure, whole.count(), 0);

    const BufferFindings pair = CheckBuffers(first, second, CheckSet::all());
    ExpectOrderedWithin(pair.findings, first.count(), second.count());

    (void)CheckTexts(DecodeText(codePage, rest.substr(0, at)),
                              DecodeText(codePage, rest.substr(at)), CheckSet::all());

    ExpectContinuationsWhereThePassJoins(rest, named);
    // Both shape values come from the split byte: the first is 2 when it divides by 8 and 0
    // otherwise, the second runs from 1 to 5. A split of 16 gives 2 and 2, a split of 7 gives 0
    // and 3.
    ExpectTheRunInPiecesFindsTheSame(rest.substr(0, at), rest.substr(at), named,
                                     {split % 8 == 0 ? 2u : 0u, 1 + split % 5});
    return 0;
}
