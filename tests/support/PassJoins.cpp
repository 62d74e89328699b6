/*
 * Runs the tuned pass over a MemoryFile and walks input and output with two indices, i and j, to
 * see where they part.
 */
#include "tests/support/PassJoins.h"

#include <string>

#include "common/MemoryFile.h"
#include "messages/LineBuffer.h"
#include "tests/support/TunedPass.h"

namespace lexmeld::testing {

std::optional<std::set<std::size_t>> LinesThePassJoins(std::string_view bytes, const PassTuning& tuning) {
    MemoryFile input;
    input.assign(bytes);
    const PassResult pass = TunedPass(input.path(), PreprocessOptions{}, tuning);
    if (!pass.error.empty()) {
        return std::nullopt;
    }
    const std::string& output = pass.output;
    std::set<std::size_t> joined;
    std::size_t j = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (j < output.size() && bytes[i] == output[j]) {
            // For a CR followed by A the output is CR LF A, so j skips the LF that has no partner
            // in the input. A CR with its own LF advances both by one.
            const bool lfAdded = bytes[i] == '\r' && output.compare(j, 2, "\r\n") == 0 &&
                                 (i + 1 == bytes.size() || bytes[i + 1] != '\n');
            i += 1;
            j += lfAdded ? 2 : 1;
            continue;
        }
        // The CR LF at i is gone: the line after it begins at i + 2.
        if (bytes.compare(i, 2, "\r\n") != 0) {
            return std::nullopt;
        }
        LineBuffer before;
        before.setText(bytes.substr(0, i + 2));
        // The prefix ends with the dropped CR LF, so its count is the upper line's number.
        joined.insert(before.count() + 1);
        i += 2;
    }
    // Output left over has no input to account for it.
    if (j != output.size()) {
        return std::nullopt;
    }
    return joined;
}

}  // namespace lexmeld::testing
