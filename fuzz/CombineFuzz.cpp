// Keys and the combine run with every option set, against the plain walking lookup.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "combine/CombineRun.h"
#include "combine/KeyReport.h"
#include "combine/MessageKey.h"
#include "common/Error.h"
#include "fuzz/FuzzInput.h"

namespace {

using lexmeld::CombineOptions;
using lexmeld::LineBuffer;

std::vector<std::string> Lines(const LineBuffer& buffer) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

// The combine run written the slow, obvious way.
std::optional<std::vector<std::string>> ReferenceCombine(LineBuffer first, LineBuffer second,
                                                         const CombineOptions& options) {
    if (first.empty() && second.empty()) {
        return std::nullopt;
    }
    if (first.empty()) {
        first.setText(second.text());
    } else if (second.empty()) {
        second.setText(first.text());
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < first.count(); ++i) {
        std::string line(first.line(i));
        if (line.empty()) {
            continue;
        }
        if (line[0] == '#') {
            out.push_back(line);
            continue;
        }
        const std::string key = lexmeld::ExtractKey(line);
        out.push_back(options.addComment ? "#" + line : line);
        if (options.combineFiles) {
            const std::string partner = lexmeld::FindLineByKey(second, key);
            out.push_back(options.addTemplate && options.addComment ? "#" + partner : partner);
        }
        if (options.addTemplate) {
            out.push_back("{" + key + "}{}{}");
        }
        if (options.addEmptyLine) {
            out.emplace_back();
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lexmeld::fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::size_t split = input.byte();
    const std::string_view rest = input.rest();
    const std::size_t at = rest.empty() ? 0 : split % (rest.size() + 1);

    LineBuffer first;
    LineBuffer second;
    first.setText(rest.substr(0, at));
    second.setText(rest.substr(at));

    for (std::size_t i = 0; i < first.count(); ++i) {
        const std::string key = lexmeld::ExtractKey(first.line(i));
        if (key.size() > first.line(i).size()) {
            std::abort();
        }
    }
    (void)lexmeld::BuildKeyReport(first, second);

    const CombineOptions options{.combineFiles = (flags & 1) != 0,
                                 .addTemplate = (flags & 2) != 0,
                                 .addEmptyLine = (flags & 4) != 0,
                                 .addComment = (flags & 8) != 0};
    const auto expected = ReferenceCombine(first, second, options);

    LineBuffer output;
    output.add("previous run");
    bool failed = false;
    try {
        lexmeld::CombineBuffers(first, second, output, options);
    } catch (const lexmeld::Error&) {
        failed = true;
    }
    if (failed != !expected.has_value()) {
        std::abort();
    }
    if (failed ? Lines(output) != std::vector<std::string>{"previous run"} : Lines(output) != *expected) {
        std::abort();
    }
    return 0;
}
