#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "quality/Check.h"
#include "quality/MaxLength.h"

namespace lexmeld::ui {

class SessionEntries;

/// What the Translate window checks in an entry: the checks of a pair of texts by their Check value,
/// then the session's own findings.
using EntryCheck = std::uint8_t;
/// The checks that found something in an entry, a bit for each of EntryChecks(): two bytes an entry,
/// kept for every entry of a large pair.
using FindingMask = std::uint16_t;

inline constexpr EntryCheck kUnencodableCheck = static_cast<EntryCheck>(kCheckCount);
inline constexpr EntryCheck kDuplicateKeyCheck = kUnencodableCheck + 1;
inline constexpr EntryCheck kContinuedLineCheck = kUnencodableCheck + 2;

/// The bit of `check` in a FindingMask; none for a check the window does not run.
FindingMask MaskOf(EntryCheck check);

/// The name a check is shown and ignored by: "printf", "unencodable", "duplicate-key", ...
std::string EntryCheckName(EntryCheck check);
/// Every check the window runs on an entry, in the order findings are listed.
const std::vector<EntryCheck>& EntryChecks();

/// Something a check found in an entry.
struct ShownFinding {
    EntryCheck check = 0;
    /// What it found, in a sentence (UTF-8).
    std::string message;
    /// For a character the code page lacks: the character and its 0-based place among the
    /// characters of the translation.
    char32_t character = 0;
    std::size_t position = 0;
};

/// What the translator chose for the checks of every entry.
struct CheckSettings {
    /// For maxlength; none when no limit is set.
    std::optional<LengthLimit> maxLength;
};

/// The findings of entry `index` were `translation` its translation (the text as typed): the errors
/// checks of texts (as lexmeld-cli check runs them) and maxlength on a translated entry, characters the
/// code page lacks, and the session's duplicate keys and continued lines; without those ignored for the
/// entry. inconsistent and reused are ConsistencyFinder's, as they need the other entries.
std::vector<ShownFinding> CheckEntry(const SessionEntries& entries, std::size_t index, std::string_view translation,
                                     const CheckSettings& settings = {});
FindingMask MaskOf(const std::vector<ShownFinding>& findings);
/// The findings in the order EntryChecks() lists their checks, those of one check as they were.
void SortFindings(std::vector<ShownFinding>& findings);
/// The bits of the checks among the entries (inconsistent, reused), which ConsistencyFinder keeps.
FindingMask ConsistencyMask();

/// How many bytes `utf8` takes in `codePage` as a save writes it with the typographic characters the
/// code page lacks replaced by their substitutes ("..." for "…"); one for a character without one.
std::size_t BytesInCodePage(std::string_view utf8, CodePage codePage);

}  // namespace lexmeld::ui
