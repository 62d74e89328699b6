/*
 * Checks the bytes written for a translation, both when an existing file is updated and when a new
 * one is made from the original. Pair puts the input files into a temporary folder, reads and
 * aligns them, and turns texts given by key into edits by entry index. The writer then sends its
 * output to a sink in memory. Updates are compared with literal expected texts, while new files
 * are compared with what PoToMessages produces from the same original and texts.
 */
#include "translate/TranslationWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/OutputSink.h"
#include "exchange/PoFile.h"
#include "exchange/PoToMessages.h"
#include "tests/translate/TranslateSamples.h"
#include "translate/Alignment.h"

namespace lexmeld {
namespace {

using lexmeld::testing::InPage;
using lexmeld::testing::TempDir;
using lexmeld::testing::WriteBytes;

/// A sink that keeps what is written.
class StringSink : public OutputSink {
public:
    void write(std::string_view piece) override { bytes.append(piece); }
    // Only bytes passed to write are collected, so a copy straight from a file would leave the
    // result incomplete. It fails the test instead of going unnoticed.
    void copyFrom(FileReader& /*input*/) override { ADD_FAILURE() << "copyFrom"; }
    void commit() override {}

    std::string bytes;
};

/// The files of a pair, read and aligned, with new texts for some keys.
struct Pair {
    // Members are destroyed in reverse order, so the folder outlives the pair that was read from
    // its files.
    TempDir folder;
    AlignedPair pair;
    EditedTexts edited;

    // The two pages are separate because a new translation may be written in another page than its
    // original. Without translation bytes no file is created, and the pair is aligned with a
    // missing translation.
    Pair(const std::string& originalBytes, const std::optional<std::string>& translationBytes,
         CodePage codePage, const std::map<std::string, std::string>& texts, CodePage originalPage) {
        WriteBytes(folder / "original.msg", originalBytes);
        MessageFile original = MessageFile::read(folder / "original.msg", originalPage);
        MessageFile translation;
        if (translationBytes) {
            WriteBytes(folder / "translation.msg", *translationBytes);
            translation = MessageFile::read(folder / "translation.msg", codePage);
        } else {
            translation = MessageFile::missing(folder / "translation.msg", codePage);
        }
        pair = AlignedPair(std::move(original), std::move(translation));
        for (std::size_t i = 0; i < pair.size(); ++i) {
            // A key in texts that the pair does not have is passed over without a failure. An
            // empty text is still entered as an edit, which the case of a key left untranslated
            // depends on.
            if (const auto found = texts.find(pair.key(i)); found != texts.end()) {
                edited[static_cast<std::uint32_t>(i)] = found->second;
            }
        }
    }

    std::string updated(CodePage codePage) {
        EntryEncoder encoder(codePage, false);
        StringSink sink;
        const WrittenTranslation written = UpdatedTranslation(pair, edited, encoder, sink);
        // The lines the save keeps are the bytes it wrote: the new table, or the old lines with the
        // edited ones replaced where no line was added.
        std::string lines;
        const FileLines& old = pair.translation().lines();
        const std::size_t count = written.lines ? written.lines->count() : old.count();
        for (std::size_t i = 0; i < count; ++i) {
            LineRef line = written.lines ? written.lines->ref(i) : old.ref(i);
            // The index of a replaced line refers to whichever table is in use, the new one or the
            // old, and the replacement is applied before the line joins the comparison.
            for (const auto& [index, replaced] : written.replaced) {
                line = index == i ? replaced : line;
            }
            lines += std::string(line.whole());
        }
        // Any difference means the table handed back no longer describes the file just written,
        // and a later save built on it would start from wrong lines.
        EXPECT_EQ(lines, sink.bytes);
        return sink.bytes;
    }
};

struct InsertCase {
    const char* name;
    std::string translation;
    std::map<std::string, std::string> texts;
    std::string expected;
};

// Key 2 carries a field and a trail of its own, so an inserted line shows that both are copied
// from the original around the new text.
constexpr std::string_view kOriginal = "{1}{}{One}\r\n{2}{snd}{Two} ;2\r\n{3}{}{Three}\r\n";

// In the second case key 1 is the nearest key before 2 and stands last in the translation, so the
// new line goes to the end although key 3 comes earlier. In the case without a final break, a CR
// LF is put after key 1 to separate the lines, and the new last line goes without one.
const InsertCase kInsertCases[] = {
    {"after the line of the key before it, with the original's field and trail",
     "{1}{}{Eins}\r\n{3}{}{Drei}\r\n",
     {{"2", "Zwei"}},
     "{1}{}{Eins}\r\n{2}{snd}{Zwei} ;2\r\n{3}{}{Drei}\r\n"},
    {"after the key before it even where the translation has it last",
     "{3}{}{Drei}\r\n{1}{}{Eins}\r\n",
     {{"2", "Zwei"}},
     "{3}{}{Drei}\r\n{1}{}{Eins}\r\n{2}{snd}{Zwei} ;2\r\n"},
    {"several keys after the same line, in the original's order",
     "{1}{}{Eins}\r\n# tail\r\n",
     {{"3", "Drei"}, {"2", "Zwei"}},
     "{1}{}{Eins}\r\n{2}{snd}{Zwei} ;2\r\n{3}{}{Drei}\r\n# tail\r\n"},
    {"before the first message line when no key before it is translated",
     "# header\r\n\r\n{3}{}{Drei}\r\n",
     {{"1", "Eins"}},
     "# header\r\n\r\n{1}{}{Eins}\r\n{3}{}{Drei}\r\n"},
    {"at the end of a translation without message lines",
     "# only a comment\r\n",
     {{"1", "Eins"}},
     "# only a comment\r\n{1}{}{Eins}\r\n"},
    {"into an empty translation", "", {{"1", "Eins"}}, "{1}{}{Eins}\r\n"},
    {"with the translation's lone LF",
     "{1}{}{Eins}\n{3}{}{Drei}\n",
     {{"2", "Zwei"}},
     "{1}{}{Eins}\n{2}{snd}{Zwei} ;2\n{3}{}{Drei}\n"},
    {"after a last line without a break, which the file still lacks at its end",
     "{1}{}{Eins}",
     {{"2", "Zwei"}},
     "{1}{}{Eins}\r\n{2}{snd}{Zwei} ;2"},
    {"no line for a key left untranslated", "{1}{}{Eins}\r\n", {{"2", ""}}, "{1}{}{Eins}\r\n"},
    {"after the lines that continue the line of the key before it, which stay its own",
     "{1}{}{Eins}\r\n und weiter\r\n{3}{}{Drei}\r\n",
     {{"2", "Zwei"}},
     "{1}{}{Eins}\r\n und weiter\r\n{2}{snd}{Zwei} ;2\r\n{3}{}{Drei}\r\n"},
};

TEST(TranslationWriterTest, AKeyTranslatedForTheFirstTimeGetsALineAfterTheNearestKeyBeforeIt) {
    for (const InsertCase& c : kInsertCases) {
        SCOPED_TRACE(c.name);
        Pair pair(std::string(kOriginal), c.translation, CodePage::Win1251, c.texts, CodePage::Win1251);
        EXPECT_EQ(pair.updated(CodePage::Win1251), c.expected);
    }
}

// Every kind of line a translator's file holds: comments, an empty line, a line without a key, a
// line of another shape, a key used twice, CR LF and lone LF, and no break at the end.
constexpr std::string_view kOriginalText =
    "# Сообщения смотрителя маяка\r\n"
    "{100}{}{Добрый вечер, путник.}\r\n"
    "{101}{}{Маяк закрыт на ночь.}\r\n"
    "{102}{}{Возвращайся утром.}\r\n"
    "{103}{a}{b}{c}\r\n";
// Key 101 stands twice and key 102 comes after 103, so neither position nor a first match is
// enough to find the line an edit belongs to.
constexpr std::string_view kTranslationText =
    "# Съобщенията на пазача на фара\r\n"
    "\r\n"
    "{100}{}{Добър вечер, пътнико.} ;стар ред\n"
    "ред без ключ\r\n"
    "{101}{}{Фарът е затворен.}\r\n"
    "{101}{}{Фарът е затворен за нощта.} ;край\r\n"
    "#коментар\n"
    "{103}{a}{б}{в}\r\n"
    "{102}{}{Върни се сутринта.}";

TEST(TranslationWriterTest, OnlyTheEditedTextsChangeByteForByteInEveryCodePage) {
    const std::map<std::string, std::string> edits = {{"101", "Фарът е затворен до сутринта."},
                                                      {"103", "{a}{Б}{В}"}};
    std::string expected(kTranslationText);
    // The text to replace must be present in the sample. If find returned npos, replace would
    // throw std::out_of_range and the test would fail.
    const auto replace = [&expected](std::string_view from, std::string_view to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    // The words "за нощта" pick out the second line of key 101. The edit is expected there, while
    // the first line with the same key stays as it is.
    replace("{101}{}{Фарът е затворен за нощта.}", "{101}{}{Фарът е затворен до сутринта.}");
    replace("{103}{a}{б}{в}", "{103}{a}{Б}{В}");
    for (const CodePage codePage : {CodePage::Dos866, CodePage::Win1251, CodePage::Koi8R}) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        // Makes sure the sample fits the page before it is used, since a character lost in
        // encoding would make the comparison below meaningless.
        ASSERT_TRUE(EncodeUtf8(codePage, kTranslationText).unencodable.empty());
        Pair pair(InPage(kOriginalText, codePage), InPage(kTranslationText, codePage), codePage, edits,
                  codePage);
        EXPECT_EQ(pair.updated(codePage), InPage(expected, codePage));
    }
}

TEST(TranslationWriterTest, ANewTranslationIsWhatPo2msgWritesFromTheOriginal) {
    // The original holds key 2 twice, a lone LF, a line without a key, an empty line and a last
    // line without a break, so both writers have to treat each of these alike.
    const std::string original = InPage(
        "# Сообщения\r\n"
        "{1}{}{Раз}\r\n"
        "{2}{snd}{Два} ;хвост\n"
        "строка без ключа\r\n"
        "{3}{}{Три}\r\n"
        "{2}{snd}{Два снова}\r\n"
        "\r\n"
        "{4}{a}{b}{c}\r\n"
        "{5}{}{Пять}",
        CodePage::Dos866);
    // Keys 3 and 5 get no text, which is what makes the two ways of handling untranslated lines
    // give different files.
    const std::map<std::string, std::string> texts = {{"1", "Един"}, {"2", "Две отново"}, {"4", "{a}{Б}{В}"}};
    PoDocument po;
    po.header = {{"Language", "bg"}};
    for (const auto& [key, text] : texts) {
        PoEntry entry;
        // The context carries the message key, which ties the entry to its line. The msgid of a
        // plain key is not its original text here, and key 1 is still expected to come through
        // with its translation.
        entry.context = key;
        entry.msgid = key == "4" ? "{a}{b}{c}" : "original of " + key;
        entry.msgstr = text;
        po.entries.push_back(entry);
    }
    const std::string poBytes = WritePo(po);
    for (const UntranslatedLines untranslated : {UntranslatedLines::Original, UntranslatedLines::Skip}) {
        SCOPED_TRACE(untranslated == UntranslatedLines::Original ? "original" : "skip");
        PoToMessagesOptions options;
        options.templateCodePage = CodePage::Dos866;
        options.outputCodePage = CodePage::Win1251;
        options.skipUntranslated = untranslated == UntranslatedLines::Skip;
        const MessagesFromPo expected = PoToMessages({original, "original.msg"}, {poBytes, "t.po"}, options);

        Pair pair(original, std::nullopt, CodePage::Win1251, texts, CodePage::Dos866);
        EntryEncoder encoder(CodePage::Win1251, false);
        // Guards against both writers agreeing on a file without the translations. Equal bytes
        // alone would not show that the texts were used.
        EXPECT_NE(expected.bytes.find(InPage("{1}{}{Един}\r\n", CodePage::Win1251)), std::string::npos);
        StringSink sink;
        NewTranslation(pair.pair, pair.edited, untranslated, encoder, sink);
        EXPECT_EQ(sink.bytes, expected.bytes);
    }
}

}  // namespace
}  // namespace lexmeld
