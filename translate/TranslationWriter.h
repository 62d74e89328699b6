#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/OutputSink.h"
#include "translate/Alignment.h"
#include "translate/EntryEncoder.h"
#include "translate/FileLines.h"

namespace lexmeld {

/// What a new translation holds for a key without a translation, as po2msg --untranslated offers.
enum class UntranslatedLines {
    /// The original's line.
    Original,
    /// Nothing.
    Skip,
};

/// The translations of a pair that differ from the translation file's, by entry (UTF-8).
using EditedTexts = std::unordered_map<std::uint32_t, std::string>;

/// What UpdatedTranslation wrote.
struct WrittenTranslation {
    /// The lines written, when lines were added; those not edited keep their bytes where they were.
    std::optional<FileLines> lines;
    /// When no line was added: the lines edited, by their number, with their new bytes (in `block`).
    std::vector<std::pair<std::uint32_t, LineRef>> replaced;
    ByteBlock block;
    /// For each line added, the old line it was put before (the old line count for the end),
    /// ascending: an old line moves down by the number of these at or before it.
    std::vector<std::uint32_t> addedBefore;
    /// The entries that got a line, with their new line.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> added;
};

/// Writes into `sink` (not committed) the bytes of the pair's existing translation with the texts
/// `edited`. Every line whose text was not edited keeps its bytes, written in long runs from the
/// bytes read; an edited line changes only in its text. A key translated for the first time gets a
/// new line after the line of the nearest key before it (in the original's order) that the
/// translation has (after the lines that continue that line), else before its first keyed line,
/// else at its end. Throws lexmeld::Error from `encoder` before anything is written, and what the
/// sink throws.
WrittenTranslation UpdatedTranslation(const AlignedPair& pair, const EditedTexts& edited,
                                      EntryEncoder& encoder, OutputSink& sink);

/// Writes into `sink` (not committed) the bytes of a new translation in the original's layout, as
/// po2msg -t ORIGINAL writes it: the original's lines in the translation's code page with CR LF, the
/// line of each translated key with its text, and the lines of the other keys as `untranslated`
/// says. Throws as UpdatedTranslation does.
void NewTranslation(const AlignedPair& pair, const EditedTexts& edited, UntranslatedLines untranslated,
                    EntryEncoder& encoder, OutputSink& sink);

}  // namespace lexmeld
