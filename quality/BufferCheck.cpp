#include "quality/BufferCheck.h"

#include <iterator>
#include <string>

#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

void CheckOne(const LineBuffer& buffer, Side side, const CheckSet& checks, FileCodePage& codePage,
              std::vector<Finding>& findings) {
    const std::string text = buffer.text();
    codePage = ChooseCodePage(text, std::nullopt);
    std::vector<Finding> found = CheckStructure(text, codePage, checks, side);
    findings.insert(findings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace

BufferFindings CheckBuffers(const LineBuffer& first, const LineBuffer& second, const CheckSet& checks) {
    BufferFindings result;
    CheckOne(first, Side::First, checks, result.first, result.findings);
    CheckOne(second, Side::Second, checks, result.second, result.findings);
    std::vector<Finding> pair =
        CheckPair({first, result.first.codePage}, {second, result.second.codePage}, checks);
    result.findings.insert(result.findings.end(), std::make_move_iterator(pair.begin()),
                           std::make_move_iterator(pair.end()));
    SortFindings(result.findings);
    return result;
}

}  // namespace lexmeld
