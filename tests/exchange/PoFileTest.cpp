/*
 * Checks the PO writer and reader, first against each other and then the reader on hand-written
 * text. A document built in memory goes through WritePo, ReadPo parses the result, and the
 * messages must match the entries field by field and in order. The layout of the written text is
 * compared literally as well, since other tools read the comments, references and flags there.
 * Line numbers count from 1 over the whole file, header included, so adding a line to a sample
 * shifts the expected numbers.
 */
#include "exchange/PoFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exchange/ExchangeSamples.h"

namespace lexmeld {
namespace {

/// The 1-based line `number` of a text with LF line ends.
std::string LineAt(const std::string& text, std::size_t number) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < number && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        at = at == std::string::npos ? at : at + 1;
    }
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// Comments and the source reference keep their defaults; a test that needs them sets them on the
// entry afterwards.
PoEntry Entry(std::string context, std::string msgid, std::string msgstr, bool raw = false) {
    PoEntry entry;
    entry.context = std::move(context);
    entry.msgid = std::move(msgid);
    entry.msgstr = std::move(msgstr);
    entry.rawLine = raw;
    return entry;
}

TEST(PoFileTest, WhatIsWrittenReadsBackTheSame) {
    PoDocument document;
    document.header = {{"Content-Type", "text/plain; charset=UTF-8"}, {"X-Lexmeld-Code-Page", "koi8r"}};
    // The entries cover characters that PO must escape, a context outside ASCII, an empty msgstr
    // and texts long enough to wrap. Entry "101" has an empty msgid, which marks the header in a
    // PO file when no msgctxt is present; its context must keep it an ordinary message.
    document.entries = {
        Entry("100", "Say \"hi\" \\ \t now", "Скажи \"привет\" \\ \t сейчас"),
        Entry("101", "", "Текст для пустого"),
        Entry("ключ", "Untranslated", ""),
        Entry("103",
              "A long line that the library wraps over several lines of the PO file, as translation "
              "tools expect it to look, without changing a single character of it.",
              "Длинная строка, которую библиотека переносит на несколько строк файла, ничего в ней не меняя.",
              true),
    };
    document.entries[0].comments = {"The keeper greets the player.", "field: snd.wav"};
    document.entries[0].referenceFile = "en.msg";
    document.entries[0].referenceLine = 4;

    const std::string po = WritePo(document);
    const PoCatalog catalog = ReadPo(po, "ru.po");

    EXPECT_EQ(PoHeaderField(catalog.header, "X-Lexmeld-Code-Page"), "koi8r");
    EXPECT_EQ(PoHeaderField(catalog.header, "Language"), std::nullopt);
    // Equal sizes also show that the header is not returned as a message. The check must stop the
    // test, because the loop indexes both lists with the same i.
    ASSERT_EQ(catalog.messages.size(), document.entries.size());
    for (std::size_t i = 0; i < document.entries.size(); ++i) {
        SCOPED_TRACE(document.entries[i].context);
        const PoMessage& message = catalog.messages[i];
        EXPECT_EQ(message.context, document.entries[i].context);
        EXPECT_EQ(message.msgid, document.entries[i].msgid);
        EXPECT_EQ(message.msgstr, document.entries[i].msgstr);
        EXPECT_FALSE(message.fuzzy);
        // The line kept for a message is that of its msgstr keyword, not of its first comment.
        // Searching backwards from position 0 can only match at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(LineAt(po, message.line).rfind("msgstr ", 0), 0u) << "line " << message.line;
    }
    // Fixes the order inside an entry: extracted comments, then the reference, then the context.
    EXPECT_NE(po.find("#. The keeper greets the player.\n#. field: snd.wav\n#: en.msg:4\nmsgctxt \"100\"\n"),
              std::string::npos)
        << po;
}

TEST(PoFileTest, RawLineFlagStandsRightBeforeTheContextOfMarkedEntriesOnly) {
    PoDocument document;
    // Entry 1 has a reference and entry 3 has none, so the flag is seen both after a "#:" line and
    // as the first line of its entry. Entry 2 between them must stay unmarked.
    document.entries = {Entry("1", "{}{a}", "", true), Entry("2", "b", ""),
                        Entry("3", "{}{c}", "{}{в}", true)};
    document.entries[0].referenceFile = "en.msg";
    document.entries[0].referenceLine = 1;

    const std::string po = WritePo(document);

    EXPECT_NE(po.find("#: en.msg:1\n#, lexmeld-raw-line\nmsgctxt \"1\"\n"), std::string::npos) << po;
    EXPECT_NE(po.find("\n\n#, lexmeld-raw-line\nmsgctxt \"3\"\n"), std::string::npos) << po;
    EXPECT_EQ(po.find("lexmeld-raw-line\nmsgctxt \"2\""), std::string::npos) << po;
    EXPECT_EQ(ReadPo(po, "ru.po").messages.size(), 3u);
}

TEST(PoFileTest, ReadsFuzzyObsoleteAndKeylessEntries) {
    const std::string po =
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "#, fuzzy\n"
        "msgctxt \"1\"\n"
        "msgid \"a\"\n"
        "msgstr \"б\"\n"
        "\n"
        "msgid \"no key\"\n"
        "msgstr \"\"\n"
        "\n"
        "#~ msgctxt \"9\"\n"
        "#~ msgid \"old\"\n"
        "#~ msgstr \"старый\"\n";

    const PoCatalog catalog = ReadPo(po, "ru.po");

    ASSERT_EQ(catalog.messages.size(), 3u);
    EXPECT_TRUE(catalog.messages[0].fuzzy);
    EXPECT_EQ(catalog.messages[0].line, 7u);
    EXPECT_EQ(catalog.messages[1].context, std::nullopt);
    EXPECT_EQ(catalog.messages[1].line, 10u);
    EXPECT_TRUE(catalog.messages[2].obsolete);
    EXPECT_EQ(catalog.messages[2].msgstr, "старый");
}

TEST(PoFileTest, BrokenFileFailsNamingFileAndLine) {
    const std::string po =
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "msgctxt \"1\"\n"
        "msgid \"a\" garbage\n"
        "msgstr \"b\"\n";
    const std::string error = testing::ErrorOf([&] { ReadPo(po, "ru.po"); });
    EXPECT_EQ(error.rfind("not a valid PO file: ru.po:5: ", 0), 0u) << error;
    EXPECT_EQ(error.find("/proc/"), std::string::npos) << error;

    // Of many problems, the first five are told and the others counted.
    const std::string many = po + "\nmsgctxt \"2\"\nmsgid \"c\" garbage\nmsgstr \"d\"\n";
    const std::string manyError = testing::ErrorOf([&] { ReadPo(many, "ru.po"); });
    EXPECT_EQ(manyError.substr(manyError.find("; ru.po:9: ")),
              "; ru.po:9: keyword \"garbage\" unknown; ru.po:9: missing 'msgstr' section; and 1 more")
        << manyError;
}

}  // namespace
}  // namespace lexmeld
