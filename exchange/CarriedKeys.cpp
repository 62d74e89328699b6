/*
 * Collects the keys of the written file into a set, then walks the replaced file in order and
 * reports each key that the set does not yet hold.
 */
#include "exchange/CarriedKeys.h"

#include <unordered_set>

#include "messages/LineBuffer.h"
#include "messages/MessageKey.h"
#include "messages/MessageLine.h"

namespace lexmeld {

std::vector<std::string> KeysNotCarriedOver(std::string_view replaced, std::string_view written) {
    LineBuffer writtenLines;
    writtenLines.setText(written);
    // Holds views, not copies. Reported keys are inserted too, so a key lost on two lines is
    // listed once, while a key already present is skipped.
    std::unordered_set<std::string_view> kept;
    for (std::size_t i = 0; i < writtenLines.count(); ++i) {
        if (IsKeyedLine(writtenLines.line(i))) {
            kept.insert(ExtractKeyView(writtenLines.line(i)));
        }
    }
    LineBuffer replacedLines;
    replacedLines.setText(replaced);
    std::vector<std::string> lost;
    for (std::size_t i = 0; i < replacedLines.count(); ++i) {
        const std::string_view line = replacedLines.line(i);
        // A key is told once, at its first line.
        if (IsKeyedLine(line) && kept.insert(ExtractKeyView(line)).second) {
            lost.emplace_back(ExtractKeyView(line));
        }
    }
    return lost;
}

}  // namespace lexmeld
