/*
 * Builds the expected output in one walk over the first source: comment lines pass through, empty
 * lines vanish, and a message gives its own line followed by those the options ask for.
 */
#include "tests/support/ReferenceCombine.h"

#include "messages/MessageKey.h"

namespace lexmeld::testing {

std::optional<Lines> ReferenceCombine(Lines first, Lines second, const CombineOptions& options) {
    if (first.empty() && second.empty()) {
        return std::nullopt;
    }
    // A lone source is paired with itself, so its keys are looked up in its own lines.
    if (first.empty()) {
        first = second;
    } else if (second.empty()) {
        second = first;
    }
    const LineBuffer secondBuffer = MakeBuffer(second);
    Lines output;
    for (const std::string& source : first) {
        if (source.empty()) {
            continue;
        }
        if (source.front() == '#') {
            output.push_back(source);
            continue;
        }
        const std::string key = ExtractKey(source);
        output.push_back(options.addComment ? "#" + source : source);
        if (options.combineFiles) {
            const std::string partner = FindLineByKey(secondBuffer, key);
            // Whatever the lookup returns is written, found or not. The partner is commented out
            // only if a template follows as well.
            output.push_back(options.addTemplate && options.addComment ? "#" + partner : partner);
        }
        if (options.addTemplate) {
            output.push_back("{" + key + "}{}{}");
        }
        if (options.addEmptyLine) {
            output.emplace_back();
        }
    }
    return output;
}

}  // namespace lexmeld::testing
