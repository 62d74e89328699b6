/*
 * Builds a PO document from a message file, optionally paired with its translation and an earlier
 * version of the original. One pass over the original's lines makes an entry for each line that
 * counts for its key, looks up the translation's line by key and compares the msgid with the
 * earlier version. Lookups and comparisons go through SourceText because the files may be in
 * different code pages. Notes gather along the way: duplicates first, then remarks on single
 * entries, then keys found only in the translation.
 */
#include "exchange/MessagesToPo.h"

#include "messages/KeyIndex.h"
#include "messages/MessageKey.h"
#include "exchange/CFormat.h"
#include "messages/MessageLine.h"
#include "exchange/PoFile.h"
#include "exchange/SourceText.h"

namespace lexmeld {
namespace {

constexpr const char* kRawLineComment =
    "Not of the shape {KEY}{FIELD}{TEXT}: the translation is everything after the key; keep its braces.";
constexpr std::size_t kKeysShown = 10;

/// The comment lines directly above line `index`, without their "#" (and one blank after it).
std::vector<std::string> CommentsAbove(const SourceText& source, std::size_t index) {
    std::size_t first = index;
    while (first > 0 && !source.lines().line(first - 1).empty() &&
           source.lines().line(first - 1).front() == '#') {
        --first;
    }
    std::vector<std::string> comments;
    for (std::size_t i = first; i < index; ++i) {
        std::string_view text = source.lines().line(i).substr(1);
        // Only one blank goes, so deeper indentation inside a comment survives: "#  x" gives " x".
        if (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        comments.push_back(source.decodeForPo(text, i));
    }
    return comments;
}

/// The entry for the line of ORIGINAL that counts for its key, and TRANSLATION's line for the key
/// (npos when it has none).
PoEntry MakeEntry(const SourceText& original, std::size_t index, const SourceText* translation,
                  std::size_t translated, std::vector<Text>& notes) {
    // The plain reading: a TEXT with braces inside could not be written back as the same shape, so
    // such a line goes to the PO file whole, all after its key (a "raw line").
    const MessageLine a = ParseMessageLine(original.lines().line(index));
    PoEntry entry;
    entry.context = original.decodeForPo(a.key, index);
    entry.comments = CommentsAbove(original, index);
    // Line indexes count from 0, PO references from 1.
    entry.referenceLine = index + 1;

    // Without a translated line msgstr stays empty, and the original's shape alone decides between
    // TEXT and the whole rest.
    if (translation == nullptr || translated == KeyIndex::npos) {
        entry.rawLine = !a.plain;
        entry.msgid = original.decodeForPo(a.plain ? a.text : a.rest, index);
    } else {
        const MessageLine b = ParseMessageLine(translation->lines().line(translated));
        // TEXT alone is exchanged only if everything around it agrees, compared decoded since
        // equal text may differ in bytes between code pages. An empty translated TEXT for a
        // non-empty original also fails: {A}{}{Hi} with {A}{}{} gives msgid "{}{Hi}" and msgstr
        // "{}{}", whereas an empty msgstr would read as untranslated.
        const bool sameFrame =
            a.plain && b.plain && original.decode(a.field) == translation->decode(b.field) &&
            original.decode(a.trailing) == translation->decode(b.trailing) && (!b.text.empty() || a.text.empty());
        entry.rawLine = !sameFrame;
        if (sameFrame) {
            entry.msgid = original.decodeForPo(a.text, index);
            entry.msgstr = translation->decodeForPo(b.text, translated);
        } else {
            entry.msgid = original.decodeForPo(a.rest, index);
            entry.msgstr = translation->decodeForPo(b.rest, translated);
            const std::string line = translation->name() + ":" + std::to_string(translated + 1);
            // The head is in neither msgid nor msgstr, so a difference there would be lost without
            // this note.
            if (original.decode(a.head) != translation->decode(b.head)) {
                notes.push_back(
                    TrText("%1: key %2: the line starts otherwise than in %3; po2msg writes the start of "
                           "%3's line",
                           {line, QuotedKey(entry.context), original.name()}));
            }
            if (b.rest.empty()) {
                notes.push_back(
                    TrText("%1: key %2: nothing follows the key, so the entry reads as untranslated",
                           {line, QuotedKey(entry.context)}));
            }
        }
    }
    if (a.plain && !a.field.empty()) {
        entry.comments.push_back("field: " + original.decodeForPo(a.field, index));
    }
    if (entry.rawLine) {
        entry.comments.emplace_back(kRawLineComment);
    }
    // Judged on the final msgid, so it has to follow both branches above; for a raw line that
    // includes the braces and the field.
    entry.cFormat = IsCFormat(entry.msgid);
    return entry;
}

/// A note naming the keys that only TRANSLATION has; none when there are none.
std::vector<Text> TranslationOnlyNotes(const SourceText& original, const SourceText& translation) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < translation.lines().count(); ++i) {
        if (!translation.counts(i)) {
            continue;
        }
        const std::string_view key = ExtractKeyView(translation.lines().line(i));
        // The key is still in the translation's bytes, so the translation is passed along to tell
        // how to read it.
        if (original.lineOfKeyFrom(translation, key) == KeyIndex::npos) {
            keys.push_back(QuotedKey(translation.decode(key)));
        }
    }
    if (keys.empty()) {
        return {};
    }
    const Text list =
        ShortList(keys.size(), kKeysShown, ", ", [&keys](std::size_t i) { return Text(keys[i]); });
    return {TrPlural("%1: %2 key that %3 does not have, left out: %4",
                     "%1: %2 keys that %3 does not have, left out: %4", keys.size(),
                     {translation.name(), std::to_string(keys.size()), original.name(), list})};
}

/// Marks `entry`, made for line `index` of ORIGINAL, fuzzy with the previous original's msgid when
/// that differs and the entry has a translation.
void MarkChanged(PoEntry& entry, const SourceText& original, std::size_t index, const SourceText& previous) {
    // An untranslated entry has no translation that could be out of date, so it is never marked.
    if (entry.msgstr.empty()) {
        return;
    }
    const std::size_t line = previous.lineOfKeyFrom(original, ExtractKeyView(original.lines().line(index)));
    if (line == KeyIndex::npos) {
        return;
    }
    const MessageLine split = ParseMessageLine(previous.lines().line(line));
    // The earlier line is cut the way the entry was: a raw entry's msgid is everything after the
    // key, and comparing it with a bare TEXT would mark unchanged lines fuzzy. An earlier line
    // that is not plain has no usable TEXT, so its rest is taken even for a plain entry.
    std::string msgid = previous.decodeForPo(entry.rawLine || !split.plain ? split.rest : split.text, line);
    if (msgid != entry.msgid) {
        entry.fuzzy = true;
        entry.previousMsgid = std::move(msgid);
    }
}

}  // namespace

ExchangeOutput MessagesToPo(const ExchangeInput& original, const ExchangeInput* translation,
                            const MessagesToPoOptions& options) {
    const SourceText a(original.bytes, original.name, options.templateCodePage, "--template-encoding",
                       options.trustNamedCodePages);
    std::optional<SourceText> b;
    // Without a translation the header records the code page option, if set; with one, the code
    // page its SourceText settled on replaces it.
    std::optional<CodePage> recorded = options.translationCodePage;
    if (translation != nullptr) {
        b.emplace(translation->bytes, translation->name, options.translationCodePage, "--encoding",
                  options.trustNamedCodePages);
        recorded = b->codePage();
    }

    std::optional<SourceText> previous;
    if (options.previous) {
        previous.emplace(options.previous->bytes, options.previous->name, options.templateCodePage,
                         "--template-encoding", options.trustNamedCodePages);
    }

    ExchangeOutput output;
    output.notes = a.duplicateNotes();
    if (b) {
        const std::vector<Text> notes = b->duplicateNotes();
        output.notes.insert(output.notes.end(), notes.begin(), notes.end());
    }

    const std::string referenceName = options.referenceName.empty() ? original.name : options.referenceName;
    PoDocument document;
    document.header = {{"Project-Id-Version", referenceName},
                       {"Language", options.language},
                       {"MIME-Version", "1.0"},
                       {"Content-Type", "text/plain; charset=UTF-8"},
                       {"Content-Transfer-Encoding", "8bit"},
                       {"X-Generator", options.generator}};
    // With neither a translation nor an option the field is left out.
    if (recorded) {
        document.header.emplace_back(kCodePageField, std::string(CanonicalName(*recorded)));
    }

    for (std::size_t i = 0; i < a.lines().count(); ++i) {
        // Lines that do not count for a key give no entry, so a repeated key yields a single one.
        if (!a.counts(i)) {
            continue;
        }
        const std::size_t translated =
            b ? b->lineOfKeyFrom(a, ExtractKeyView(a.lines().line(i))) : KeyIndex::npos;
        PoEntry entry = MakeEntry(a, i, b ? &*b : nullptr, translated, output.notes);
        entry.referenceFile = referenceName;
        if (previous) {
            // Needs the finished entry, since it reads its msgid, msgstr and rawLine.
            MarkChanged(entry, a, i, *previous);
        }
        document.entries.push_back(std::move(entry));
    }
    if (b) {
        const std::vector<Text> notes = TranslationOnlyNotes(a, *b);
        output.notes.insert(output.notes.end(), notes.begin(), notes.end());
    }
    output.bytes = WritePo(document);
    return output;
}

}  // namespace lexmeld
