/*
 * Walks ORIGINAL line by line and looks each keyed line up among the PO entries, writing either
 * the line as it stands or one rebuilt around the entry's msgstr. Translations answers the lookups
 * and remembers which entries were taken, so its notes on obsolete entries are right only after
 * the last line. OutputWriter gathers bytes and problems side by side and throws only at the end,
 * so one run reports the problems of all lines together. A PO file in another charset, or a code
 * page that cannot be settled, fails before any line is written.
 */
#include "exchange/PoToMessages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "messages/MessageKey.h"
#include "common/Error.h"
#include "messages/MessageLine.h"
#include "exchange/MessagesToPo.h"
#include "exchange/PoFile.h"
#include "exchange/SourceText.h"
#include "exchange/TextEncoder.h"

namespace lexmeld {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// Limits only the names listed in the note; the number in it is still the full count of unused
// entries.
constexpr std::size_t kObsoleteShown = 10;

// Changes A to Z only and passes other bytes through, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return lower;
}

/// Fails unless the header declares UTF-8 (or ASCII, or nothing yet), as the texts are taken as UTF-8.
void CheckCharset(const PoCatalog& catalog, const std::string& name) {
    // A header without this field becomes an empty text, which holds no charset and is accepted.
    const std::string contentType = Lower(PoHeaderField(catalog.header, "Content-Type").value_or(""));
    const std::size_t at = contentType.find("charset=");
    if (at == std::string::npos) {
        return;
    }
    // 8 is the length of "charset=".
    std::string charset = contentType.substr(at + 8);
    // Cuts at the first delimiter: "utf-8; x" is cut at offset 5 to "utf-8". Without a delimiter
    // the search gives npos, and the minimum keeps the whole text.
    charset.resize(std::min(charset.size(), charset.find_first_of("; \t")));
    // "charset" is the placeholder CHARSET of an unfilled gettext header, lowered above.
    if (charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "charset" ||
        charset == "ascii" || charset == "us-ascii") {
        return;
    }
    throw Error(TrText("%1 is written in %2, not UTF-8; convert it first with: msgconv --to-code=UTF-8",
                       {name, charset}));
}

// Asks the option first, then the PO header, then ORIGINAL. The first source that has something to
// say decides.
CodePage OutputCodePage(const PoToMessagesOptions& options, const PoCatalog& catalog,
                        const SourceText& original, const std::string& poName) {
    if (options.outputCodePage) {
        return *options.outputCodePage;
    }
    if (const std::optional<std::string> recorded = PoHeaderField(catalog.header, kCodePageField)) {
        if (const std::optional<CodePage> codePage = CodePageNamed(*recorded)) {
            return *codePage;
        }
        // A recorded name that is not known ends the run instead of falling through to ORIGINAL's
        // code page, which could differ from the one the PO file asks for.
        throw Error(
            TrText("%1: the header's %2 names no code page known here (\"%3\"); name the output's with "
                   "--encoding",
                   {poName, kCodePageField, *recorded}));
    }
    // Not set for a pure ASCII file, which fits every code page and so gives no hint for the
    // Cyrillic of the translations.
    if (original.codePage()) {
        return *original.codePage();
    }
    throw Error(
        TrText("cannot tell the output's code page: %1 does not record one and %2 is ASCII; name it with "
               "--encoding",
               {poName, original.name()}));
}

/// The entries that carry a key, by key; the last one counts when a key comes twice.
class Translations {
public:
    // Keeps a reference to the catalog, which must outlive this object. The flags in m_used run
    // parallel to catalog.messages.
    explicit Translations(const PoCatalog& catalog) : m_catalog(catalog), m_used(catalog.messages.size()) {
        for (std::size_t i = 0; i < catalog.messages.size(); ++i) {
            const PoMessage& message = catalog.messages[i];
            if (!message.obsolete && message.context) {
                // Assignment, not insertion, lets a later entry replace an earlier one. With one
                // key at entries 2 and 5 the map ends at 5, so overriddenBy(2) gives 5 and
                // overriddenBy(5) gives nothing.
                m_byKey[*message.context] = i;
            }
        }
    }

    /// The entry for a key, marked as used; nullptr when there is none.
    const PoMessage* take(const std::string& key) {
        const auto found = m_byKey.find(key);
        if (found == m_byKey.end()) {
            return nullptr;
        }
        // Set for the lookup alone, even when the caller then rejects the entry as fuzzy or empty:
        // its key exists in ORIGINAL, so it is not obsolete.
        m_used[found->second] = true;
        return &m_catalog.messages[found->second];
    }

    /// The entries a later one with the same key overrides, in the order of the PO file.
    std::vector<OverriddenEntry> overridden() const {
        std::vector<OverriddenEntry> entries;
        for (std::size_t i = 0; i < m_catalog.messages.size(); ++i) {
            if (const std::optional<std::size_t> later = overriddenBy(i)) {
                const PoMessage& message = m_catalog.messages[i];
                entries.push_back({*message.context, message.line, m_catalog.messages[*later].line});
            }
        }
        return entries;
    }

    /// A note naming the entries no line took; none when every entry was used.
    std::vector<Text> obsoleteNotes(const std::string& poName, const std::string& originalName) const {
        std::vector<Text> unused;
        for (std::size_t i = 0; i < m_catalog.messages.size(); ++i) {
            const PoMessage& message = m_catalog.messages[i];
            // Entries already marked obsolete in the PO file are not news, and overridden ones are
            // reported through overridden().
            if (m_used[i] || message.obsolete || overriddenBy(i)) {
                continue;
            }
            Text item =
                message.context ? Text(QuotedKey(*message.context)) : TrText("an entry without a key");
            if (message.line != 0) {
                item = TrText("%1 (line %2)", {item, std::to_string(message.line)});
            }
            unused.push_back(std::move(item));
        }
        if (unused.empty()) {
            return {};
        }
        const Text list =
            ShortList(unused.size(), kObsoleteShown, ", ", [&unused](std::size_t i) { return unused[i]; });
        return {TrPlural("%1: %2 entry is obsolete (%3 has no such key) and not written: %4",
                         "%1: %2 entries are obsolete (%3 has no such key) and not written: %4",
                         unused.size(), {poName, std::to_string(unused.size()), originalName, list})};
    }

private:
    /// The entry that counts instead of entry `i`, when a later one has its key.
    std::optional<std::size_t> overriddenBy(std::size_t i) const {
        const PoMessage& message = m_catalog.messages[i];
        if (message.obsolete || !message.context) {
            return std::nullopt;
        }
        // at() cannot throw here: the constructor stored a key for every entry that passes the
        // test above.
        const std::size_t counting = m_byKey.at(*message.context);
        return counting == i ? std::nullopt : std::optional<std::size_t>(counting);
    }

    const PoCatalog& m_catalog;
    std::unordered_map<std::string, std::size_t> m_byKey;
    std::vector<bool> m_used;
};

/// Writes the output line by line and collects every problem on the way.
class OutputWriter {
public:
    OutputWriter(const SourceText& original, std::string poName, CodePage codePage, bool substitute)
        : m_original(original), m_poName(std::move(poName)), m_encoder(codePage, substitute) {}

    /// Bytes of ORIGINAL's line `index`, in the output code page.
    void copy(std::string_view bytes, std::size_t index) {
        // With equal code pages, or an ASCII ORIGINAL, the bytes go out untouched instead of
        // taking the way through UTF-8. The braces that PoToMessages adds may pass through here
        // too, as ASCII reads alike in each of the code pages.
        if (!m_original.codePage() || *m_original.codePage() == m_encoder.codePage()) {
            m_bytes += bytes;
            return;
        }
        missing(m_encoder.append(m_original.decode(bytes), m_bytes),
                m_original.name() + ":" + std::to_string(index + 1));
    }

    /// A translation, in the output code page.
    void translation(const PoMessage& message, const std::string& key) {
        // Problems here are placed at the PO entry, where the text has to be corrected, while
        // copy() places them at ORIGINAL's line.
        missing(m_encoder.append(message.msgstr, m_bytes), where(message, key));
    }

    void endLine() { m_bytes += kLineBreak; }
    void problem(const PoMessage& message, const std::string& key, const Text& what) {
        // Only records the problem; writing goes on and finish() does the throwing.
        Text problem = where(message, key);
        problem += Text(": ");
        problem += what;
        m_problems.push_back(std::move(problem));
    }

    /// The bytes written; throws Error naming every problem when there was any.
    std::string finish() {
        // The bytes are moved out, so this is to be called once, after the last line.
        if (m_problems.empty()) {
            return std::move(m_bytes);
        }
        Text reason = Joined(m_problems, "; ");
        // Problems with line breaks or braces alone do not bring up this hint, as substitution
        // would not help them.
        if (m_missingCharacters) {
            reason += Text("; ");
            reason +=
                TrText("--substitute replaces typographic characters (dashes, quotes, ellipsis, spaces)");
        }
        throw Error(reason);
    }

    const TextEncoder& encoder() const { return m_encoder; }

private:
    Text where(const PoMessage& message, const std::string& key) const {
        return TrText("%1: key %2",
                      {m_poName + (message.line != 0 ? ":" + std::to_string(message.line) : std::string()),
                       QuotedKey(key)});
    }

    void missing(const std::vector<char32_t>& characters, const Text& where) {
        if (characters.empty()) {
            return;
        }
        std::string names;
        for (const char32_t c : characters) {
            names += (names.empty() ? "" : ", ") + ShownCharacter(c);
        }
        // One problem per text, with all its failed characters in it, rather than one per
        // character.
        m_problems.push_back(TrText("%1: %2 not in %3", {where, names, CanonicalName(m_encoder.codePage())}));
        m_missingCharacters = true;
    }

    const SourceText& m_original;
    std::string m_poName;
    TextEncoder m_encoder;
    std::string m_bytes;
    std::vector<Text> m_problems;
    bool m_missingCharacters = false;
};

}  // namespace

MessagesFromPo PoToMessages(const ExchangeInput& original, const ExchangeInput& po,
                            const PoToMessagesOptions& options) {
    const PoCatalog catalog = ReadPo(po.bytes, po.name);
    CheckCharset(catalog, po.name);
    const SourceText a(original.bytes, original.name, options.templateCodePage, "--template-encoding",
                       options.trustNamedCodePages);
    MessagesFromPo output;
    output.codePage = OutputCodePage(options, catalog, a, po.name);
    OutputWriter writer(a, po.name, output.codePage, options.substitute);
    Translations translations(catalog);

    output.notes = a.duplicateNotes();
    for (std::size_t i = 0; i < a.lines().count(); ++i) {
        const std::string_view line = a.lines().line(i);
        if (!IsKeyedLine(line)) {
            writer.copy(line, i);
            writer.endLine();
            continue;
        }
        // The plain reading, as msg2po took the line: only a plain line gets its TEXT replaced.
        const MessageLine parts = ParseMessageLine(line);
        // Contexts in the PO file are UTF-8, while parts.key holds bytes in ORIGINAL's code page,
        // so the key is decoded before the lookup.
        const std::string key = a.decode(parts.key);
        // Looked up for every keyed line, before it is known whether the entry is usable, so that
        // the entry counts as used.
        const PoMessage* entry = translations.take(key);
        const bool translated = entry != nullptr && !entry->msgstr.empty();
        const bool usable = translated && (!entry->fuzzy || options.useFuzzy);
        // Only one line per key counts, so a key on three lines adds one to `keys` and at most one
        // to `untranslated`.
        if (a.counts(i)) {
            ++output.keys;
            if (!usable) {
                // In this branch a non-empty msgstr can only have been refused for being fuzzy, so
                // `translated` serves as the fuzzy flag.
                output.untranslated.push_back({key, translated});
            }
        }
        // An earlier line of a repeated key takes this way even when its translation is usable;
        // the translation goes to the last one.
        if (!usable || !a.counts(i)) {
            if (!options.skipUntranslated) {
                writer.copy(line, i);
                writer.endLine();
            }
            continue;
        }
        const std::string& msgstr = entry->msgstr;
        // An entry whose msgid equals everything after the key was made from a raw line, so its
        // msgstr replaces all of that, even where the line now parses as plain. Otherwise msgstr
        // replaces the TEXT only: {5}{}{Hi} with msgid "Hi" and msgstr "Yo" becomes {5}{}{Yo}.
        const bool raw = !parts.plain || entry->msgid == a.decode(parts.rest);
        // A line break would split the message into two lines, and a brace would upset the
        // {KEY}{FIELD}{TEXT} form. In a raw line the braces are part of msgstr itself and are
        // allowed.
        if (msgstr.find_first_of("\r\n") != std::string::npos) {
            writer.problem(*entry, key, TrText("the translation holds a line break"));
        } else if (!raw && msgstr.find_first_of("{}") != std::string::npos) {
            writer.problem(*entry, key, TrText("the translation holds a brace"));
        }
        // Written even after a problem: the bytes will be thrown away, but encoding the text still
        // finds characters that the code page lacks.
        writer.copy(parts.head, i);
        if (raw) {
            writer.translation(*entry, key);
        } else {
            writer.copy("{", i);
            writer.copy(parts.field, i);
            writer.copy("}{", i);
            writer.translation(*entry, key);
            writer.copy("}", i);
            writer.copy(parts.trailing, i);
        }
        writer.endLine();
    }

    // Throws when any line had a problem, so no partly written file is returned.
    output.bytes = writer.finish();
    // Needs every take() of the loop behind it, or entries still to be reached would be called
    // obsolete.
    const std::vector<Text> obsolete = translations.obsoleteNotes(po.name, original.name);
    output.notes.insert(output.notes.end(), obsolete.begin(), obsolete.end());
    output.overridden = translations.overridden();
    // Asked after the last append. The encoder's counts cover converted lines of ORIGINAL as well
    // as translations.
    if (const Text substituted = writer.encoder().substitutedText(); !substituted.empty()) {
        output.notes.push_back(TrText("%1: --substitute replaced %2", {po.name, substituted}));
    }
    return output;
}

}  // namespace lexmeld
