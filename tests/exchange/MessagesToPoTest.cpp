/*
 * Checks the PO catalogue that MessagesToPo builds from an original message file and its optional
 * translation. Lines are paired by key, and each file is decoded from its own code page, which is
 * either named in the options or detected from the bytes. Results are compared as bytes or read
 * back with ReadPo, and notes are compared in English. Tests of errors call MessagesToPo itself
 * inside ErrorOf, because MakePo would turn the exception into a test failure.
 */
#include "exchange/MessagesToPo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/PoFile.h"
#include "tests/exchange/EnglishNotes.h"
#include "tests/exchange/ExchangeSamples.h"

namespace lexmeld {
namespace {

using testing::ErrorOf;
using testing::InCodePage;
using testing::kOriginal;
using testing::kTranslation;
using testing::MakePo;

TEST(MessagesToPoTest, EntriesCarryKeyTextCommentsFieldAndReference) {
    MessagesToPoOptions options;
    options.language = "ru";
    options.generator = "lexmeld-cli 9.9";
    options.referenceName = "game/en.msg";
    const std::string original =
        "# Intro\r\n"
        "\r\n"
        "# The keeper greets the player.\r\n"
        "#Second line\r\n"
        "{100}{}{Welcome, %s!}\r\n"
        "{101}{snd_door.wav}{The door is locked.}\r\n"
        "not a message line\r\n"
        "{102}{}{Left over}\r\n";
    // The translation has its keys in the opposite order, and the entries below still come in the
    // order of the original.
    const std::string translation = InCodePage(CodePage::Win1251,
                                               "{101}{snd_door.wav}{Дверь заперта.}\r\n"
                                               "{100}{}{Привет, %s!}\r\n");

    const ExchangeOutput po = MakePo(original, translation, options);

    EXPECT_EQ(po.bytes,
              "msgid \"\"\n"
              "msgstr \"\"\n"
              "\"Project-Id-Version: game/en.msg\\n\"\n"
              "\"Language: ru\\n\"\n"
              "\"MIME-Version: 1.0\\n\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\"Content-Transfer-Encoding: 8bit\\n\"\n"
              "\"X-Generator: lexmeld-cli 9.9\\n\"\n"
              "\"X-Lexmeld-Code-Page: win1251\\n\"\n"
              "\n"
              "#. The keeper greets the player.\n"
              "#. Second line\n"
              "#: game/en.msg:5\n"
              "#, c-format\n"
              "msgctxt \"100\"\n"
              "msgid \"Welcome, %s!\"\n"
              "msgstr \"Привет, %s!\"\n"
              "\n"
              "#. field: snd_door.wav\n"
              "#: game/en.msg:6\n"
              "msgctxt \"101\"\n"
              "msgid \"The door is locked.\"\n"
              "msgstr \"Дверь заперта.\"\n"
              "\n"
              "#: game/en.msg:8\n"
              "msgctxt \"102\"\n"
              "msgid \"Left over\"\n"
              "msgstr \"\"\n");
    // Neither the unkeyed line nor key 102, which the translation lacks, is worth a note.
    EXPECT_TRUE(po.notes.empty());
}

TEST(MessagesToPoTest, TemplateRecordsOnlyANamedCodePage) {
    // With no translation and no code page named there is nothing to record, so the header field
    // must be absent rather than empty.
    const ExchangeOutput plain = MakePo("{1}{}{One}\r\n", std::nullopt);
    const PoCatalog read = ReadPo(plain.bytes, "en.pot");
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].msgstr, "");
    EXPECT_EQ(PoHeaderField(read.header, kCodePageField), std::nullopt);

    MessagesToPoOptions options;
    options.translationCodePage = CodePage::Dos866;
    EXPECT_EQ(PoHeaderField(ReadPo(MakePo("{1}{}{One}\r\n", std::nullopt, options).bytes, "en.pot").header,
                            kCodePageField),
              "dos866");
}

// When raw is set, msgid and msgstr carry everything after the key instead of the text alone. A
// translation of nullopt means that the translated file lacks the key.
struct PairCase {
    const char* name;
    const char* original;
    std::optional<const char*> translation;
    bool raw;
    const char* msgid;
    const char* msgstr;
};

TEST(MessagesToPoTest, LinesThatDoNotShareTheUsualFrameCarryTheirWholeRest) {
    // A pair is raw once field, trail or shape differ, since the text alone could not rebuild the
    // translated line. An empty translation of a text that is not empty is raw too: an empty
    // msgstr would read as untranslated, while "{}{}" keeps the two apart.
    const PairCase cases[] = {
        {"usual pair", "{1}{f}{One}  ", "{1}{f}{Один}  ", false, "One", "Один"},
        {"both texts empty", "{1}{}{}", "{1}{}{}", false, "", ""},
        {"original text empty", "{1}{}{}", "{1}{}{Один}", false, "", "Один"},
        {"translation text empty", "{1}{}{One}", "{1}{}{}", true, "{}{One}", "{}{}"},
        {"other field", "{1}{en.wav}{One}", "{1}{ru.wav}{Один}", true, "{en.wav}{One}", "{ru.wav}{Один}"},
        {"other trail", "{1}{}{One}", "{1}{}{Один} ", true, "{}{One}", "{}{Один} "},
        {"brace in the text", "{1}{}{Press {Enter}}", "{1}{}{Нажмите {Enter}}", true, "{}{Press {Enter}}",
         "{}{Нажмите {Enter}}"},
        {"translation of another shape", "{1}{}{One}", "{1}Один", true, "{}{One}", "Один"},
        {"no translation", "{1}{}{One}", std::nullopt, false, "One", ""},
        {"no translation, another shape", "{1} One", std::nullopt, true, " One", ""},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> translation =
            c.translation ? std::optional<std::string>(InCodePage(CodePage::Koi8R, *c.translation))
                          : std::nullopt;
        // Without a translation the file still exists but holds only key 0. The empty msgstr then
        // comes from a missing key, and key 0 must not add an entry of its own.
        const ExchangeOutput po = MakePo(c.original, translation.value_or("{0}{}{x}\r\n"));
        const PoCatalog read = ReadPo(po.bytes, "ru.po");
        ASSERT_EQ(read.messages.size(), 1u);
        EXPECT_EQ(read.messages[0].msgid, c.msgid);
        EXPECT_EQ(read.messages[0].msgstr, c.msgstr);
        // The newline inside the searched text ties the flag to the entry of key 1, so a match
        // elsewhere in the file does not count.
        EXPECT_EQ(po.bytes.find("#, lexmeld-raw-line\nmsgctxt \"1\"") != std::string::npos, c.raw);
        EXPECT_EQ(po.bytes.find("keep its braces") != std::string::npos, c.raw);
    }
}

TEST(MessagesToPoTest, EntriesWhoseOriginalHoldsPlaceholdersAreMarkedCFormat) {
    const std::string original =
        "{1}{}{Welcome, %s!}\r\n"
        "{2}{}{50% off}\r\n"
        "{3}{}{Press {Enter} after %d s}\r\n"
        "{4}{}{Done}\r\n";
    // The flag depends on the original alone: the translation of key 3 has no %d and the entry is
    // marked all the same. Its inner braces also make it raw, so it carries both flags, c-format
    // first.
    const ExchangeOutput po = MakePo(original, "{1}{}{Privet, %s!}\r\n{3}{}{Nazhmite {Enter}}\r\n");
    EXPECT_NE(po.bytes.find("#, c-format\nmsgctxt \"1\"\n"), std::string::npos) << po.bytes;
    EXPECT_NE(po.bytes.find("#, c-format, lexmeld-raw-line\nmsgctxt \"3\"\n"), std::string::npos) << po.bytes;
    EXPECT_EQ(po.bytes.find("c-format\nmsgctxt \"2\""), std::string::npos) << po.bytes;
    EXPECT_EQ(po.bytes.find("c-format\nmsgctxt \"4\""), std::string::npos) << po.bytes;
    EXPECT_EQ(ReadPo(po.bytes, "ru.po").messages.size(), 4u);
}

TEST(MessagesToPoTest, PairsThatCannotComeBackByteForByteAreNoted) {
    // A PO entry has no place for the blank before the first key, so that start is lost on the way
    // back. The second line has nothing after its key, which leaves an empty msgstr, the mark of
    // an untranslated entry.
    const ExchangeOutput po =
        MakePo("{1}{}{One}\r\n{2}{}{Two}\r\n", InCodePage(CodePage::Koi8R, " {1}{}{Один}\r\n{2}\r\n"));
    EXPECT_EQ(testing::EnglishNotes(po.notes),
              (std::vector<std::string>{
                  "ru.msg:1: key \"1\": the line starts otherwise than in en.msg; po2msg writes the start "
                  "of en.msg's line",
                  "ru.msg:2: key \"2\": nothing follows the key, so the entry reads as untranslated",
              }));
}

TEST(MessagesToPoTest, EachFileIsReadInItsOwnCodePageAndKeysMatchByCharacter) {
    // The key is spelled with different bytes in the two code pages, so comparing undecoded bytes
    // would find no pair and leave msgstr empty.
    const std::string original =
        InCodePage(CodePage::Dos866, "{ключ}{}{Строка для перевода на другой язык}\r\n");
    const std::string translation =
        InCodePage(CodePage::Win1251, "{ключ}{}{Рядок для перекладу іншою мовою}\r\n");

    const ExchangeOutput po = MakePo(original, translation);

    const PoCatalog read = ReadPo(po.bytes, "ru.po");
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].context, "ключ");
    EXPECT_EQ(read.messages[0].msgid, "Строка для перевода на другой язык");
    EXPECT_EQ(read.messages[0].msgstr, "Рядок для перекладу іншою мовою");
    EXPECT_EQ(PoHeaderField(read.header, kCodePageField), "win1251");
}

TEST(MessagesToPoTest, FileDetectionIsUnsureAboutFailsNamingTheOption) {
    // These two bytes are Cyrillic letters in each of the three code pages, for example "рс" in
    // dos866 and "аб" in win1251, so nothing in the file tells them apart.
    const std::string unsure = "{1}{}{\xE0\xE1}\r\n";
    const ExchangeInput ascii{"{1}{}{One}\r\n", "en.msg"};
    const ExchangeInput unsureInput{unsure, "ru.msg"};

    // The error names the option that belongs to the file's role: the same bytes ask for
    // --template-encoding as the original and for --encoding as the translation.
    EXPECT_EQ(ErrorOf([&] { MessagesToPo(unsureInput, nullptr, {}); }),
              "cannot tell which code page ru.msg is written in; name it with --template-encoding (dos866, "
              "win1251 or koi8r)");
    EXPECT_EQ(ErrorOf([&] { MessagesToPo(ascii, &unsureInput, {}); }),
              "cannot tell which code page ru.msg is written in; name it with --encoding (dos866, win1251 or "
              "koi8r)");
    MessagesToPoOptions named;
    named.translationCodePage = CodePage::Win1251;
    EXPECT_EQ(ReadPo(MessagesToPo(ascii, &unsureInput, named).bytes, "ru.po").messages.at(0).msgstr, "аб");
}

TEST(MessagesToPoTest, NotesKeysUsedTwiceAndKeysOnlyTheTranslationHas) {
    const ExchangeOutput po = MakePo(kOriginal, InCodePage(CodePage::Koi8R, kTranslation));
    EXPECT_EQ(testing::EnglishNotes(po.notes),
              (std::vector<std::string>{
                  "en.msg: key \"109\" is used on lines 14 and 16; the last counts",
                  "ru.msg: key \"110\" is used on lines 11 and 12; the last counts",
                  "ru.msg: 1 key that en.msg does not have, left out: \"111\"",
              }));
    const PoCatalog read = ReadPo(po.bytes, "ru.po");
    // Keys 100 to 110 make 11 entries. Key 109 stands twice in the original but gives one entry
    // with its later text, and 111 gives none.
    ASSERT_EQ(read.messages.size(), 11u);
    EXPECT_EQ(read.messages[9].msgid, "Ship ahoy, captain!");
    EXPECT_EQ(read.messages[10].msgstr, "До свидания");
}

TEST(MessagesToPoTest, KeyOnlyTheTranslationHasIsNamedOnceHoweverOftenItIsUsed) {
    // The note on keys left out counts keys, not lines, so the two lines of key 7 are "1 key".
    // Their double use gets a note of its own.
    const ExchangeOutput po = MakePo(
        "{1}{}{One}\r\n", InCodePage(CodePage::Win1251, "{7}{}{Семь}\r\n{1}{}{Один}\r\n{7}{}{Семёрка}\r\n"));
    EXPECT_EQ(testing::EnglishNotes(po.notes),
              (std::vector<std::string>{
                  "ru.msg: key \"7\" is used on lines 1 and 3; the last counts",
                  "ru.msg: 1 key that en.msg does not have, left out: \"7\"",
              }));
}

// A line the preprocessing pass would join to the one above would come back after the translation
// of the line above; the file has to be preprocessed first.
TEST(MessagesToPoTest, LinesPreprocessingWouldJoinFailTheFileNamingTheFirst) {
    struct Case {
        const char* name;
        std::string_view original;
        std::string_view translation;
        const char* error;
    };
    // Only a blank right after a CR LF break joins two lines. The last two cases have CR CR LF or
    // a lone LF before the blank and must pass, which the null error stands for.
    const Case cases[] = {
        {"original", "{1}{}{One}\r\n{2}{}{A long\r\n line}\r\n{3}{}{Three}\r\n", "{1}{}{Odin}\r\n",
         "en.msg:3: the line starts with a blank after CR LF, so preprocessing joins it to line 2; "
         "preprocess the file first: lexmeld-cli preprocess en.msg"},
        {"translation", "{1}{}{One}\r\n", "# Note\r\n{1}{}{Odin\r\n dva}\r\n",
         "ru.msg:3: the line starts with a blank after CR LF, so preprocessing joins it to line 2; "
         "preprocess the file first: lexmeld-cli preprocess ru.msg"},
        {"the pass reads the byte after a break as text", "{1}{}{One}\r\r\n {2}{}{Two}\r\n", "", nullptr},
        {"a blank after a lone LF", "{1}{}{One}\n {2}{}{Two}\r\n", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeInput original{c.original, "en.msg"};
        const ExchangeInput translation{c.translation, "ru.msg"};
        const std::string error = ErrorOf([&] { MessagesToPo(original, &translation, {}); });
        EXPECT_EQ(error, c.error != nullptr ? c.error : "no error");
    }
}

TEST(MessagesToPoTest, NulByteFailsNamingTheLine) {
    // The length is passed because a string built from the pointer alone would end at the NUL
    // byte.
    const std::string original("{1}{}{One}\r\n{2}{}{T\0o}\r\n", 23);
    const ExchangeInput input{original, "en.msg"};
    EXPECT_EQ(ErrorOf([&] { MessagesToPo(input, nullptr, {}); }),
              "en.msg:2: the line holds a NUL byte, which a PO file cannot hold");
}

}  // namespace
}  // namespace lexmeld
