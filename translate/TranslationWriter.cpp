#include "translate/TranslationWriter.h"

#include <map>
#include <unordered_map>

#include "exchange/MessageLine.h"

namespace lexmeld {
namespace {

constexpr std::string_view kCrLf = "\r\n";

struct OutputLine {
    std::string bytes;
    std::string lineBreak;
};

/// The original's line `index` with `entry`'s translation, as po2msg writes it.
std::string TranslatedOriginalLine(const MessageFile& original, const Entry& entry, EntryEncoder& encoder) {
    const std::size_t index = entry.originalLine;
    const MessageLine parts = SplitMessageLine(original.lines()[index].bytes);
    std::string line = encoder.bytesOf(original, parts.head, index);
    if (entry.raw) {
        return line + encoder.text(entry.translation, entry.key);
    }
    return line + "{" + encoder.bytesOf(original, parts.field, index) + "}{" +
           encoder.text(entry.translation, entry.key) + "}" + encoder.bytesOf(original, parts.trail, index);
}

/// The translation's own line with the entry's edited text; all but the text kept.
std::string EditedLine(const MessageFile& translation, const Entry& entry, EntryEncoder& encoder) {
    const MessageLine parts = SplitMessageLine(translation.lines()[entry.translationLine].bytes);
    const std::string text = encoder.text(entry.translation, entry.key);
    if (entry.raw || !parts.usual) {
        return std::string(parts.head) + text;
    }
    return std::string(parts.head) + "{" + std::string(parts.field) + "}{" + text + "}" +
           std::string(parts.trail);
}

std::size_t FirstKeyedLine(const MessageFile& file) {
    for (std::size_t i = 0; i < file.lines().count(); ++i) {
        if (file.keyed(i)) {
            return i;
        }
    }
    return file.lines().count();
}

}  // namespace

std::string UpdatedTranslation(const MessageFile& original, const MessageFile& translation,
                               const std::vector<Entry>& entries, EntryEncoder& encoder) {
    const std::string lineBreak(translation.lines().usualBreak());
    std::unordered_map<std::size_t, const Entry*> edited;
    // New lines by the line they follow; npos: before the first keyed line.
    std::map<std::size_t, std::vector<OutputLine>> added;
    std::size_t anchor = Entry::npos;
    for (const Entry& entry : entries) {
        if (entry.translationLine != Entry::npos) {
            anchor = entry.translationLine;
            if (entry.translation != entry.saved) {
                edited[entry.translationLine] = &entry;
            }
        } else if (entry.originalLine != Entry::npos && !entry.translation.empty()) {
            added[anchor].push_back({TranslatedOriginalLine(original, entry, encoder), lineBreak});
        }
    }

    std::vector<OutputLine> output;
    const std::size_t first = FirstKeyedLine(translation);
    const auto addBefore = [&] {
        if (const auto found = added.find(Entry::npos); found != added.end()) {
            output.insert(output.end(), found->second.begin(), found->second.end());
        }
    };
    for (std::size_t i = 0; i < translation.lines().count(); ++i) {
        if (i == first) {
            addBefore();
        }
        const FileLine& line = translation.lines()[i];
        const auto change = edited.find(i);
        output.push_back(
            {change == edited.end() ? line.bytes : EditedLine(translation, *change->second, encoder),
             line.lineBreak});
        if (const auto found = added.find(i); found != added.end()) {
            output.insert(output.end(), found->second.begin(), found->second.end());
        }
    }
    if (first == translation.lines().count()) {
        addBefore();
    }
    // A file without a final break keeps lacking one, however many lines follow its last.
    const std::size_t last = translation.lines().count();
    if (last > 0 && translation.lines()[last - 1].lineBreak.empty() && output.size() > last) {
        for (OutputLine& line : output) {
            if (line.lineBreak.empty()) {
                line.lineBreak = lineBreak;
            }
        }
        output.back().lineBreak.clear();
    }

    std::string bytes;
    for (const OutputLine& line : output) {
        bytes += line.bytes;
        bytes += line.lineBreak;
    }
    encoder.finish();
    return bytes;
}

std::string NewTranslation(const MessageFile& original, const std::vector<Entry>& entries,
                           UntranslatedLines untranslated, EntryEncoder& encoder) {
    std::unordered_map<std::size_t, const Entry*> byLine;
    for (const Entry& entry : entries) {
        if (entry.originalLine != Entry::npos) {
            byLine[entry.originalLine] = &entry;
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i < original.lines().count(); ++i) {
        const std::string& line = original.lines()[i].bytes;
        if (!original.keyed(i)) {
            bytes += encoder.bytesOf(original, line, i);
            bytes += kCrLf;
            continue;
        }
        const auto found = byLine.find(i);
        if (found != byLine.end() && !found->second->translation.empty()) {
            bytes += TranslatedOriginalLine(original, *found->second, encoder);
        } else if (untranslated == UntranslatedLines::Original) {
            bytes += encoder.bytesOf(original, line, i);
        } else {
            continue;
        }
        bytes += kCrLf;
    }
    encoder.finish();
    return bytes;
}

}  // namespace lexmeld
