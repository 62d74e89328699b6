#include "quality/TextChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "quality/Characters.h"
#include "quality/PrintfCheck.h"
#include "quality/TextRules.h"

namespace lexmeld {
namespace {

std::vector<std::string> Fired(std::u32string_view original, std::u32string_view translation,
                               const CheckSet& checks = CheckSet::all()) {
    std::vector<std::string> names;
    for (const TextFinding& finding : CheckTexts(original, translation, checks)) {
        names.emplace_back(CheckName(finding.check));
    }
    return names;
}

// Each row is what pofilter 3.8 (Debian's translate-toolkit) reports for the pair among these checks.
TEST(TextChecksTest, EachPairFailsWhatPofilterFailsIt) {
    struct Case {
        std::u32string original;
        std::u32string translation;
        std::vector<std::string> fired;  // in check order
    };
    const Case cases[] = {
        // unchanged: copies, whatever the case, unless there is nothing to translate
        {U"Hello world", U"Hello world", {"unchanged"}},
        {U"Hello world", U"hello WORLD", {"unchanged", "startcaps"}},
        {U"Vault 13", U"Vault 13", {"unchanged"}},
        {U"OK", U"OK", {}},
        {U"42", U"42", {}},
        {U"A", U"A", {}},
        // long and short: one character against several, or a tenth of the length
        {U"a", U"ab", {"long"}},
        {std::u32string(20, U'a'), U"x", {"short"}},
        {U"abc", std::u32string(30, U'x'), {}},
        {std::u32string(30, U'x'), U"abc", {}},
        // printf: by order number, by name, or else by position
        {U"%d files", U"%d файлов", {}},
        {U"%d files", U"файлов", {"printf", "startpunc"}},
        {U"%s of %d", U"%d из %s", {"printf"}},
        {U"%1$s of %2$d", U"%2$d из %1$s", {}},
        {U"%s of %d", U"%2$d из %1$s", {}},
        {U"%s of %d", U"%2$s из %1$d", {"printf"}},
        {U"%s of %d", U"%3$d из %1$s", {"printf"}},
        {U"%1$s of %2$d", U"%s из %d", {"numbers"}},
        {U"%1$s of %2$d", U"%d из %s", {"printf", "numbers"}},
        {U"%s", U"%s %d", {"printf"}},
        {U"%(name)s", U"%(nom)s", {"printf"}},
        {U"%(count)d files", U"%(count)s файлов", {"printf"}},
        {U"%(count)d files", U"%(count)d файлов", {}},
        {U"100%", U"100 %", {}},
        {U"Hit %d%%", U"Попадание %d %%", {}},
        {U"%ld", U"%lu", {}},
        {U"%'d coins", U"%'d монет", {}},
        {U"%'d coins", U"%d монет", {"printf", "startpunc"}},
        // brackets
        {U"(%d)", U"%d", {"brackets", "startpunc"}},
        {U"[OK]", U"[OK]", {}},
        // endpunc, with blanks before the mark counted
        {U"Done.", U"Готово", {"endpunc"}},
        {U"Done.", U"Готово.", {}},
        {U"Wait...", U"Ждите…", {"endpunc"}},
        {U"Really?", U"Правда ?", {"endpunc"}},
        {U"Really ?", U"Правда\u00A0?", {}},
        // startpunc, where a word with an apostrophe is not a quote
        {U"...loading", U"загрузка", {"startpunc"}},
        {U"don't", U"не", {}},
        {U"'Quoted'", U"«Цитата»", {"startpunc"}},
        // blanks at the ends and double spaces
        {U"  Indented", U"Отступ", {"startwhitespace", "doublespacing"}},
        {U"\tTab", U"\tТаб", {}},
        {U"Name: ", U"Имя:", {"endwhitespace"}},
        {U"Name: ", U"Имя: ", {}},
        {U"One.  Two.", U"Раз. Два.", {"doublespacing"}},
        {U"One. Two.", U"Раз.  Два.", {"doublespacing"}},
        {U"Name", U" Имя", {"startwhitespace"}},
        {U"Name", U"Имя ", {"endwhitespace"}},
        {U"Name.  ", U"Имя", {"endwhitespace", "doublespacing"}},
        // numbers: those of the original only
        {U"Level 5", U"Уровень 5", {}},
        {U"Level 5", U"Уровень пять", {"numbers"}},
        {U"Level", U"Уровень 5", {}},
        {U"Level 5", U"Уровень 5 из 5", {"numbers"}},
        {U"5 of 5", U"5 из 55", {"numbers"}},
        {U"1.5 kg", U"1,5 кг", {"numbers"}},
        {U"Heat 5°", U"Жар 5", {"numbers"}},
        // startcaps, where a number at the start excuses, and an empty original counts
        {U"Hello", U"привет", {"startcaps"}},
        {U"hello", U"Привет", {"startcaps"}},
        {U"12 monkeys", U"двенадцать", {"numbers"}},
        {U"A", U"b", {}},
        {U"", U"Text", {"startcaps"}},
        {U"...", U"Так", {"endpunc", "startpunc"}},
        // escapes
        {U"Line\\nbreak", U"Строка перенос", {"escapes"}},
        {U"C:\\\\games", U"C:\\\\игры", {}},
        {U"C:\\games", U"C:\\\\игры", {"escapes"}},
        {U"a\\\\b", U"\\a\\b", {"startpunc", "escapes"}},
        // xmltags: translatable attribute values, and a whole-text tag left alone
        {U"<b>Warning</b>", U"<b>Внимание</b>", {}},
        {U"<b>Warning</b>", U"Внимание", {"startcaps", "xmltags"}},
        {U"Warning", U"<i>Внимание</i>", {"startcaps", "xmltags"}},
        {U"<a href=\"x\">link</a>", U"<a href=\"y\">ссылка</a>", {"xmltags"}},
        {U"<a alt=\"Map\">", U"<a alt=\"Карта\">", {"xmltags"}},
        {U"<img src=\"a\" alt=\"Map\">", U"<img src=\"a\" alt=\"Карта\">", {}},
        {U"<p title='Tip'>", U"<p title='Совет'>", {}},
        {U"<p lang=\"en\">Hello</p>", U"<p lang=\"ru\">Привет</p>", {}},
        {U"<p dir=\"ltr\">Hello</p>", U"<p dir=\"rtl\">Привет</p>", {}},
        {U"<Error>", U"<Ошибка>", {}},
        // a tag that closes itself, with a blank before its "/" or not, and one that does not
        {U"Line<br />next", U"Строка<br/>дальше", {}},
        {U"Line<br />next", U"Строка<br>дальше", {"xmltags"}},
        // an empty or blank translation is untranslated only
        {U"Done.", U"", {}},
        {U"Done.", U"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.original) + " | " + ToUtf8(c.translation));
        EXPECT_EQ(Fired(c.original, c.translation), c.fired);
    }
}

TEST(TextChecksTest, ChecksLeftOutByAnotherStayLeftOutWhenChosenAlone) {
    CheckSet endpunc;
    endpunc.add(Check::Endpunc);
    EXPECT_EQ(Fired(U"Done.", U"Готово", endpunc), std::vector<std::string>{"endpunc"});
    // Different blanks at the end hide the punctuation there, as in a full pofilter run.
    EXPECT_TRUE(Fired(U"Done. ", U"Готово", endpunc).empty());
    EXPECT_EQ(Fired(U"Done. ", U"Готово"), std::vector<std::string>{"endwhitespace"});
}

TEST(TextChecksTest, WithoutItsStylePartBracketsFindsOnlyUnbalancedOnes) {
    struct Case {
        std::u32string original;
        std::u32string translation;
        const char* counted;     ///< the message with the style part; empty for none
        const char* unbalanced;  ///< the message without it; empty for none
    };
    const Case cases[] = {
        {U"(default)", U"по умолчанию", "missing \"(\", \")\"", ""},
        {U"Save", U"Сохранить (F2)", "added \"(\", \")\"", ""},
        {U"1) First", U"1) Первый", "", ""},
        {U"Press (Y)", U"Нажмите (Y", "missing \")\"", "unbalanced: \"(\" left open"},
        {U"[a] and {b}", U"a] и b}", "missing \"[\", \"{\"",
         "unbalanced: \"]\" without its \"[\", \"}\" without its \"{\""},
        {U"((a))", U"a))", "missing \"(\"", "unbalanced: \")\" without its \"(\" (2 times)"},
        {U"1) First", U"Первый", "missing \")\"",
         "unbalanced: \"(\" and \")\" do not pair up as in the original"},
    };
    CheckSet counted;
    counted.add(Check::Brackets);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.original) + " | " + ToUtf8(c.translation));
        for (const auto& [checks, expected] :
             {std::pair(counted, c.counted), std::pair(CheckSet::errors(), c.unbalanced)}) {
            std::string message;
            for (const TextFinding& finding : CheckTexts(c.original, c.translation, checks)) {
                if (finding.check == Check::Brackets) {
                    message = finding.message.english();
                }
            }
            EXPECT_EQ(message, expected);
        }
    }
}

/// Whether CheckTexts finds `check` on the pair with only that check chosen.
bool Finds(std::u32string_view original, std::u32string_view translation, Check check,
           const CheckSet& checks) {
    for (const TextFinding& finding : CheckTexts(original, translation, checks)) {
        if (finding.check == check) {
            return true;
        }
    }
    return false;
}

// The brackets and unchanged checks against plain workings of their rules, on generated pairs: a bracket
// the two texts have a different number of times, a pair of brackets whose balance differs, and texts
// the same in small letters (unless the original has nothing to put in capitals and they are equal).
TEST(TextChecksTest, BracketsAndUnchangedAgreeWithPlainWorkingsOnGeneratedPairs) {
    static constexpr std::u32string_view kCharacters = U"()[]{}aAяЯ1 ";
    std::mt19937 random(17);
    const auto text = [&random] {
        std::u32string made(random() % 8, U' ');
        for (char32_t& c : made) {
            c = kCharacters[random() % kCharacters.size()];
        }
        return made;
    };
    CheckSet brackets;
    brackets.add(Check::Brackets);
    CheckSet unchanged;
    unchanged.add(Check::Unchanged);
    const auto count = [](std::u32string_view in, char32_t c) { return std::count(in.begin(), in.end(), c); };
    for (int round = 0; round < 3000; ++round) {
        const std::u32string a = text();
        std::u32string b = round % 3 == 0 ? a : text();
        if (round % 5 == 0) {
            std::transform(b.begin(), b.end(), b.begin(), ToUpper);
        }
        SCOPED_TRACE(ToUtf8(a) + " | " + ToUtf8(b));
        // pofilter leaves the other checks out when the translation is empty or blank.
        const bool judged = Strip(a).empty() || !Strip(b).empty();
        bool differ = false;
        bool unbalanced = false;
        for (std::size_t i = 0; i < 6; ++i) {
            differ = differ || count(a, U"()[]{}"[i]) != count(b, U"()[]{}"[i]);
        }
        for (std::size_t i = 0; i < 6; i += 2) {
            unbalanced = unbalanced || count(a, U"([{"[i / 2]) - count(a, U")]}"[i / 2]) !=
                                           count(b, U"([{"[i / 2]) - count(b, U")]}"[i / 2]);
        }
        EXPECT_EQ(Finds(a, b, Check::Brackets, brackets), judged && differ);
        EXPECT_EQ(Finds(a, b, Check::Brackets, CheckSet::errors()), judged && unbalanced);

        std::u32string lowerA(Strip(a));
        std::u32string lowerB(Strip(b));
        std::transform(lowerA.begin(), lowerA.end(), lowerA.begin(), ToLower);
        std::transform(lowerB.begin(), lowerB.end(), lowerB.begin(), ToLower);
        const std::u32string upperA = [&] {
            std::u32string upper(Strip(a));
            std::transform(upper.begin(), upper.end(), upper.begin(), ToUpper);
            return upper;
        }();
        const bool same =
            Strip(a).size() >= 2 && lowerA == lowerB && !(upperA == Strip(a) && Strip(a) == Strip(b));
        EXPECT_EQ(Finds(a, b, Check::Unchanged, unchanged), same);
    }
}

TEST(TextChecksTest, MessagesNameWhatDiffers) {
    struct Case {
        std::u32string original;
        std::u32string translation;
        std::string message;
    };
    const Case cases[] = {
        {U"Done.", U"Готово!", "the original ends in \".\", the translation in \"!\""},
        {U"%s of %d", U"%s из", "2 printf variables in the original, 1 in the translation"},
        {U"%d files", U"файлов", "missing printf variable %d"},
        {U"(%d) [x]", U"%d) [x]]", "missing \"(\"; added \"]\""},
        {U"[x]", U"[[x]", "added \"[\""},
        {U"hello", U"Привет", "the translation starts with a capital, the original does not"},
        {U"Hello", U"привет", "the original starts with a capital, the translation does not"},
        {U"Take 10", U"Возьми 1", "10 appears 1 time in the original, 0 in the translation"},
        {U"Take 10", U"Возьми 10 из 10", "10 appears 1 time in the original, 2 in the translation"},
        {U"%s of %d", U"%2$s из %1$d", "changed printf variable %2$s"},
        {U"Name: ", U"Имя:\u00A0", "the original ends in \" \", the translation in \"\u00A0\""},
        {U"Done.", U"Готово", "the original ends in \".\", the translation has no final punctuation"},
        {U"Done", U"Готово!", "the original has no final punctuation, the translation ends in \"!\""},
        {U"\u00BFQu\u00E9?", U"What?",
         "the original starts with \"\u00BF\", the translation has no punctuation at the start"},
        {U"...and more", U"и ещё",
         "the original starts with \"...\", the translation has no punctuation at the start"},
        {U"Name: ", U"Имя:", "the original ends in \" \", the translation has no blank at the end"},
        {U"Name", U" Имя", "the original has no blank at the start, the translation starts with \" \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::vector<TextFinding> findings = CheckTexts(c.original, c.translation, CheckSet::all());
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings.front().message.english(), c.message);
    }
}

TEST(PrintfCheckTest, FindsPlaceholdersAsPofiltersPatternDoes) {
    struct Case {
        std::u32string text;
        std::vector<std::u32string> found;
    };
    const Case cases[] = {
        {U"%d of %5.2f", {U"%d", U"%5.2f"}},
        {U"%1$s and %2$-3d", {U"%1$s", U"%2$-3d"}},
        {U"%(count)d items", {U"%(count)d"}},
        {U"%1% done", {U"%1%"}},
        {U"100%", {}},
        {U"100%%", {}},
        {U"%%s", {U"%s"}},
        // The thousands-separator flag, as pofilter's current pattern takes it.
        {U"%'d coins, %'.2f kg, %1$'5d", {U"%'d", U"%'.2f", U"%1$'5d"}},
        {U"it's 5%' off", {}},
        // The pattern backtracks: a width with nothing after it leaves its last digit as the type.
        {U"%5", {U"%5"}},
        {U"%12", {U"%12"}},
        {U"%1.5", {U"%1"}},
        // Length letters are not understood: "%ld" is "%l" and a letter.
        {U"%ld", {U"%l"}},
        {U"%я", {U"%я"}},
        {U"%@", {U"%@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        std::vector<std::u32string> found;
        for (const PrintfVariable& variable : FindPrintfVariables(c.text)) {
            found.emplace_back(variable.text);
        }
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace
}  // namespace lexmeld
