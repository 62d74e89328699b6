#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

/// DetectCodePage where it may tell a code page other than `expected` with at least `confidence` (below
/// 1); where the text reads as `expected` too well for that, an unsure guess, found reading it once
/// instead of three times.
CodePageGuess DetectCodePageAgainst(std::string_view bytes, CodePage expected, double confidence);

/// Appends `length` bytes of a text, from `offset` on, to `sample` (fewer at the text's end).
using ReadPiece = std::function<void(std::uint64_t offset, std::size_t length, std::string& sample)>;

/// What a sampled detection looks at in a text of `size` bytes: all of it up to 256 KiB, else 16
/// pieces of 16 KiB spread evenly from its start to its end, each followed by a line break. A few
/// hundred KiB tell the code page as well as the whole text, in a time that does not grow with it.
std::string SampleOf(std::uint64_t size, const ReadPiece& read);

/// DetectCodePage on the sample of `bytes` (see SampleOf).
CodePageGuess DetectSampled(std::string_view bytes);

/// The code page of a whole file's text: DetectSampled, and where the sample leaves it unsure,
/// DetectCodePage of the whole text. What the checks, the exchange and the window take a file to be in.
CodePageGuess DetectFileCodePage(std::string_view bytes);

/// The sample of `bytes` (see SampleOf).
std::string SampleOf(std::string_view bytes);

/// The code page `text` clearly reads as when it is not `expected`: DetectCodePage is sure of it, and
/// most bytes above 0x7F are letters in it, as in any text. Reading or converting such a text as
/// `expected` would garble it. nullopt when the text reads as `expected`, when it has too few letters
/// to tell, when it is ASCII, and when it is no text (bytes of every kind, as in a table of them).
std::optional<CodePage> ReadsAsAnother(std::string_view text, CodePage expected);

/// The code page's caption ("DOS866", "WIN1251", "KOI8-R"), "ASCII" or "UNSURE".
std::string_view GuessName(const CodePageGuess& guess);

}  // namespace lexmeld
