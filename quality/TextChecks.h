#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "quality/Check.h"

namespace lexmeld {

/// A check that failed on a pair of texts, and why.
struct TextFinding {
    Check check = Check::Unchanged;
    Text message;  ///< UTF-8
};

/// The checks of `checks` among those Translate Toolkit's pofilter names (unchanged, printf,
/// brackets, endpunc, startpunc, startwhitespace, endwhitespace, doublespacing, numbers, startcaps,
/// escapes, long, short, xmltags) on the TEXT of an original and of its translation, decoded. Each
/// means what pofilter's check of that name means with its default settings, the way it leaves out
/// checks after another has failed included: an empty or blank translation is only untranslated,
/// different blanks at an end hide different punctuation there, and a translation that is all
/// punctuation where the original is not is not judged by its capitals. Brackets without its style
/// part (see CheckSet) finds only the brackets the translation leaves unbalanced. In check order.
std::vector<TextFinding> CheckTexts(std::u32string_view original, std::u32string_view translation,
                                    const CheckSet& checks);

}  // namespace lexmeld
