// The light entries (lines held once, texts read when asked for) against the full decode they
// replaced (FullDecodeReference.h), on generated pairs in every pair of code pages: every line shape,
// comments, duplicate keys, continued lines, Cyrillic keys, CR LF, lone LF and CR, and files with and
// without a final break.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/translate/FullDecodeReference.h"
#include "tests/translate/TranslateSamples.h"
#include "translate/Alignment.h"

namespace lexmeld {
namespace {

namespace reference = lexmeld::testing::reference;
using lexmeld::testing::InPage;
using lexmeld::testing::ReadBytes;
using lexmeld::testing::SessionFiles;
using lexmeld::testing::TempDir;
using lexmeld::testing::WriteBytes;

// Nine keys for up to 14 lines make duplicates within a file, and keys shared by both files,
// frequent.
const char* const kKeys[] = {"1", "2", "3", "4", "5", "6", "ключ", "ёж", "Я"};
const char* const kWords[] = {"дверь", "заперта", "Ключ", "ещё", "маяк", "door", "is", "ёлка", "Щит"};

std::string Pick(std::mt19937& random, const auto& list) {
    // The upper bound of the distribution is inclusive, hence the size less one: nine elements
    // give indexes 0 to 8.
    return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
}

// Gives one to three words and so never an empty text, which the save test relies on: an edited
// entry without a line gets one.
std::string Words(std::mt19937& random) {
    std::string text = Pick(random, kWords);
    for (int n = std::uniform_int_distribution<int>(0, 2)(random); n > 0; --n) {
        text += " " + Pick(random, kWords);
    }
    return text;
}

/// A message file of every kind of line, as UTF-8.
std::string MessageText(std::mt19937& random) {
    std::string text;
    // Zero lines are possible, so empty files are tested too.
    const int lines = std::uniform_int_distribution<int>(0, 14)(random);
    for (int i = 0; i < lines; ++i) {
        const std::string key = Pick(random, kKeys);
        // Numbers 9 to 11 have no case of their own and fall to the default, which makes the
        // ordinary message line three times as likely as any other shape.
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            case 0:
                text += "# " + Words(random);
                break;
            case 1:
                break;  // an empty line
            case 2:
                text += Words(random);  // no key
                break;
            case 3:
                text += "{" + key + "}{a}{" + Words(random) + "}{c}";
                break;
            case 4:
                text += "{" + key + "}" + Words(random);
                break;
            case 5:
                text += key + "}" + Words(random);
                break;
            case 6:
                text += " {" + key + "}{}{" + Words(random) + "}";  // continues a line after CR LF
                break;
            case 7:
                text += "{}{}{" + Words(random) + "}";  // an empty key
                break;
            case 8:
                text += "{" + key + "}{snd}{" + Words(random) + "} ;" + Words(random);
                break;
            default:
                // About one message in five has an empty text, which gives entries that have a
                // line but count as untranslated.
                text += "{" + key + "}{}{" + (random() % 5 == 0 ? std::string() : Words(random)) + "}";
                break;
        }
        const int end = std::uniform_int_distribution<int>(0, 9)(random);
        if (i + 1 == lines && end < 3) {
            break;  // no final break
        }
        // A lone CR followed by an empty line that ends in LF turns into one CR LF. This does no
        // harm, as both readers get the same finished bytes.
        text += end < 7 ? "\r\n" : end < 8 ? "\n" : "\r";
    }
    return text;
}

void ExpectSame(const AlignedPair& pair, const std::vector<reference::Entry>& expected) {
    // Stops here on a mismatch, because the loop uses the same index on both sides.
    ASSERT_EQ(pair.size(), expected.size());
    for (std::size_t i = 0; i < pair.size(); ++i) {
        const reference::Entry& entry = expected[i];
        SCOPED_TRACE("entry " + std::to_string(i) + ", key " + entry.key);
        EXPECT_EQ(pair.key(i), entry.key);
        EXPECT_EQ(pair.field(i), entry.field);
        EXPECT_EQ(pair.comments(i), entry.comments);
        EXPECT_EQ(pair.original(i), entry.original);
        EXPECT_EQ(pair.saved(i), entry.translation);
        // Asked separately from saved(), as the two answers have to agree for empty texts too.
        EXPECT_EQ(pair.savedEmpty(i), entry.translation.empty());
        EXPECT_EQ(pair.raw(i), entry.raw);
        EXPECT_EQ(pair.originalLine(i), entry.originalLine);
        EXPECT_EQ(pair.translationLine(i), entry.translationLine);
        const std::vector<EntryFinding> findings = pair.lineFindings(i);
        ASSERT_EQ(findings.size(), entry.findings.size());
        for (std::size_t f = 0; f < findings.size(); ++f) {
            EXPECT_EQ(findings[f].kind, entry.findings[f].kind);
            // The wording is compared as well, including file names and line numbers, so the
            // reference has to be read under the same names as the files on disk.
            EXPECT_EQ(findings[f].text.english(), entry.findings[f].text);
        }
        const std::optional<Text> locked = pair.lockedReason(i);
        // Turns the optional Text into an optional string, so that "not locked" and the exact
        // reason are checked in one comparison.
        EXPECT_EQ(locked ? std::optional<std::string>(locked->english()) : std::nullopt, entry.locked);
        // Holds because a key has one entry: of duplicates just the last line counts, and a
        // translation line whose key the original has makes no obsolete entry.
        EXPECT_EQ(pair.find(entry.key), std::optional<std::size_t>(i));
    }
}

TEST(LightEntriesTest, GiveWhatTheFullDecodeGaveInEveryPairOfCodePages) {
    // A fixed seed repeats the same run of files, so the round named in a failure can be reached
    // again.
    std::mt19937 random(20261219);
    for (const CodePage originalPage : kCodePages) {
        for (const CodePage translationPage : kCodePages) {
            for (int round = 0; round < 40; ++round) {
                SCOPED_TRACE(std::string(CanonicalName(originalPage)) + " and " +
                             std::string(CanonicalName(translationPage)) + ", round " +
                             std::to_string(round));
                // The two texts are drawn in separate statements, which fixes their order; as
                // arguments of one call they could be drawn either way round.
                const std::string original = InPage(MessageText(random), originalPage);
                const std::string translation = InPage(MessageText(random), translationPage);
                const TempDir folder;
                WriteBytes(folder / "original.msg", original);
                WriteBytes(folder / "translation.msg", translation);
                const AlignedPair pair(MessageFile::read(folder / "original.msg", originalPage, true),
                                       MessageFile::read(folder / "translation.msg", translationPage, true));
                // Both sides start from the same bytes: the pair reads them back from disk, the
                // reference takes them from memory.
                ExpectSame(
                    pair, reference::Align(reference::Read("original.msg", original, originalPage),
                                           reference::Read("translation.msg", translation, translationPage)));
            }
        }
    }
}

TEST(LightEntriesTest, ASaveWritesWhatTheFullSaveWroteAndTheEntriesFollowIt) {
    std::mt19937 random(7);
    for (const CodePage originalPage : kCodePages) {
        for (const CodePage translationPage : kCodePages) {
            for (int round = 0; round < 4; ++round) {
                SCOPED_TRACE(std::string(CanonicalName(originalPage)) + " and " +
                             std::string(CanonicalName(translationPage)) + ", round " +
                             std::to_string(round));
                const std::string original = InPage(MessageText(random), originalPage);
                const std::string translation = InPage(MessageText(random), translationPage);
                SessionFiles files;
                WriteBytes(files.original, original);
                WriteBytes(files.translation, translation);
                SessionOptions options = files.options();
                // The session is given the pages the bytes were written in, the same ones the
                // reference decodes with. A different choice would show up as changed texts and
                // not as a fault of the save.
                options.originalCodePage = originalPage;
                options.translationCodePage = translationPage;
                options.trustChosenCodePages = true;
                TranslationSession session(files.original, files.translation, options);

                const reference::File referenceOriginal =
                    reference::Read("original.msg", original, originalPage);
                const reference::File before =
                    reference::Read("translation.msg", translation, translationPage);
                // Aligned before the edits, since Updated needs the entries as they stood then and
                // looks up texts by their index.
                const std::vector<reference::Entry> entries = reference::Align(referenceOriginal, before);
                std::map<std::size_t, std::string> texts;
                // Both files may turn out without a message, and the size check also keeps the
                // remainder below from dividing by zero.
                for (int edit = 0; edit < 4 && session.size() > 0; ++edit) {
                    const std::size_t index = random() % session.size();
                    if (!session.entry(index).locked()) {
                        // An entry can be drawn twice. The later text replaces the earlier one in
                        // the map just as it does in the session.
                        texts[index] = Words(random);
                        session.edit(index, texts[index]);
                    }
                }
                session.save();
                const std::string saved = ReadBytes(files.translation);
                // If nothing was edited, Updated joins the old lines and breaks again, so the save
                // must leave the same bytes.
                EXPECT_EQ(saved, reference::Updated(referenceOriginal, before, entries, texts));

                // What a fresh reading of the saved file gives. The session has not read the file
                // again, so its own entries must have followed the save.
                const std::vector<reference::Entry> after = reference::Align(
                    referenceOriginal, reference::Read("translation.msg", saved, translationPage));
                ASSERT_EQ(session.size(), after.size());
                for (std::size_t i = 0; i < after.size(); ++i) {
                    SCOPED_TRACE("entry " + std::to_string(i));
                    const EntryView entry = session.entry(i);
                    EXPECT_EQ(entry.key(), after[i].key);
                    EXPECT_EQ(entry.translation(), after[i].translation);
                    EXPECT_EQ(entry.saved(), after[i].translation);
                    EXPECT_EQ(entry.state(), after[i].state);
                    EXPECT_EQ(entry.raw(), after[i].raw);
                    EXPECT_EQ(entry.translationLine(), after[i].translationLine);
                    EXPECT_EQ(entry.findings().size(), after[i].findings.size());
                    // The reason names a line number too, so it goes stale if the session's lines
                    // do not move with the save.
                    EXPECT_EQ(entry.locked(), after[i].locked);
                }
                EXPECT_FALSE(session.modified());

                // A second save goes on from the lines the first one kept: the file on disk is the
                // version it wrote, and the new edits land where a fresh read would put them.
                const reference::File saved1 = reference::Read("translation.msg", saved, translationPage);
                // Holds the second round of edits alone; those of the first are part of saved1
                // already. A session that wrote its earlier new lines once more would differ from
                // the reference here.
                std::map<std::size_t, std::string> more;
                for (int edit = 0; edit < 3 && session.size() > 0; ++edit) {
                    const std::size_t index = random() % session.size();
                    if (!session.entry(index).locked()) {
                        more[index] = Words(random);
                        session.edit(index, more[index]);
                    }
                }
                session.save();
                EXPECT_EQ(ReadBytes(files.translation),
                          reference::Updated(referenceOriginal, saved1, after, more));
            }
        }
    }
}

}  // namespace
}  // namespace lexmeld
