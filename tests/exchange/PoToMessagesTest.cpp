#include "exchange/PoToMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "messages/MessageKey.h"
#include "messages/MessageLine.h"
#include "tests/exchange/EnglishNotes.h"
#include "tests/exchange/ExchangeSamples.h"

namespace lexmeld {
namespace {

using testing::CrLfLines;
using testing::ErrorOf;
using testing::InCodePage;
using testing::kOriginal;
using testing::kTranslation;
using testing::MakeMessages;
using testing::MakePo;
using testing::PoText;

/// The line that counts for each key of a message file.
std::map<std::string, std::string> LinesByKey(std::string_view bytes) {
    std::map<std::string, std::string> lines;
    for (const std::string& line : CrLfLines(bytes)) {
        if (IsKeyedLine(line)) {
            // A later line with the same key overwrites the earlier one, which matches the
            // converter's rule that the last counts. Comments, blank lines and other unkeyed lines
            // are left out.
            lines[ExtractKey(line)] = line;
        }
    }
    return lines;
}

TEST(PoToMessagesTest, RoundTripGivesBackTheTranslationsLinesInEveryCodePage) {
    // A Cyrillic comment makes ORIGINAL's own lines change bytes when the code pages differ.
    const std::string original = "# Перевод: смотритель маяка\r\n" + std::string(kOriginal);
    for (const CodePage originalPage : kCodePages) {
        for (const CodePage translationPage : kCodePages) {
            SCOPED_TRACE(std::string(CanonicalName(originalPage)) + " to " +
                         std::string(CanonicalName(translationPage)));
            const std::string a = InCodePage(originalPage, original);
            const std::string b = InCodePage(translationPage, kTranslation);
            MessagesToPoOptions toPo;
            toPo.templateCodePage = originalPage;
            toPo.translationCodePage = translationPage;
            PoToMessagesOptions back;
            // Only ORIGINAL's code page is given for the way back. The output page must come from
            // what MakePo recorded in the PO header, or the bytes would not match the
            // translation's.
            back.templateCodePage = originalPage;

            const ExchangeOutput output = MakeMessages(a, MakePo(a, b, toPo).bytes, back);

            const std::map<std::string, std::string> translated = LinesByKey(b);
            const std::map<std::string, std::string> written = LinesByKey(output.bytes);
            // The loop runs over ORIGINAL's keys, so a key found only in the translation is not
            // expected in the output. A key missing from the output makes at() throw.
            for (const auto& [key, line] : LinesByKey(a)) {
                SCOPED_TRACE(key);
                const auto found = translated.find(key);
                // A translated key must give back the translation's line byte for byte. A key
                // without one keeps ORIGINAL's line, carried through UTF-8 into the translation's
                // page, since the output may not mix two encodings.
                EXPECT_EQ(written.at(key),
                          found != translated.end()
                              ? found->second
                              : EncodeUtf8(translationPage, DecodeToUtf8(originalPage, line)).bytes);
            }
            const std::vector<std::string> lines = CrLfLines(output.bytes);
            // Equal counts show that unkeyed lines were neither dropped nor added. The check stops
            // the test before the fixed indexes below are used.
            ASSERT_EQ(lines.size(), CrLfLines(a).size());
            EXPECT_EQ(lines[0], InCodePage(translationPage, "# Перевод: смотритель маяка"));
            // Index 15 includes the comment put in front above, so this is index 14 of kOriginal.
            // It has to move with any line added before it there.
            EXPECT_EQ(lines[15], "an unkeyed line");
            EXPECT_EQ(output.bytes.substr(output.bytes.size() - 2), "\r\n");
        }
    }
}

const std::string kOriginalLines =
    "# Greeting\r\n{1}{}{One}\r\n{2}{snd.wav}{Two}  \r\n{3}{}{Three}\r\n"
    "{4}{}{Four}\r\n\r\n{4}{}{Four again}\r\n";

// One entry for each state: "1" is translated, "2" is translated but fuzzy, "3" has an empty
// msgstr, and "4" carries the msgid of the later of its two lines.
const std::string kEntries =
    "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n\n"
    "#, fuzzy\nmsgctxt \"2\"\nmsgid \"Two\"\nmsgstr \"Два\"\n\n"
    "msgctxt \"3\"\nmsgid \"Three\"\nmsgstr \"\"\n\n"
    "msgctxt \"4\"\nmsgid \"Four again\"\nmsgstr \"Четыре\"\n";

// One choice of options with the full output it must give. `expected` is encoded to Windows-1251
// before the comparison, so differences show up in bytes.
struct ChoiceCase {
    const char* name;
    bool useFuzzy;
    bool skip;
    const char* expected;      ///< UTF-8
    const char* untranslated;  ///< the keys without a usable translation, "(fuzzy)" after one that has it
};

// Joins the keys in the order given, so that order is checked too: a fuzzy "2" and a plain "3"
// become "2 (fuzzy), 3".
std::string Listed(const std::vector<UntranslatedKey>& keys) {
    std::string list;
    for (const UntranslatedKey& key : keys) {
        list += (list.empty() ? "" : ", ") + key.key + (key.fuzzy ? " (fuzzy)" : "");
    }
    return list;
}

TEST(PoToMessagesTest, FuzzyAndUntranslatedKeysKeepOriginalLinesUnlessLeftOut) {
    // By default a fuzzy text is not written, so line "2" keeps "Two". The first line of key "4"
    // keeps "Four" because only the last one takes the translation. With skipping, the lines of
    // "2" and "3" go, and so does that first line of "4", while the comment and the blank line
    // stay.
    const ChoiceCase cases[] = {
        {"defaults", false, false,
         "# Greeting\r\n{1}{}{Один}\r\n{2}{snd.wav}{Two}  "
         "\r\n{3}{}{Three}\r\n{4}{}{Four}\r\n\r\n{4}{}{Четыре}\r\n",
         "2 (fuzzy), 3"},
        {"fuzzy used", true, false,
         "# Greeting\r\n{1}{}{Один}\r\n{2}{snd.wav}{Два}  "
         "\r\n{3}{}{Three}\r\n{4}{}{Four}\r\n\r\n{4}{}{Четыре}\r\n",
         "3"},
        {"untranslated skipped", false, true, "# Greeting\r\n{1}{}{Один}\r\n\r\n{4}{}{Четыре}\r\n",
         "2 (fuzzy), 3"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PoToMessagesOptions options;
        options.useFuzzy = c.useFuzzy;
        options.skipUntranslated = c.skip;
        const MessagesFromPo output = MakeMessages(kOriginalLines, PoText(kEntries, "win1251"), options);
        EXPECT_EQ(output.bytes, InCodePage(CodePage::Win1251, c.expected));
        EXPECT_EQ(output.codePage, CodePage::Win1251);
        // Distinct keys are counted, not lines: five keyed lines give 4. The number stays the same
        // when skipping leaves some of them out.
        EXPECT_EQ(output.keys, 4u);
        EXPECT_EQ(Listed(output.untranslated), c.untranslated);
        EXPECT_EQ(testing::EnglishNotes(output.notes),
                  std::vector<std::string>{"en.msg: key \"4\" is used on lines 5 and 7; the last counts"});
    }
}

TEST(PoToMessagesTest, RawEntryReplacesEverythingAfterTheKey) {
    const std::string original = "{1}{}{Press {Enter}}\r\n{2}{en.wav}{Two}\r\n{3}{}{Three}\r\n";
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"{}{Press {Enter}}\"\nmsgstr \"{}{Нажмите {Enter}}\"\n\n"
        "msgctxt \"2\"\nmsgid \"{en.wav}{Two}\"\nmsgstr \"{ru.wav}{Два} \"\n\n"
        // Made from an older ORIGINAL: the msgid tells nothing, the line's shape decides.
        "msgctxt \"3\"\nmsgid \"{}{Old three}\"\nmsgstr \"Три\"\n",
        "koi8r");

    EXPECT_EQ(MakeMessages(original, po).bytes,
              InCodePage(CodePage::Koi8R, "{1}{}{Нажмите {Enter}}\r\n{2}{ru.wav}{Два} \r\n{3}{}{Три}\r\n"));
}

TEST(PoToMessagesTest, CharactersTheCodePageLacksFailNamingEachWithLineAndKey) {
    const std::string original = "# Dashes\r\n{1}{}{One}\r\n{2}{}{Two}\r\n{3}{}{Three}\r\n";
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один — первый…\"\n\n"
        "msgctxt \"2\"\nmsgid \"Two\"\nmsgstr \"Два\"\n\n"
        "msgctxt \"3\"\nmsgid \"Three\"\nmsgstr \"«Три» ☺\"\n",
        "koi8r");

    EXPECT_EQ(
        ErrorOf([&] { MakeMessages(original, po); }),
        "ru.po:8: key \"1\": — U+2014, … U+2026 not in koi8r; ru.po:16: key \"3\": « U+00AB, » U+00BB, ☺ "
        "U+263A "
        "not in koi8r; --substitute replaces typographic characters (dashes, quotes, ellipsis, spaces)");

    // With substitution on, the dash, the ellipsis and the guillemets no longer count as missing.
    // Only ☺ has no replacement, and it still fails the whole conversion.
    PoToMessagesOptions substitute;
    substitute.substitute = true;
    EXPECT_EQ(
        ErrorOf([&] { MakeMessages(original, po, substitute); }),
        "ru.po:16: key \"3\": ☺ U+263A not in koi8r; --substitute replaces typographic characters (dashes, "
        "quotes, ellipsis, spaces)");

    // Key "2" has no entry here and keeps "Two". One character may turn into several, as … becomes
    // "...".
    const std::string fixed = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один — первый…\"\n\n"
        "msgctxt \"3\"\nmsgid \"Three\"\nmsgstr \"«Три»\"\n",
        "koi8r");
    const ExchangeOutput output = MakeMessages(original, fixed, substitute);
    EXPECT_EQ(output.bytes,
              InCodePage(CodePage::Koi8R,
                         "# Dashes\r\n{1}{}{Один - первый...}\r\n{2}{}{Two}\r\n{3}{}{\"Три\"}\r\n"));
    // The note lists characters by code point, not by where they occur: « U+00AB comes first
    // although the dash of key "1" is met earlier.
    EXPECT_EQ(
        testing::EnglishNotes(output.notes),
        std::vector<std::string>{"ru.po: --substitute replaced « U+00AB by '\"' (once), » U+00BB by '\"' "
                                 "(once), — U+2014 by \"-\" (once), … U+2026 by \"...\" (once)"});
}

TEST(PoToMessagesTest, OriginalLinesTheOutputCodePageLacksFailToo) {
    // CP866 has box-drawing characters and Windows-1251 has not. With no entries in the PO file,
    // the failure can only come from ORIGINAL's own comment, so it names en.msg and a line but no
    // key. ═ occurs twice and is listed twice.
    const std::string original = InCodePage(CodePage::Dos866, "# ╔═ Меню ═╗\r\n{1}{}{Один}\r\n");
    PoToMessagesOptions options;
    options.templateCodePage = CodePage::Dos866;
    options.outputCodePage = CodePage::Win1251;
    EXPECT_EQ(
        ErrorOf([&] { MakeMessages(original, PoText(""), options); }),
        "en.msg:1: ╔ U+2554, ═ U+2550, ═ U+2550, ╗ U+2557 not in win1251; --substitute replaces typographic "
        "characters "
        "(dashes, quotes, ellipsis, spaces)");
}

TEST(PoToMessagesTest, TranslationThatWouldBreakTheLineFails) {
    const std::string original = "{1}{}{One}\r\n{2}{}{Two}\r\n{3}{}{Three}\r\n{4}{}{Four}\r\n";
    // The doubled backslashes leave PO escapes in the text, which the reader turns into a real LF
    // or CR. Either of them would split the line, and either brace would change where its fields
    // end. Every bad entry is told, each with its own reason.
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\\nдва\"\n\n"
        "msgctxt \"2\"\nmsgid \"Two\"\nmsgstr \"Два}\"\n\n"
        "msgctxt \"3\"\nmsgid \"Three\"\nmsgstr \"{Три\"\n\n"
        "msgctxt \"4\"\nmsgid \"Four\"\nmsgstr \"Четыре\\rпять\"\n",
        "win1251");
    EXPECT_EQ(ErrorOf([&] { MakeMessages(original, po); }),
              "ru.po:8: key \"1\": the translation holds a line break; ru.po:12: key \"2\": the translation "
              "holds a "
              "brace; ru.po:16: key \"3\": the translation holds a brace; ru.po:20: key \"4\": the "
              "translation holds a line break");
}

// `option` and `recorded` compete with `original`, which is both the page ORIGINAL is written in
// and the last resort for the output.
struct CodePageCase {
    const char* name;
    std::optional<CodePage> option;
    const char* recorded;
    CodePage original;
    CodePage expected;
};

TEST(PoToMessagesTest, OutputCodePageIsTheOptionsElseTheRecordedElseOriginals) {
    // The sources in a row disagree, so the result shows which one won: with koi8r as the option,
    // win1251 recorded and a CP866 original, the output is koi8r. The second row records "cp1251",
    // another name for Windows-1251 that must be understood. The Cyrillic comment in ORIGINAL
    // shows that untranslated lines change page too.
    const CodePageCase cases[] = {
        {"option", CodePage::Koi8R, "win1251", CodePage::Dos866, CodePage::Koi8R},
        {"recorded", std::nullopt, "cp1251", CodePage::Dos866, CodePage::Win1251},
        {"original's", std::nullopt, "", CodePage::Dos866, CodePage::Dos866},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        PoToMessagesOptions options;
        options.outputCodePage = c.option;
        options.templateCodePage = c.original;
        const std::string original = InCodePage(c.original, "# Комментарий\r\n{1}{}{One}\r\n");
        const std::string po = PoText("msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n", c.recorded);
        EXPECT_EQ(MakeMessages(original, po, options).bytes,
                  InCodePage(c.expected, "# Комментарий\r\n{1}{}{Один}\r\n"));
    }

    // A recorded name that is not known fails. It does not fall back to ORIGINAL's page, which
    // would hide that the PO file asked for something else.
    EXPECT_EQ(ErrorOf([] { MakeMessages("{1}{}{One}\r\n", PoText("", "cp437")); }),
              "ru.po: the header's X-Lexmeld-Code-Page names no code page known here (\"cp437\"); name the "
              "output's "
              "with --encoding");
    // ASCII bytes read the same in each of these code pages, so ORIGINAL gives no hint, while the
    // Cyrillic translation needs a definite one. Guessing could write unreadable text, so the user
    // is asked.
    EXPECT_EQ(
        ErrorOf([] {
            MakeMessages("{1}{}{One}\r\n", PoText("msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n"));
        }),
        "cannot tell the output's code page: ru.po does not record one and en.msg is ASCII; name it with "
        "--encoding");
}

TEST(PoToMessagesTest, EntriesOriginalNoLongerHasAreNotedAsObsolete) {
    // Key "7" is not in ORIGINAL, and the entry without a context can match no key at all; both
    // are noted with the line of their msgstr. The entry already marked "#~" is not counted, which
    // is why the note says 2 and not 3.
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n\n"
        "msgctxt \"7\"\nmsgid \"Seven\"\nmsgstr \"Семь\"\n\n"
        "msgid \"No key\"\nmsgstr \"Без ключа\"\n\n"
        "#~ msgctxt \"9\"\n#~ msgid \"Nine\"\n#~ msgstr \"Девять\"\n",
        "win1251");
    const ExchangeOutput output = MakeMessages("{1}{}{One}\r\n", po);
    EXPECT_EQ(output.bytes, InCodePage(CodePage::Win1251, "{1}{}{Один}\r\n"));
    EXPECT_EQ(testing::EnglishNotes(output.notes),
              std::vector<std::string>{"ru.po: 2 entries are obsolete (en.msg has no such key) and not "
                                       "written: \"7\" (line 12), an entry without a key (line 15)"});
}

TEST(PoToMessagesTest, AnObsoleteEntryTranslatesNoKeyEvenOneTheOriginalHas) {
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n\n"
        "#~ msgctxt \"2\"\n#~ msgid \"Two\"\n#~ msgstr \"Два\"\n",
        "win1251");
    const ExchangeOutput output = MakeMessages("{1}{}{One}\r\n{2}{}{Two}\r\n", po);
    EXPECT_EQ(output.bytes, InCodePage(CodePage::Win1251, "{1}{}{Один}\r\n{2}{}{Two}\r\n"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(output.notes.empty()) << testing::EnglishNotes(output.notes).front();
}

TEST(PoToMessagesTest, ObsoleteNoteNamesTenEntriesAndCountsTheRest) {
    // The two counts sit on either side of the limit: 10 entries are all named, and 11 give ten
    // names and "1 more".
    for (const std::size_t count : {std::size_t{10}, std::size_t{11}}) {
        SCOPED_TRACE(count);
        std::string entries;
        for (std::size_t i = 0; i < count; ++i) {
            entries += "msgctxt \"" + std::to_string(100 + i) + "\"\nmsgid \"Old\"\nmsgstr \"Старое\"\n\n";
        }
        const ExchangeOutput output = MakeMessages("{1}{}{One}\r\n", PoText(entries, "win1251"));
        ASSERT_EQ(output.notes.size(), 1u);
        const std::string note = output.notes.front().english();
        EXPECT_EQ(note.rfind("ru.po: " + std::to_string(count) + " entries are obsolete", 0), 0u) << note;
        // The tenth entry, on line 44, is the last named.
        EXPECT_TRUE(note.ends_with(count == 10 ? "\"109\" (line 44)" : "\"109\" (line 44) and 1 more"))
            << note;
    }
}

// Entries with the same context and different msgids, as a PO file merged by hand from two versions has.
TEST(PoToMessagesTest, OfEntriesWithTheSameContextTheLastCountsAndTheEarlierAreOverriddenNotObsolete) {
    // The msgstr lines are 8, 16 and 28 for key "1", 12 for key "2", and 20 and 24 for key "7".
    const std::string po = PoText(
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n\n"
        "msgctxt \"2\"\nmsgid \"Two\"\nmsgstr \"Два\"\n\n"
        "msgctxt \"1\"\nmsgid \"One.\"\nmsgstr \"Раз\"\n\n"
        "msgctxt \"7\"\nmsgid \"Seven\"\nmsgstr \"Семь\"\n\n"
        "msgctxt \"7\"\nmsgid \"Seven.\"\nmsgstr \"Семёрка\"\n\n"
        "msgctxt \"1\"\nmsgid \"One!\"\nmsgstr \"Единица\"\n",
        "win1251");
    const ExchangeOutput output = MakeMessages("{1}{}{One}\r\n{2}{}{Two}\r\n", po);
    EXPECT_EQ(output.bytes, InCodePage(CodePage::Win1251, "{1}{}{Единица}\r\n{2}{}{Два}\r\n"));
    // The key ORIGINAL lacks is obsolete once, by the entry that counts for it.
    EXPECT_EQ(testing::EnglishNotes(output.notes),
              std::vector<std::string>{"ru.po: 1 entry is obsolete (en.msg has no such key) and "
                                       "not written: \"7\" (line 24)"});
    ASSERT_EQ(output.overridden.size(), 3u);
    // Pairs of the overridden line and the line that counts. Both earlier entries of key "1" point
    // to 28, the final one, and not each to the next. The list follows the order of the file, so
    // key "7" comes last.
    const std::size_t expected[][2] = {{8, 28}, {16, 28}, {20, 24}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(output.overridden[i].key, i == 2 ? "7" : "1");
        EXPECT_EQ(output.overridden[i].line, expected[i][0]);
        EXPECT_EQ(output.overridden[i].laterLine, expected[i][1]);
    }
}

TEST(PoToMessagesTest, TemplatePreprocessingWouldChangeIsRefused) {
    const std::string po = PoText("msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n", "win1251");
    // The message spans two physical lines. Converting it as it stands would treat them as
    // separate lines, so the file is refused with the command that joins them first.
    EXPECT_EQ(ErrorOf([&] { MakeMessages("{1}{}{One,\r\n two}\r\n", po); }),
              "en.msg:2: the line starts with a blank after CR LF, so preprocessing joins it to line 1; "
              "preprocess the file first: lexmeld-cli preprocess en.msg");
}

TEST(PoToMessagesTest, PoFileInAnotherCharsetIsRefused) {
    for (const std::string charset : {"CP1251", "KOI8-R", "ISO-8859-5", "UTF-16"}) {
        SCOPED_TRACE(charset);
        // The file holds only ASCII bytes, so nothing but the charset named in the header can
        // cause the refusal.
        const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + charset + "\\n\"\n";
        std::string lower = charset;
        // The failure text gives the charset in lower case. The lambda takes unsigned char because
        // std::tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(ErrorOf([&] { MakeMessages("{1}{}{One}\r\n", po); }),
                  "ru.po is written in " + lower + ", not UTF-8; convert it first with: msgconv --to-code=UTF-8");
    }
}

}  // namespace
}  // namespace lexmeld
