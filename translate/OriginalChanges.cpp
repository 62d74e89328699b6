#include "translate/OriginalChanges.h"

#include <unordered_set>

#include "exchange/MessageLine.h"

namespace lexmeld {
namespace {

/// The text of `key` in `file`, taken as AlignEntries takes it: all after the key when `raw`.
std::string TextOf(const MessageFile& file, std::size_t line, bool raw) {
    const MessageLine split = SplitMessageLine(file.lines()[line].bytes);
    return file.decode(raw || !split.usual ? split.rest : split.text);
}

}  // namespace

void MarkChangedOriginals(const MessageFile& previous, std::vector<Entry>& entries) {
    for (Entry& entry : entries) {
        entry.previousOriginal.reset();
        entry.originalDiff.clear();
        if (entry.originalLine == Entry::npos) {
            continue;
        }
        const std::size_t line = previous.lineOf(entry.key);
        if (line == MessageFile::npos) {
            continue;
        }
        std::string text = TextOf(previous, line, entry.raw);
        if (text == entry.original) {
            continue;
        }
        entry.originalDiff = DiffWords(text, entry.original);
        entry.previousOriginal = std::move(text);
        if (entry.state == EntryState::Translated) {
            entry.state = EntryState::NeedsReview;
        }
    }
}

OriginalChanges CompareOriginals(const MessageFile& previous, const std::vector<Entry>& entries) {
    OriginalChanges changes;
    std::unordered_set<std::string> current;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.originalLine == Entry::npos) {
            continue;
        }
        current.insert(entry.key);
        const bool inPrevious = previous.lineOf(entry.key) != MessageFile::npos;
        if (!inPrevious || (entry.previousOriginal && entry.translation.empty())) {
            changes.added.push_back(entry.key);
        } else if (!entry.previousOriginal) {
            ++changes.unchanged;
        } else {
            changes.changed.push_back(i);
        }
    }
    for (std::size_t i = 0; i < previous.lines().count(); ++i) {
        if (previous.counts(i) && !current.contains(previous.keyOf(i))) {
            changes.removed.push_back(previous.keyOf(i));
        }
    }
    return changes;
}

}  // namespace lexmeld
