/*
 * Prints the outcome of an update run, either as one text line per key or as a single JSON
 * document. Both writers only read the results, keep the pairs in their given order and take their
 * totals from CountsOf, so the two formats agree on the numbers. Text output shows the decoded
 * key, JSON output the key's own bytes.
 */
#include "cli/UpdateReport.h"

#include <string>

#include "cli/Console.h"
#include "cli/JsonWriter.h"
#include "cli/Messages.h"

namespace lexmeld::cli {
namespace {

struct Counts {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t unchanged = 0;
};

// Adds up the pairs: two pairs with 2 and 3 new keys give added = 5. Failed pairs have no entry to
// count, so the writers take their number from `results.failed`.
Counts CountsOf(const UpdateResults& results) {
    Counts counts;
    for (const UpdatedPair& pair : results.pairs) {
        counts.added += pair.added.size();
        counts.removed += pair.removed.size();
        counts.changed += pair.changed.size();
        counts.unchanged += pair.unchanged;
    }
    return counts;
}

// Serves both the new and the removed keys. The array is written even when there are none, so a
// reader of the JSON finds the member in every pair.
void WriteKeys(JsonWriter& json, const std::vector<UpdatedKey>& keys) {
    json.beginArray();
    for (const UpdatedKey& key : keys) {
        json.beginObject();
        json.key("key");
        json.value(key.keyBytes);
        json.key("line");
        json.value(static_cast<std::uint64_t>(key.line));
        json.key("text");
        json.text(key.text);
        json.endObject();
    }
    json.endArray();
}

}  // namespace

void WriteUpdateText(std::ostream& out, const UpdateResults& results) {
    for (const UpdatedPair& pair : results.pairs) {
        for (const UpdatedKey& key : pair.added) {
            // OneLine keeps a text with line breaks from spreading over several lines, which would
            // break the rule of one line per key.
            out << pair.original.string() << ':' << key.line << ": new: " << key.key << ": "
                << OneLine(key.text) << '\n';
        }
        for (const UpdatedKey& key : pair.removed) {
            // `previous` is dereferenced without a test: removed keys come from the lines of OLD,
            // so a pair without OLD has none and this loop does not run.
            out << pair.previous->string() << ':' << key.line << ": removed: " << key.key << ": "
                << OneLine(key.text) << '\n';
        }
        for (const ChangedKey& key : pair.changed) {
            // Names the translation and its line rather than the original, as that is where the
            // translator has to look.
            out << pair.translation.string() << ':' << key.translationLine << ": changed: " << key.key << ": "
                << OneLine(ShowDiff(key.diff)) << '\n';
        }
    }
    const Counts counts = CountsOf(results);
    out << Fill(Tr("%1 new, %2 removed, %3 changed, %4 unchanged"),
                {std::to_string(counts.added), std::to_string(counts.removed), std::to_string(counts.changed),
                 std::to_string(counts.unchanged)});
    // Joins the same line, before its line break: "3 new, 0 removed, 1 changed, 20 unchanged; 2
    // failed".
    if (results.failed > 0) {
        out << Fill(Tr("; %1 failed"), {std::to_string(results.failed)});
    }
    out << '\n';
}

void WriteUpdateJson(std::ostream& out, const UpdateResults& results) {
    JsonWriter json(out);
    json.beginObject();
    json.key("pairs");
    json.beginArray();
    for (const UpdatedPair& pair : results.pairs) {
        json.beginObject();
        json.key("previous");
        if (pair.previous) {
            json.path(pair.previous->string());
        } else {
            json.null();
        }
        json.key("original");
        json.path(pair.original.string());
        json.key("translation");
        json.path(pair.translation.string());
        json.key("new");
        WriteKeys(json, pair.added);
        json.key("removed");
        WriteKeys(json, pair.removed);
        json.key("changed");
        json.beginArray();
        for (const ChangedKey& key : pair.changed) {
            json.beginObject();
            json.key("key");
            json.value(key.keyBytes);
            json.key("originalLine");
            json.value(static_cast<std::uint64_t>(key.originalLine));
            json.key("translationLine");
            json.value(static_cast<std::uint64_t>(key.translationLine));
            json.key("previous");
            json.text(key.previous);
            json.key("original");
            json.text(key.original);
            json.key("translation");
            json.text(key.translation);
            json.key("diff");
            // The same marked diff as in the text output, but not put through OneLine.
            json.text(ShowDiff(key.diff));
            json.endObject();
        }
        json.endArray();
        json.key("unchanged");
        json.value(static_cast<std::uint64_t>(pair.unchanged));
        json.endObject();
    }
    json.endArray();
    const Counts counts = CountsOf(results);
    json.key("counts");
    json.beginObject();
    json.key("new");
    json.value(static_cast<std::uint64_t>(counts.added));
    json.key("removed");
    json.value(static_cast<std::uint64_t>(counts.removed));
    json.key("changed");
    json.value(static_cast<std::uint64_t>(counts.changed));
    json.key("unchanged");
    json.value(static_cast<std::uint64_t>(counts.unchanged));
    // Written even when it is 0, unlike in the text output.
    json.key("failed");
    json.value(static_cast<std::uint64_t>(results.failed));
    json.endObject();
    json.endObject();
}

}  // namespace lexmeld::cli
