// The checks of one file and of a pair on arbitrary bytes: no crash, no hang, and every finding on a
// line that exists, in order.
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <string>
#include <vector>

#include "messages/LineBuffer.h"
#include "fuzz/FuzzInput.h"
#include "quality/BufferCheck.h"
#include "quality/Characters.h"
#include "quality/StructureCheck.h"
#include "quality/TextChecks.h"

namespace {

using namespace lexmeld;

void ExpectOrderedWithin(const std::vector<Finding>& findings, std::size_t firstLines,
                         std::size_t secondLines) {
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& found = findings[i];
        const std::size_t lines = found.side == Side::First ? firstLines : secondLines;
        if (found.line == 0 || found.line > lines || found.otherLine > firstLines) {
            std::abort();
        }
        if (i > 0 && std::tie(findings[i - 1].side, findings[i - 1].line) > std::tie(found.side, found.line)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lexmeld::fuzz::FuzzInput input(data, size);
    const CodePage codePage = lexmeld::kCodePages[input.byte() % lexmeld::kCodePages.size()];
    const std::size_t split = input.byte();
    const std::string_view rest = input.rest();
    const std::size_t at = rest.empty() ? 0 : split % (rest.size() + 1);

    LineBuffer first;
    LineBuffer second;
    first.setText(rest.substr(0, at));
    second.setText(rest.substr(at));

    const FileCodePage named{codePage, FileCodePage::Origin::Named};
    const std::vector<Finding> structure =
        CheckStructure(rest, named, CheckSet::all(), Side::First);
    LineBuffer whole;
    whole.setText(rest);
    ExpectOrderedWithin(structure, whole.count(), 0);

    const BufferFindings pair = CheckBuffers(first, second, CheckSet::all());
    ExpectOrderedWithin(pair.findings, first.count(), second.count());

    (void)CheckTexts(DecodeText(codePage, rest.substr(0, at)),
                              DecodeText(codePage, rest.substr(at)), CheckSet::all());
    return 0;
}
