#pragma once

#include <string_view>

namespace lexmeld {

enum class DetectedCodePage { Ascii, Dos866, Win1251, Koi8R, Unsure };

struct CodePageGuess {
    DetectedCodePage codePage = DetectedCodePage::Unsure;
    double confidence = 0.0;  ///< 0 to 1
};

/// Guesses which of the three Cyrillic code pages `bytes` is written in, from the bytes above 0x7F.
/// Ascii when there are none; Unsure when the text is too short or the scores are too close.
CodePageGuess DetectCodePage(std::string_view bytes);

/// "DOS866", "WIN1251", "KOI8-R", "ASCII" or "UNSURE".
const char* DetectedCodePageName(DetectedCodePage codePage);

}  // namespace lexmeld
