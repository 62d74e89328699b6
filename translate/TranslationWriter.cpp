/*
 * Builds the bytes of a translation file and sends them to a sink, either by patching the existing
 * translation or by laying out a new one on the original's lines. The patching path turns edits
 * into replaced and inserted lines, encodes all of them, and then walks the old lines once, mixing
 * untouched bytes with new ones. Its result tells the caller how old line numbers map to new ones
 * and owns the memory the new line references point into. Both paths finish the encoder before the
 * first write to the sink.
 */
#include "translate/TranslationWriter.h"

#include <algorithm>
#include <map>

#include "messages/MessageLine.h"

namespace lexmeld {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

/// The original's line of entry `index` with `text` as its translation, as po2msg writes it.
std::string TranslatedOriginalLine(const AlignedPair& pair, std::size_t index, const std::string& text,
                                   EntryEncoder& encoder) {
    const MessageFile& original = pair.original();
    const std::size_t line = pair.originalLine(index);
    const MessageLine parts = ParseMessageLine(original.lines()[line]);
    const std::string key = pair.key(index);
    // Bytes taken from the original go through the encoder because the two files may use different
    // code pages.
    std::string bytes = encoder.bytesOf(original, parts.head, line);
    // For a raw entry the text is everything after the key, so adding braces, field or trailing
    // part here would write them twice.
    if (pair.raw(index)) {
        return bytes + encoder.text(text, key);
    }
    return bytes + "{" + encoder.bytesOf(original, parts.field, line) + "}{" + encoder.text(text, key) + "}" +
           encoder.bytesOf(original, parts.trailing, line);
}

/// The translation's own line of entry `index` with `text`; all but the text kept.
std::string EditedLine(const AlignedPair& pair, std::size_t index, const std::string& text,
                       EntryEncoder& encoder) {
    // Head, field and trailing part are copied without the encoder, since they are already bytes
    // of the translation file.
    const MessageLine parts = ParseMessageLine(pair.translation().lines()[pair.translationLine(index)]);
    const std::string bytes = encoder.text(text, pair.key(index));
    if (pair.raw(index) || !parts.plain) {
        return std::string(parts.head) + bytes;
    }
    return std::string(parts.head) + "{" + std::string(parts.field) + "}{" + bytes + "}" +
           std::string(parts.trailing);
}

// Gives the line count when no line has a key, which as an insertion place means the end of the
// file.
std::size_t FirstKeyedLine(const MessageFile& file) {
    for (std::size_t i = 0; i < file.lines().count(); ++i) {
        if (file.keyed(i)) {
            return i;
        }
    }
    return file.lines().count();
}

/// A line a save writes that the file did not hold: its bytes, before which old line it goes, and
/// the entry it is for (kNone for an edited line).
struct NewLine {
    std::string bytes;
    BreakKind kind = BreakKind::None;
    // For an edited line this is the number of the old line it replaces, not an insertion place.
    std::uint32_t before = 0;
    std::uint32_t entry = kNone;
};

/// Writes pieces to a sink, joining those that follow one another in memory into one write.
class RunWriter {
public:
    explicit RunWriter(OutputSink& sink) : m_sink(sink) {}
    // Only pointers are kept between calls, so the bytes must stay in place until the run is
    // flushed, and a last flush() is needed after the final piece.
    void add(std::string_view bytes) {
        if (bytes.data() != m_end || m_begin == nullptr) {
            flush();
            m_begin = bytes.data();
        }
        m_end = bytes.data() + bytes.size();
    }
    void flush() {
        if (m_begin != nullptr && m_end != m_begin) {
            m_sink.write(std::string_view(m_begin, static_cast<std::size_t>(m_end - m_begin)));
        }
        m_begin = nullptr;
        m_end = nullptr;
    }

private:
    OutputSink& m_sink;
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
};

}  // namespace

WrittenTranslation UpdatedTranslation(const AlignedPair& pair, const EditedTexts& edited,
                                      EntryEncoder& encoder, OutputSink& sink) {
    const MessageFile& translation = pair.translation();
    const FileLines& lines = translation.lines();
    const auto count = static_cast<std::uint32_t>(lines.count());
    const std::string_view usual = lines.usualBreak();
    const BreakKind usualKind = usual == "\n"   ? BreakKind::Lf
                                : usual == "\r" ? BreakKind::Cr
                                                : BreakKind::CrLf;

    // The edits in entry order, as the entries give the places of new lines.
    std::vector<std::uint32_t> entries;
    entries.reserve(edited.size());
    for (const auto& [entry, text] : edited) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());

    std::map<std::uint32_t, std::string> editedLines;  // by old line
    std::vector<NewLine> added;
    const auto first = static_cast<std::uint32_t>(FirstKeyedLine(translation));
    // Both carry over from one edit to the next: as entries come in ascending order, the search
    // for a preceding line passes over each entry at most once.
    std::size_t scanned = 0;
    std::size_t anchor = kNoLine;
    for (const std::uint32_t entry : entries) {
        const std::string& text = edited.at(entry);
        if (pair.translationLine(entry) != kNoLine) {
            // The map's ascending line order is what lets the later walk match edits with a single
            // forward index.
            editedLines[static_cast<std::uint32_t>(pair.translationLine(entry))] =
                EditedLine(pair, entry, text, encoder);
            continue;
        }
        // An entry absent from the translation gets a line only if the original has one to model
        // it on and there is text to put in it.
        if (pair.originalLine(entry) == kNoLine || text.empty()) {
            continue;
        }
        // The nearest entry before this one that the translation has.
        for (; scanned < entry; ++scanned) {
            if (pair.translationLine(scanned) != kNoLine) {
                anchor = pair.translationLine(scanned);
            }
        }
        std::uint32_t before = first;
        if (anchor != kNoLine) {
            std::size_t last = anchor;
            while (last + 1 < count && lines.continuation(last + 1)) {
                ++last;
            }
            before = static_cast<std::uint32_t>(last + 1);
        }
        added.push_back({TranslatedOriginalLine(pair, entry, text, encoder), usualKind, before, entry});
    }
    encoder.finish();
    // The translation may order its keys differently from the original, so places can come out
    // unsorted. Stability keeps new lines that share a place in entry order.
    std::stable_sort(added.begin(), added.end(),
                     [](const NewLine& a, const NewLine& b) { return a.before < b.before; });

    // A file without a final break keeps lacking one, however many lines follow its last.
    const bool lastLacksBreak = count > 0 && lines.ref(count - 1).kind == BreakKind::None;
    const bool addedAtEnd = !added.empty() && added.back().before == count;
    std::vector<NewLine> changed;  // edited lines, and the last line when it gets a break
    changed.reserve(editedLines.size() + 1);
    for (auto& [line, bytes] : editedLines) {
        // The old line's own break is kept, even where it differs from the file's usual one.
        changed.push_back({std::move(bytes), lines.ref(line).kind, line, kNone});
    }
    if (lastLacksBreak && addedAtEnd) {
        if (changed.empty() || changed.back().before != count - 1) {
            changed.push_back({std::string(lines[count - 1]), BreakKind::None, count - 1, kNone});
        }
        changed.back().kind = usualKind;
        added.back().kind = BreakKind::None;
    }

    // The new lines' bytes, each followed by its break, in one block the new table points into.
    auto block = std::make_shared<LargeString>();
    std::size_t size = 0;
    for (const std::vector<NewLine>* group : {&changed, &added}) {
        for (const NewLine& line : *group) {
            size += line.bytes.size() + BreakBytes(line.kind).size();
        }
    }
    // The references made below point into this string, so it must not reallocate while being
    // filled; the size counted above covers every append.
    block->reserve(size);
    const auto place = [&block](const NewLine& line) {
        const std::size_t at = block->size();
        block->append(line.bytes).append(BreakBytes(line.kind));
        return LineRef{block->data() + at, static_cast<std::uint32_t>(line.bytes.size()), line.kind};
    };
    std::vector<LineRef> changedRefs;
    std::vector<LineRef> addedRefs;
    changedRefs.reserve(changed.size());
    addedRefs.reserve(added.size());
    for (const NewLine& line : changed) {
        changedRefs.push_back(place(line));
    }
    for (const NewLine& line : added) {
        addedRefs.push_back(place(line));
    }

    WrittenTranslation written;
    RunWriter writer(sink);
    // Line numbers do not change here, so no new table is built and the result lists just the
    // replaced lines.
    if (added.empty()) {
        // The lines stay where they are: the edited ones get their new bytes in place.
        std::size_t nextChanged = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (nextChanged < changed.size() && changed[nextChanged].before == i) {
                written.replaced.emplace_back(i, changedRefs[nextChanged]);
                writer.add(changedRefs[nextChanged++].whole());
            } else {
                writer.add(lines.ref(i).whole());
            }
        }
        writer.flush();
        written.block = std::move(block);
        return written;
    }
    LargeVector<LineRef> table;
    table.reserve(count + added.size());
    std::size_t nextChanged = 0;
    std::size_t nextAdded = 0;
    const auto addBefore = [&](std::uint32_t line) {
        for (; nextAdded < added.size() && added[nextAdded].before == line; ++nextAdded) {
            written.addedBefore.push_back(line);
            written.added.emplace_back(added[nextAdded].entry, static_cast<std::uint32_t>(table.size()));
            table.push_back(addedRefs[nextAdded]);
            writer.add(addedRefs[nextAdded].whole());
        }
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        addBefore(i);
        LineRef ref = lines.ref(i);
        if (nextChanged < changed.size() && changed[nextChanged].before == i) {
            ref = changedRefs[nextChanged++];
        }
        table.push_back(ref);
        writer.add(ref.whole());
    }
    // The loop stops short of this place, which holds lines for the end of the file, including
    // those of a file with no lines.
    addBefore(count);
    writer.flush();

    // The new table mixes references into the old blocks and the new one, so it has to hold all of
    // them.
    std::vector<ByteBlock> blocks = lines.blocks();
    if (!block->empty()) {
        blocks.push_back(std::move(block));
    }
    written.lines.emplace(std::move(blocks), std::move(table));
    return written;
}

void NewTranslation(const AlignedPair& pair, const EditedTexts& edited, UntranslatedLines untranslated,
                    EntryEncoder& encoder, OutputSink& sink) {
    const MessageFile& original = pair.original();
    std::unordered_map<std::size_t, std::uint32_t> byLine;
    for (const auto& [entry, text] : edited) {
        // An edit with empty text counts as no translation, so its line is treated as
        // `untranslated` says.
        if (pair.originalLine(entry) != kNoLine && !text.empty()) {
            byLine[pair.originalLine(entry)] = entry;
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i < original.lines().count(); ++i) {
        const std::string_view line = original.lines()[i];
        // Lines without a key are kept whatever `untranslated` says; skipping applies to keyed
        // lines alone.
        if (!original.keyed(i)) {
            bytes += encoder.bytesOf(original, line, i);
            bytes += kCrLf;
            continue;
        }
        const auto found = byLine.find(i);
        if (found != byLine.end()) {
            bytes += TranslatedOriginalLine(pair, found->second, edited.at(found->second), encoder);
        } else if (untranslated == UntranslatedLines::Original) {
            bytes += encoder.bytesOf(original, line, i);
        } else {
            continue;
        }
        bytes += kCrLf;
    }
    // The whole file is gathered in memory first, so an error thrown by the encoder leaves the
    // sink without a partial translation.
    encoder.finish();
    sink.write(bytes);
}

}  // namespace lexmeld
