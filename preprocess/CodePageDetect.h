#pragma once

#include <optional>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld {

/// Which code page a text seems to be written in.
struct CodePageGuess {
    /// The code page, when the text tells it clearly; nullopt when it is ASCII or the answer is unsure.
    std::optional<CodePage> codePage;
    /// No byte above 0x7F: every code page reads the text alike.
    bool ascii = false;
    double confidence = 0.0;  ///< 0 to 1
};

/// Guesses which of the three Cyrillic code pages `bytes` is written in, from the bytes above 0x7F.
/// ASCII when there are none; unsure when the text is too short or the scores are too close.
CodePageGuess DetectCodePage(std::string_view bytes);

/// The code page's caption ("DOS866", "WIN1251", "KOI8-R"), "ASCII" or "UNSURE".
std::string_view GuessName(const CodePageGuess& guess);

}  // namespace lexmeld
