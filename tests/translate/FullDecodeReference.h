/*
 * Splits the bytes of a message file into lines, pairs the keyed lines of an original with those
 * of its translation, and builds the translation's bytes again with new texts put in. Read makes a
 * File of one side, Align turns two of them into a list of entries, and Updated takes the same two
 * files, that list and the new texts by entry number. Line numbers are zero-based inside and
 * become one-based in the wording of findings and locks. Lines stay in their file's own code page;
 * decoding happens for keys, fields, texts and comments.
 */
#pragma once

// The translation session as it was when every entry held its texts as strings, kept here as the
// reference its light entries are compared with: files cut into lines copied one by one, keys
// decoded and looked up as UTF-8, every text decoded at once, and a save that builds the whole file.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/CodePage.h"
#include "messages/MessageLine.h"
#include "messages/LineBreakRule.h"
#include "translate/Entry.h"

namespace lexmeld::testing::reference {

// The break is kept beside the bytes, so joining the two again gives back the file. An empty
// lineBreak occurs just on a last line that ends without one. A line inside a longer joined run
// has both flags set.
struct Line {
    std::string bytes;
    std::string lineBreak;
    bool continued = false;
    bool continuation = false;
};

struct File {
    std::string name;
    CodePage codePage = CodePage::Win1251;
    std::vector<Line> lines;
    std::vector<std::string> keys;  // UTF-8, by line; empty for a line that is not keyed
    // True for a keyed line that is the last one with its key; an earlier duplicate is set back to
    // false when a later one is read.
    std::vector<bool> counts;
    std::vector<std::size_t> previous;
    std::unordered_map<std::string, std::size_t> lastLine;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::string decode(std::string_view bytes) const { return DecodeToUtf8(codePage, bytes); }
    std::size_t lineOf(const std::string& key) const {
        const auto found = lastLine.find(key);
        return found == lastLine.end() ? npos : found->second;
    }
    // Walks the previous chain from the key's last line, so it finds duplicates both before and
    // after index. Inserting at the front turns 7, 3, 0 into 0, 3, 7.
    std::vector<std::size_t> linesWithKeyOf(std::size_t index) const {
        std::vector<std::size_t> found;
        for (std::size_t line = lineOf(keys[index]); line != npos; line = previous[line]) {
            found.insert(found.begin(), line);
        }
        return found;
    }
};

inline File Read(std::string name, std::string_view bytes, CodePage codePage) {
    File file;
    file.name = std::move(name);
    file.codePage = codePage;
    std::vector<std::size_t> starts;
    std::size_t start = 0;
    // A break at the very end opens no further line: "a\r\n" is one line, "a\r\nb" is two, the
    // second with an empty lineBreak.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        starts.push_back(start);
        if (end == std::string_view::npos) {
            line.bytes = bytes.substr(start);
            file.lines.push_back(line);
            break;
        }
        // CR LF is one break of two bytes, a lone CR or LF one of a single byte. On the last byte
        // of the file compare sees that byte alone, so a closing CR gets length 1.
        const std::size_t breakLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        line.bytes = bytes.substr(start, end - start);
        line.lineBreak = bytes.substr(end, breakLength);
        file.lines.push_back(line);
        start = end + breakLength;
    }
    std::size_t at = 0;
    for (std::size_t blank = NextJoinedLine(bytes, 0); blank != std::string_view::npos;
         blank = NextJoinedLine(bytes, blank + 1)) {
        // Moves at to the line that holds the offset blank. It goes forward only, which relies on
        // the offsets rising from one call to the next.
        while (at + 1 < starts.size() && starts[at + 1] <= blank) {
            ++at;
        }
        if (at > 0) {
            file.lines[at].continuation = true;
            file.lines[at - 1].continued = true;
        }
    }
    const std::size_t n = file.lines.size();
    file.keys.assign(n, {});
    file.counts.assign(n, false);
    file.previous.assign(n, File::npos);
    for (std::size_t i = 0; i < n; ++i) {
        // A continuation gets no key even if its own bytes look like a keyed line, because it
        // belongs to the message above it.
        if (file.lines[i].continuation || !IsKeyedLine(file.lines[i].bytes)) {
            continue;
        }
        file.keys[i] = file.decode(ParseMessageLine(file.lines[i].bytes).key);
        // try_emplace leaves an existing element alone, so for a duplicate last->second still
        // names the earlier line. That line is linked and loses its count before the map moves on
        // to i.
        const auto [last, added] = file.lastLine.try_emplace(file.keys[i], i);
        if (!added) {
            file.previous[i] = last->second;
            file.counts[last->second] = false;
            last->second = i;
        }
        file.counts[i] = true;
    }
    return file;
}

struct Finding {
    EntryFinding::Kind kind;
    std::string text;
};

struct Entry {
    std::string key;
    std::string field;
    std::vector<std::string> comments;
    std::string original;
    std::string translation;
    EntryState state = EntryState::Untranslated;
    bool raw = false;
    std::size_t originalLine = kNoLine;
    std::size_t translationLine = kNoLine;
    std::vector<Finding> findings;
    std::optional<std::string> locked;
};

// The indexes 0, 3, 7 become "1, 4 and 8", and 0, 3 become "1 and 4".
inline std::string LineList(const std::vector<std::size_t>& indexes) {
    std::string list;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == indexes.size() ? " and " : ", ") + std::to_string(indexes[i] + 1);
    }
    return list;
}

// Needs entry.key to be set already, as the lock quotes it. It looks at all lines with the key, so
// a continued duplicate locks the entry even if it is not the one that counts.
inline void AddLineFindings(const File& file, std::size_t index, Entry& entry) {
    if (index == kNoLine) {
        return;
    }
    const std::vector<std::size_t> lines = file.linesWithKeyOf(index);
    if (lines.size() > 1) {
        entry.findings.push_back(
            {EntryFinding::Kind::DuplicateKey,
             file.name + ": the key is used on lines " + LineList(lines) + "; the last counts"});
    }
    for (const std::size_t line : lines) {
        if (!file.lines[line].continued) {
            continue;
        }
        const std::string next = std::to_string(line + 2);
        entry.findings.push_back(
            {EntryFinding::Kind::ContinuedLine,
             file.name + ":" + next +
                 ": the line continues the message line above; the file is not preprocessed"});
        // Replaces an earlier reason, so the last continued line is the one named. Align handles
        // the translation second, and its reason wins over one from the original.
        entry.locked = "the message line of key \"" + entry.key + "\" continues on line " + next + " of " +
                       file.name + "; preprocess " + file.name + " before editing it";
    }
}

inline void SetTranslation(const File& translation, Entry& entry) {
    const MessageLine line = ParseMessageLine(translation.lines[entry.translationLine].bytes);
    // One side that is not plain makes the entry raw, and a raw entry takes all that follows the
    // key part, rest, instead of text.
    entry.raw = entry.raw || !line.plain;
    entry.translation = translation.decode(entry.raw ? line.rest : line.text);
    // The original's field has precedence; the translation's fills in when that one is empty, as
    // it is for an obsolete entry.
    if (entry.field.empty() && line.plain) {
        entry.field = translation.decode(line.field);
    }
}

inline std::vector<Entry> Align(const File& original, const File& translation) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < original.lines.size(); ++i) {
        if (!original.counts[i]) {
            continue;
        }
        Entry entry;
        entry.key = original.keys[i];
        entry.originalLine = i;
        const MessageLine line = ParseMessageLine(original.lines[i].bytes);
        entry.raw = !line.plain;
        entry.field = line.plain ? original.decode(line.field) : std::string();
        std::size_t first = i;
        // Collects the unbroken run of '#' lines directly above the message; an empty line or
        // another message ends it.
        while (first > 0 && !original.lines[first - 1].bytes.empty() &&
               original.lines[first - 1].bytes[0] == '#') {
            --first;
        }
        for (std::size_t c = first; c < i; ++c) {
            entry.comments.push_back(original.decode(original.lines[c].bytes));
        }
        const std::size_t translated = translation.lineOf(entry.key);
        entry.translationLine = translated == File::npos ? kNoLine : translated;
        // Has to come before the original's text is decoded below: the translation can turn the
        // entry raw, and then the original must be read from rest as well.
        if (entry.translationLine != kNoLine) {
            SetTranslation(translation, entry);
        }
        entry.original = original.decode(entry.raw ? line.rest : line.text);
        AddLineFindings(original, i, entry);
        AddLineFindings(translation, entry.translationLine, entry);
        entries.push_back(std::move(entry));
    }
    // Keys found in the translation alone follow after all entries of the original, in the
    // translation's order. Updated relies on this numbering.
    for (std::size_t i = 0; i < translation.lines.size(); ++i) {
        if (!translation.counts[i] || original.lineOf(translation.keys[i]) != File::npos) {
            continue;
        }
        Entry entry;
        entry.key = translation.keys[i];
        entry.translationLine = i;
        entry.state = EntryState::Obsolete;
        SetTranslation(translation, entry);
        AddLineFindings(translation, i, entry);
        entries.push_back(std::move(entry));
    }
    for (Entry& entry : entries) {
        if (entry.state != EntryState::Obsolete) {
            entry.state = entry.translation.empty() ? EntryState::Untranslated : EntryState::Translated;
        }
    }
    return entries;
}

/// The bytes of the translation with the entries' texts (`texts` by entry; the others as they are),
/// as the save wrote them. A new line follows the lines that continue the line it is put after.
inline std::string Updated(const File& original, const File& translation, const std::vector<Entry>& entries,
                           const std::map<std::size_t, std::string>& texts) {
    const auto encode = [&translation](std::string_view utf8) {
        return EncodeUtf8(translation.codePage, utf8).bytes;
    };
    // Parts copied from an original line go through UTF-8, since the two files may use different
    // code pages.
    const auto convert = [&](std::string_view bytes) { return encode(original.decode(bytes)); };
    std::string lineBreak = "\r\n";
    for (const Line& line : translation.lines) {
        if (!line.lineBreak.empty()) {
            lineBreak = line.lineBreak;
            break;
        }
    }
    std::map<std::size_t, std::string> edited;
    std::map<std::size_t, std::vector<std::pair<std::string, std::string>>> added;
    std::size_t anchor = kNoLine;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        const auto text = texts.find(e);
        if (entry.translationLine != kNoLine) {
            anchor = entry.translationLine;
            while (anchor + 1 < translation.lines.size() && translation.lines[anchor + 1].continuation) {
                ++anchor;
            }
            if (text != texts.end()) {
                const MessageLine parts = ParseMessageLine(translation.lines[entry.translationLine].bytes);
                // Head, field and trailing part are copied as bytes without decoding, so an edit
                // changes nothing but the text.
                edited[entry.translationLine] =
                    entry.raw || !parts.plain
                        ? std::string(parts.head) + encode(text->second)
                        : std::string(parts.head) + "{" + std::string(parts.field) + "}{" +
                              encode(text->second) + "}" + std::string(parts.trailing);
            }
        } else if (entry.originalLine != kNoLine && text != texts.end() && !text->second.empty()) {
            // A new line borrows its shape from the original line. An empty text adds no line,
            // whereas for an existing line it is written out as empty.
            const MessageLine parts = ParseMessageLine(original.lines[entry.originalLine].bytes);
            added[anchor].emplace_back(entry.raw ? convert(parts.head) + encode(text->second)
                                                 : convert(parts.head) + "{" + convert(parts.field) + "}{" +
                                                       encode(text->second) + "}" + convert(parts.trailing),
                                       lineBreak);
        }
    }
    // Lines without an anchor go right before the first keyed line, which keeps a header on top.
    // If there is no keyed line, first stays at the line count and they go to the end.
    std::size_t first = translation.lines.size();
    for (std::size_t i = 0; i < translation.lines.size(); ++i) {
        if (!translation.keys[i].empty()) {
            first = i;
            break;
        }
    }
    std::vector<std::pair<std::string, std::string>> output;
    const auto addAfter = [&](std::size_t line) {
        if (const auto found = added.find(line); found != added.end()) {
            output.insert(output.end(), found->second.begin(), found->second.end());
        }
    };
    for (std::size_t i = 0; i < translation.lines.size(); ++i) {
        if (i == first) {
            addAfter(kNoLine);
        }
        const auto change = edited.find(i);
        output.emplace_back(change == edited.end() ? translation.lines[i].bytes : change->second,
                            translation.lines[i].lineBreak);
        addAfter(i);
    }
    if (first == translation.lines.size()) {
        addAfter(kNoLine);
    }
    const std::size_t last = translation.lines.size();
    // The old last line had no break and lines were added, so it needs one if it is no longer
    // last. The new last line then loses its own, and the file still ends without a break:
    // "{1}{}{A}" plus a second message gives "{1}{}{A}\r\n{2}{}{B}".
    if (last > 0 && translation.lines[last - 1].lineBreak.empty() && output.size() > last) {
        for (auto& line : output) {
            if (line.second.empty()) {
                line.second = lineBreak;
            }
        }
        output.back().second.clear();
    }
    std::string bytes;
    for (const auto& [line, lineEnd] : output) {
        bytes += line + lineEnd;
    }
    return bytes;
}

}  // namespace lexmeld::testing::reference
