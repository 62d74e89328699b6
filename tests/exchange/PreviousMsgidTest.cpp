/*
 * Checks what MessagesToPo does when it is also given the previous ORIGINAL: an entry whose text
 * changed since then, and which has a translation, becomes fuzzy and keeps the old text as its
 * previous msgid. Each case encodes its three small files, converts them, reads the PO back with
 * ReadPo and looks at the first message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exchange/MessagesToPo.h"
#include "exchange/PoFile.h"
#include "tests/exchange/ExchangeSamples.h"

namespace lexmeld {
namespace {

using testing::InCodePage;

// `fuzzy` and `previousMsgid` go together in these cases: either the entry is fuzzy and has the
// old text, or it has neither. `rawLine` defaults to false, so only the case with another line
// shape names it.
struct PreviousCase {
    const char* name;
    std::string previous;     // UTF-8, written in CP866 like the original
    std::string original;     // UTF-8, CP866
    std::string translation;  // UTF-8, Windows-1251
    bool fuzzy;
    std::optional<std::string> previousMsgid;
    bool rawLine = false;
};

// A change alone is not enough: without a translation there is nothing to look over again, so "Да"
// to "Нет" stays unmarked. Lines are compared by key and not by position, so swapping keys "0" and
// "1" changes nothing. For {1}{a}{b}{c} the previous msgid is all that follows the key, {a}{b}{c}.
const PreviousCase kCases[] = {
    {"a changed text with a translation", "{1}{}{Открыть файл}\r\n", "{1}{}{Открыть папку}\r\n",
     "{1}{}{Open the file}\r\n", true, "Открыть файл"},
    {"the same text", "{1}{}{Выход}\r\n", "{1}{}{Выход}\r\n", "{1}{}{Exit}\r\n", false, std::nullopt},
    {"a changed text without a translation", "{1}{}{Да}\r\n", "{1}{}{Нет}\r\n", "", false, std::nullopt},
    {"a key the previous original lacks", "{2}{}{Да}\r\n", "{1}{}{Нет}\r\n", "{1}{}{No}\r\n", false,
     std::nullopt},
    {"a line of another shape keeps its flag beside fuzzy", "{1}{a}{b}{c}\r\n", "{1}{a}{b}{d}\r\n",
     "{1}{a}{x}{y}\r\n", true, "{a}{b}{c}", true},
    {"a key moved to another line", "{0}{}{Ноль}\r\n{1}{}{Один}\r\n", "{1}{}{Один}\r\n{0}{}{Ноль}\r\n",
     "{1}{}{One}\r\n", false, std::nullopt},
};

TEST(PreviousMsgidTest, ChangedTranslatedEntriesAreFuzzyWithThePreviousMsgid) {
    for (const PreviousCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string previous = InCodePage(CodePage::Dos866, c.previous);
        const std::string original = InCodePage(CodePage::Dos866, c.original);
        const std::string translation = InCodePage(CodePage::Win1251, c.translation);
        MessagesToPoOptions options;
        options.templateCodePage = CodePage::Dos866;
        options.translationCodePage = CodePage::Win1251;
        options.previous = ExchangeInput{previous, "en-1.msg"};
        const ExchangeInput originalInput{original, "en.msg"};
        const ExchangeInput translationInput{translation, "ru.msg"};
        const ExchangeOutput po = MessagesToPo(originalInput, &translationInput, options);

        const PoCatalog read = ReadPo(po.bytes, "ru.po");
        // Messages follow the new ORIGINAL, so the first one is key "1" in each case, also where
        // the previous file starts with another key.
        const PoMessage& first = read.messages.at(0);
        EXPECT_EQ(first.fuzzy, c.fuzzy) << po.bytes;
        EXPECT_EQ(first.previousMsgid, c.previousMsgid) << po.bytes;
        // The whole output is searched, so a case without the flag passes only if no entry carries
        // it.
        EXPECT_EQ(po.bytes.find(std::string(kRawLineFlag)) != std::string::npos, c.rawLine) << po.bytes;
    }
}

}  // namespace
}  // namespace lexmeld
