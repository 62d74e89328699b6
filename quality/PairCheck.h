#pragma once

#include <vector>

#include "messages/LineBuffer.h"
#include "common/CodePage.h"
#include "quality/Check.h"
#include "quality/Finding.h"

namespace lexmeld {

/// An original or a translation: its lines and the code page its text is read in.
struct PairSide {
    const LineBuffer& lines;
    CodePage codePage;
};

/// The findings of the pair checks in `checks` (untranslated, obsolete, field and the checks of
/// texts; others are left out) for an original and its translation. Each key is taken at its last
/// message line in either file, the line a lookup takes: a key of the original the translation lacks
/// is untranslated (found on the original's line), a key of the translation the original lacks is
/// obsolete (on the translation's line), and a key of both has its FIELD and TEXT compared, found on
/// the translation's line with `otherLine` the original's. A pair in which either line is not
/// `{KEY}{FIELD}{TEXT}` is not compared: its shape is a finding of its own. In file and line order.
std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks);

/// CheckPair that hands each finding to `sink` as it is found, in no particular order, and keeps none.
void CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks,
               const FindingSink& sink);

}  // namespace lexmeld
