#pragma once

#include <string>
#include <vector>

#include "common/Text.h"

namespace lexmeld::testing {

/// The notes in English, as the tests compare them.
inline std::vector<std::string> EnglishNotes(const std::vector<Text>& notes) {
    std::vector<std::string> english;
    english.reserve(notes.size());
    for (const Text& note : notes) {
        english.push_back(note.english());
    }
    return english;
}

}  // namespace lexmeld::testing
