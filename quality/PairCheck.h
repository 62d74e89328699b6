#pragma once

#include <vector>

#include "common/CodePage.h"
#include "messages/KeyReport.h"
#include "messages/LineBuffer.h"
#include "quality/Check.h"
#include "quality/Finding.h"

namespace lexmeld {

class ConsistencyEntries;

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

/// CheckPair with the key report of the two files already made.
std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                               const CheckSet& checks);

/// CheckPair that hands each finding to `sink` as it is found, in no particular order, and keeps none.
void CheckPair(const PairSide& original, const PairSide& translation, const KeyReport& keys,
               const CheckSet& checks, const FindingSink& sink);
void CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks,
               const FindingSink& sink);

/// The checks of a pair in pieces, which may run on several threads at once: the findings of the pair
/// are those of checkLoneKeys, then those of checkShared on every piece of the keys both files have.
/// What the run is made from must outlive it.
class PairRun {
public:
    /// `entries`, when given, is handed the TEXTs of every key of both that checkShared compares.
    PairRun(const PairSide& original, const PairSide& translation, const KeyReport& keys,
            const CheckSet& checks, ConsistencyEntries* entries = nullptr);

    /// How many keys both files have.
    std::size_t sharedCount() const;
    /// The untranslated and obsolete keys, each file's in line order.
    void checkLoneKeys(const FindingSink& sink) const;
    /// The findings of the keys both files have, from the `from`th to the `to`th in the order of the
    /// translation's lines (see KeyLookups::both).
    void checkShared(std::size_t from, std::size_t to, const FindingSink& sink) const;

private:
    const PairSide& m_original;
    const PairSide& m_translation;
    const KeyReport& m_keys;
    const CheckSet& m_checks;
    ConsistencyEntries* m_entries;
};

}  // namespace lexmeld
