/*
 * Checks how AlignedPair matches an original message file with its translation. Each row of kCases
 * holds the bytes of both files and the entries expected from them, in order; the one test writes
 * the files, reads them back through MessageFile and compares entry by entry. A new case needs
 * only a new row.
 */
#include "translate/Alignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using lexmeld::testing::TempDir;
using lexmeld::testing::WriteBytes;
using Kind = EntryFinding::Kind;

struct ExpectedEntry {
    std::string key;
    std::string original;
    std::string translation;
    EntryState state;
    // Compared in order, so a row lists its kinds in the order lineFindings() gives them.
    std::vector<Kind> findings;
    // Left out of a row, this still demands an entry that is not locked, and `comments` below
    // demands none.
    bool locked = false;
    std::vector<std::string> comments = {};
    // Compared only when not empty, so a row cannot demand an empty field.
    std::string field = {};
};

struct AlignmentCase {
    const char* name;
    std::string original;
    std::string translation;
    std::vector<ExpectedEntry> entries;
};

const AlignmentCase kCases[] = {
    {"translated, untranslated and obsolete keys",
     "{1}{}{One}\r\n{2}{}{Two}\r\n",
     "{3}{}{Drei}\r\n{1}{}{Eins}\r\n{4}{}{Vier}\r\n",
     {{"1", "One", "Eins", EntryState::Translated, {}},
      {"2", "Two", "", EntryState::Untranslated, {}},
      {"3", "", "Drei", EntryState::Obsolete, {}},
      {"4", "", "Vier", EntryState::Obsolete, {}}}},
    {"an empty text is untranslated",
     "{1}{}{One}\n",
     "{1}{}{}\n",
     {{"1", "One", "", EntryState::Untranslated, {}}}},
    {"the comment lines directly above the original's line, and its field",
     "# far\r\n\r\n# near\r\n# nearer\r\n{1}{snd}{One}\r\n",
     "",
     {{"1", "One", "", EntryState::Untranslated, {}, false, {"# near", "# nearer"}, "snd"}}},
    {"a key used twice: the last line counts, in both files",
     "{1}{}{Old}\r\n{2}{}{Two}\r\n{1}{}{New}\r\n",
     "{2}{}{Zwei}\r\n{2}{}{Zwo}\r\n",
     {{"2", "Two", "Zwo", EntryState::Translated, {Kind::DuplicateKey}},
      {"1", "New", "", EntryState::Untranslated, {Kind::DuplicateKey}}}},
    {"a continued line locks its entry and is no key of its own",
     "{1}{}{One}\r\n {9}{}{more}\r\n{2}{}{Two}\r\n",
     "{2}{}{Zwei}\r\n",
     {{"1", "One", "", EntryState::Untranslated, {Kind::ContinuedLine}, true},
      {"2", "Two", "Zwei", EntryState::Translated, {}}}},
    {"a continued earlier line of a key used twice locks its entry",
     "{1}{}{One}\r\n more\r\n{1}{}{One again}\r\n",
     "",
     {{"1", "One again", "", EntryState::Untranslated, {Kind::DuplicateKey, Kind::ContinuedLine}, true}}},
    {"a continued line in the translation locks its entry",
     "{1}{}{One}\r\n",
     "{1}{}{Eins}\r\n und\r\n",
     {{"1", "One", "Eins", EntryState::Translated, {Kind::ContinuedLine}, true}}},
    {"a lone LF before a blank does not continue the line",
     "{1}{}{One}\n {2}{}{Two}\n",
     "",
     {{"1", "One", "", EntryState::Untranslated, {}}, {"2", "{}{Two}", "", EntryState::Untranslated, {}}}},
    {"a line of another shape gives all after the key",
     "{1}{A}{B}{C}\r\n",
     "{1}{A}{X}{Y}\r\n",
     {{"1", "{A}{B}{C}", "{A}{X}{Y}", EntryState::Translated, {}}}},
};

TEST(AlignmentTest, EntriesFollowTheOriginalThenTheTranslationsOwnKeys) {
    for (const AlignmentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and removed at the end of its round, so no file carries over.
        const TempDir folder;
        WriteBytes(folder / "original.msg", c.original);
        WriteBytes(folder / "translation.msg", c.translation);
        // The rows are plain ASCII, which Windows-1251 leaves unchanged, so the texts compare as
        // written.
        const AlignedPair pair(MessageFile::read(folder / "original.msg", CodePage::Win1251),
                               MessageFile::read(folder / "translation.msg", CodePage::Win1251));
        // An ASSERT, since the loop indexes c.entries by the pair's size. Its failure leaves the
        // whole test, so later rows do not run.
        ASSERT_EQ(pair.size(), c.entries.size());
        for (std::size_t i = 0; i < pair.size(); ++i) {
            const ExpectedEntry& expected = c.entries[i];
            SCOPED_TRACE("key " + expected.key);
            EXPECT_EQ(pair.key(i), expected.key);
            EXPECT_EQ(pair.original(i), expected.original);
            EXPECT_EQ(pair.saved(i), expected.translation);
            // The missing original line must be asked about first: key 3 of the first row has the
            // saved text Drei and would otherwise count as translated.
            const EntryState state = pair.originalLine(i) == kNoLine ? EntryState::Obsolete
                                     : pair.savedEmpty(i)            ? EntryState::Untranslated
                                                                     : EntryState::Translated;
            EXPECT_EQ(state, expected.state);
            std::vector<Kind> kinds;
            for (const EntryFinding& finding : pair.lineFindings(i)) {
                kinds.push_back(finding.kind);
            }
            EXPECT_EQ(kinds, expected.findings);
            EXPECT_EQ(pair.lockedReason(i).has_value(), expected.locked);
            EXPECT_EQ(pair.comments(i), expected.comments);
            if (!expected.field.empty()) {
                EXPECT_EQ(pair.field(i), expected.field);
            }
        }
    }
}

}  // namespace
}  // namespace lexmeld
