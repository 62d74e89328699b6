// Keys and the combine run with every option set, against the plain walking lookup.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "combine/CombineRun.h"
#include "common/Error.h"
#include "fuzz/FuzzInput.h"
#include "messages/KeyReport.h"
#include "messages/MessageKey.h"
#include "tests/support/BufferLines.h"
#include "tests/support/ReferenceCombine.h"

using lexmeld::CombineOptions;
using lexmeld::LineBuffer;
using lexmeld::testing::Lines;
using lexmeld::testing::LinesOf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lexmeld::fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::size_t split = input.byte();
    const std::string_view rest = input.rest();
    // The cut falls anywhere from 0 to the end inclusive, so either buffer can be empty. With 10
    // bytes left and a split of 25 it is 25 % 11 = 3.
    const std::size_t at = rest.empty() ? 0 : split % (rest.size() + 1);

    LineBuffer first;
    LineBuffer second;
    first.setText(rest.substr(0, at));
    second.setText(rest.substr(at));

    for (std::size_t i = 0; i < first.count(); ++i) {
        const std::string key = lexmeld::ExtractKey(first.line(i));
        // A key is a part of its line, so it can be as long as the line but no longer.
        if (key.size() > first.line(i).size()) {
            std::abort();
        }
    }
    (void)lexmeld::BuildKeyReport(first, second);

    const CombineOptions options{.combineFiles = (flags & 1) != 0,
                                 .addTemplate = (flags & 2) != 0,
                                 .addEmptyLine = (flags & 4) != 0,
                                 .addComment = (flags & 8) != 0};
    const std::optional<Lines> expected =
        lexmeld::testing::ReferenceCombine(LinesOf(first), LinesOf(second), options);

    LineBuffer output;
    // This line shows whether a successful run replaces the old content and whether a failed one
    // leaves it alone.
    output.add("previous run");
    bool failed = false;
    try {
        lexmeld::CombineBuffers(first, second, output, options);
    } catch (const lexmeld::Error&) {
        // Only lexmeld::Error counts as a refusal; another exception escapes and ends the process.
        failed = true;
    }
    // An empty `expected` means the reference refuses the input. Past this check, a run that did
    // not fail has a value there, which the dereference below needs.
    if (failed != !expected.has_value()) {
        std::abort();
    }
    if (LinesOf(output) != (failed ? Lines{"previous run"} : *expected)) {
        std::abort();
    }
    return 0;
}
