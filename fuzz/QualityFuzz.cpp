// The checks of one file and of a pair on arbitrary bytes: no crash, no hang, and every finding on a
// line that exists, in order.
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <string>
#include <vector>

#include "combine/LineBuffer.h"
#include "fuzz/FuzzInput.h"
#include "quality/BufferCheck.h"
#include "quality/Characters.h"
#include "quality/StructureCheck.h"
#include "quality/TextChecks.h"

namespace {

using lexmeld::CodePage;
using lexmeld::LineBuffer;
namespace quality = lexmeld::quality;

void ExpectOrderedWithin(const std::vector<quality::Finding>& findings, std::size_t firstLines,
                         std::size_t secondLines) {
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const quality::Finding& found = findings[i];
        const std::size_t lines = found.side == quality::Side::First ? firstLines : secondLines;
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

    const quality::FileCodePage named{codePage, quality::FileCodePage::Origin::Named};
    const std::vector<quality::Finding> structure =
        quality::CheckStructure(rest, named, quality::CheckSet::all(), quality::Side::First);
    LineBuffer whole;
    whole.setText(rest);
    ExpectOrderedWithin(structure, whole.count(), 0);

    const quality::BufferFindings pair = quality::CheckBuffers(first, second, quality::CheckSet::all());
    ExpectOrderedWithin(pair.findings, first.count(), second.count());

    (void)quality::CheckTexts(quality::DecodeText(codePage, rest.substr(0, at)),
                              quality::DecodeText(codePage, rest.substr(at)), quality::CheckSet::all());
    return 0;
}
