/*
 * Checks two loaded buffers one at a time and then against each other, gathering everything in one
 * list. One key report built from both buffers serves the duplicate check of each side and the
 * pair check. The code page found for each buffer is stored in the result, where the pair check
 * reads it, so both single checks must come first.
 */
#include "quality/BufferCheck.h"

#include <iterator>
#include <string>

#include "messages/KeyReport.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

void CheckOne(const LineBuffer& buffer, Side side, const KeyReport& keys, const CheckSet& checks,
              FileCodePage& codePage, std::vector<Finding>& findings) {
    const std::string text = buffer.text();
    codePage = ChooseCodePageAssumingWin1251(text, std::nullopt);
    CheckSet structure = checks;
    // Duplicates come from the key report below, so the check is dropped from this copy; the
    // caller's set stays whole.
    structure.remove(Check::Duplicate);
    std::vector<Finding> found = CheckStructure(text, codePage, structure, side);
    findings.insert(findings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    if (checks.has(Check::Duplicate)) {
        CheckDuplicates(keys, side, LineSource::of(buffer),
                        [&findings](Finding&& finding) { findings.push_back(std::move(finding)); });
    }
}

}  // namespace

BufferFindings CheckBuffers(const LineBuffer& first, const LineBuffer& second, const CheckSet& checks) {
    BufferFindings result;
    const KeyReport keys = BuildKeyReport(first, second);
    CheckOne(first, Side::First, keys, checks, result.first, result.findings);
    CheckOne(second, Side::Second, keys, checks, result.second, result.findings);
    std::vector<Finding> pair =
        CheckPair({first, result.first.codePage}, {second, result.second.codePage}, keys, checks);
    result.findings.insert(result.findings.end(), std::make_move_iterator(pair.begin()),
                           std::make_move_iterator(pair.end()));
    // Findings were appended by kind of check, with those of the pair last, so the order callers
    // get is made only here.
    SortFindings(result.findings);
    return result;
}

}  // namespace lexmeld
