#include "translate/Alignment.h"

#include <string>

#include "exchange/MessageLine.h"

namespace lexmeld {
namespace {

/// "3, 7 and 10": 1-based line numbers of 0-based indexes.
std::string LineList(const std::vector<std::size_t>& indexes) {
    std::string list;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == indexes.size() ? " and " : ", ") + std::to_string(indexes[i] + 1);
    }
    return list;
}

std::vector<std::string> CommentsAbove(const MessageFile& file, std::size_t index) {
    std::size_t first = index;
    while (first > 0 && !file.lines()[first - 1].bytes.empty() &&
           file.lines()[first - 1].bytes.front() == '#') {
        --first;
    }
    std::vector<std::string> comments;
    for (std::size_t i = first; i < index; ++i) {
        comments.push_back(file.decode(file.lines()[i].bytes));
    }
    return comments;
}

/// The findings of the line that counts for an entry in one file.
void AddLineFindings(const MessageFile& file, std::size_t index, Entry& entry) {
    if (index == Entry::npos) {
        return;
    }
    const std::vector<std::size_t> lines = file.linesWithKeyOf(index);
    if (lines.size() > 1) {
        entry.findings.push_back(
            {EntryFinding::Kind::DuplicateKey,
             file.name() + ": the key is used on lines " + LineList(lines) + "; the last counts", 0, 0});
    }
    for (const std::size_t line : lines) {
        if (!file.lines()[line].continued) {
            continue;
        }
        const std::string next = std::to_string(line + 2);
        entry.findings.push_back(
            {EntryFinding::Kind::ContinuedLine,
             file.name() + ":" + next +
                 ": the line continues the message line above; the file is not preprocessed",
             0, 0});
        entry.locked = "the message line of key \"" + entry.key + "\" continues on line " + next + " of " +
                       file.name() + "; preprocess " + file.name() + " before editing it";
    }
}

void SetTranslation(const MessageFile& translation, Entry& entry) {
    const MessageLine line = SplitMessageLine(translation.lines()[entry.translationLine].bytes);
    entry.raw = entry.raw || !line.usual;
    entry.saved = translation.decode(entry.raw ? line.rest : line.text);
    if (entry.field.empty() && line.usual) {
        entry.field = translation.decode(line.field);
    }
}

}  // namespace

std::vector<Entry> AlignEntries(const MessageFile& original, const MessageFile& translation) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < original.lines().count(); ++i) {
        if (!original.counts(i)) {
            continue;
        }
        Entry entry;
        entry.key = original.keyOf(i);
        entry.originalLine = i;
        const MessageLine line = SplitMessageLine(original.lines()[i].bytes);
        entry.raw = !line.usual;
        entry.field = original.decode(line.field);
        entry.comments = CommentsAbove(original, i);
        entry.translationLine = translation.lineOf(entry.key);
        if (entry.translationLine != Entry::npos) {
            SetTranslation(translation, entry);
        }
        // Both texts are all after the key when either line has another shape.
        entry.original = original.decode(entry.raw ? line.rest : line.text);
        AddLineFindings(original, i, entry);
        AddLineFindings(translation, entry.translationLine, entry);
        entries.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < translation.lines().count(); ++i) {
        if (!translation.counts(i) || original.lineOf(translation.keyOf(i)) != MessageFile::npos) {
            continue;
        }
        Entry entry;
        entry.key = translation.keyOf(i);
        entry.translationLine = i;
        entry.state = EntryState::Obsolete;
        SetTranslation(translation, entry);
        AddLineFindings(translation, i, entry);
        entries.push_back(std::move(entry));
    }
    for (Entry& entry : entries) {
        entry.translation = entry.saved;
        if (entry.state != EntryState::Obsolete) {
            entry.state = entry.saved.empty() ? EntryState::Untranslated : EntryState::Translated;
        }
    }
    return entries;
}

}  // namespace lexmeld
