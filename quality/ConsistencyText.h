#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "common/Text.h"
#include "quality/Check.h"

namespace lexmeld {

// What the checks among the entries of a pair (inconsistent, reused) share: the rule that tells which
// of several texts is the usual one, and their messages.

/// Texts shown in one message, and keys shown for each.
inline constexpr std::size_t kOtherTextsShown = 3;
inline constexpr std::size_t kKeysShown = 5;

/// One of the texts that other keys have where an entry has another: the translation another key
/// gives the same original (inconsistent), or the original another key gives the same translation
/// (reused).
struct OtherText {
    std::u32string text;
    /// The first keys that have it (at most kKeysShown), as UTF-8, each with the file it is in when
    /// that is another pair's.
    std::vector<std::string> keys;
    /// How many keys have it.
    std::size_t count = 0;
};

/// The place of the usual text among texts each used by `counts[i]` keys, the first of them at the
/// place `firsts[i]` of the pair: the one most keys use, of those the one that comes first. The
/// keys of any other are the findings.
std::size_t UsualText(std::span<const std::size_t> counts, std::span<const std::size_t> firsts);

/// "the same original is translated otherwise at 3 other keys: \"Open\" (100, 104, …)" for
/// inconsistent, "the same translation is given to the originals of 2 other keys: ..." for reused:
/// `others` are the texts shown, most used first, `notShown` how many others there are besides, and
/// `otherKeys` how many keys have any of them.
Text OtherTextsMessage(Check check, std::span<const OtherText> others, std::size_t notShown, std::size_t otherKeys);

}  // namespace lexmeld
