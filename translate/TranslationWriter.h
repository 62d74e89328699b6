#pragma once

#include <string>
#include <vector>

#include "translate/Entry.h"
#include "translate/EntryEncoder.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// What a new translation holds for a key without a translation, as po2msg --untranslated offers.
enum class UntranslatedLines {
    /// The original's line.
    Original,
    /// Nothing.
    Skip,
};

/// The bytes of an existing translation with the entries' texts. Every line whose text was not
/// edited keeps its bytes; an edited line changes only in its text. A key translated for the first
/// time gets a new line after the line of the nearest key before it (in the original's order) that
/// the translation has, else before its first keyed line, else at its end.
std::string UpdatedTranslation(const MessageFile& original, const MessageFile& translation,
                               const std::vector<Entry>& entries, EntryEncoder& encoder);

/// The bytes of a new translation in the original's layout, as po2msg -t ORIGINAL writes it: the
/// original's lines in the translation's code page with CR LF, the line of each translated key with
/// its text, and the lines of the other keys as `untranslated` says.
std::string NewTranslation(const MessageFile& original, const std::vector<Entry>& entries,
                           UntranslatedLines untranslated, EntryEncoder& encoder);

}  // namespace lexmeld
