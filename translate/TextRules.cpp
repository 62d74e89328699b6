/*
 * Checks a translation's text before it is stored or saved: RefusedText() gives a reason that
 * forbids it outright, while UnencodableCharacters() only reports what the code page lacks.
 */
#include "translate/TextRules.h"

#include <string>

namespace lexmeld {

std::optional<Text> RefusedText(std::string_view text, bool raw) {
    // Tested before `raw` is looked at, since a line break splits any line, whatever its shape.
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return TrText("a translation cannot hold a line break: it would end the message line");
    }
    if (raw) {
        return std::nullopt;
    }
    if (text.find('}') != std::string_view::npos) {
        return TrText("a translation cannot hold \"}\": it would end the text");
    }
    if (text.find('{') != std::string_view::npos) {
        return TrText("a translation cannot hold \"{\": the line would no longer read as {KEY}{FIELD}{TEXT}");
    }
    return std::nullopt;
}

std::vector<EntryFinding> UnencodableCharacters(std::string_view text, CodePage codePage) {
    std::vector<EntryFinding> findings;
    std::size_t position = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, length] = NextUtf8Character(text, at);
        // Counts characters from 1 while `at` counts bytes: in "да→" the arrow starts at byte 4
        // but is reported as character 3.
        ++position;
        at += length;
        if (!Encode(codePage, character)) {
            findings.push_back({EntryFinding::Kind::Unencodable,
                                TrText("%1 (character %2) is not in %3",
                                       {ShownCharacter(character), std::to_string(position),
                                        std::string(CanonicalName(codePage))}),
                                character, position});
        }
    }
    return findings;
}

}  // namespace lexmeld
