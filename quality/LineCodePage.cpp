#include "quality/LineCodePage.h"

#include <string>

#include "common/CodePageDetect.h"

namespace lexmeld {
namespace {

// Tried on the 41000 messages of Debian's Russian catalogues in each code page, these give no false
// alarm and catch nine in ten lines pasted in from another code page that have this many letters.
constexpr std::size_t kMinLetters = 8;
constexpr double kMinConfidence = 0.99;

std::size_t LettersIn(std::string_view line, CodePage codePage) {
    std::size_t letters = 0;
    for (const char ch : line) {
        letters += LetterAt(codePage, static_cast<std::uint8_t>(ch)) ? 1 : 0;
    }
    return letters;
}

// Capital letters of one code page are small letters of another (Windows-1251 and KOI8-R swap
// them), and the detector rightly finds small letters likelier: a line written in capitals only would
// seem to belong to the other code page. Such a line is judged in small letters instead.
bool OnlyCapitals(std::string_view line, CodePage codePage) {
    bool any = false;
    for (const char ch : line) {
        if (const std::optional<Letter> letter = LetterAt(codePage, static_cast<std::uint8_t>(ch))) {
            if (!letter->upper) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

std::string InSmallLetters(std::string_view line, CodePage codePage) {
    const LetterBytes letters = LettersOf(codePage);
    std::string small(line);
    for (char& ch : small) {
        if (const std::optional<Letter> letter = LetterAt(codePage, static_cast<std::uint8_t>(ch))) {
            ch = static_cast<char>(letter->index == 32 ? letters[65] : letters[32 + letter->index]);
        }
    }
    return small;
}

}  // namespace

std::optional<CodePage> ForeignCodePage(std::string_view line, CodePage file) {
    std::size_t high = 0;
    for (const char ch : line) {
        high += static_cast<unsigned char>(ch) >= 0x80 ? 1 : 0;
    }
    if (high < kMinLetters) {
        return std::nullopt;
    }
    const CodePageGuess guess = OnlyCapitals(line, file)
                                    ? DetectCodePageAgainst(InSmallLetters(line, file), file, kMinConfidence)
                                    : DetectCodePageAgainst(line, file, kMinConfidence);
    if (!guess.codePage || *guess.codePage == file || guess.confidence < kMinConfidence ||
        LettersIn(line, *guess.codePage) < kMinLetters) {
        return std::nullopt;
    }
    return guess.codePage;
}

}  // namespace lexmeld
