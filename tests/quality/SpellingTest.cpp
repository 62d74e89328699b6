/*
 * Tests the path from a text to its spelling findings: splitting it into words, asking a hunspell
 * dictionary about them, and reporting the unknown ones for an entry, next to the length and
 * consistency findings. The user's own word list is tested as a file that people also edit by
 * hand. Some tests need the Russian dictionary installed on the system, loaded on first use and
 * then shared, and one runs the hunspell program as well; others write tiny dictionaries into a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "common/Error.h"
#include "quality/Characters.h"
#include "quality/EntryCheck.h"
#include "quality/PersonalWords.h"
#include "quality/SpellChecker.h"
#include "quality/SpellingWords.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Moves on by the number of bytes each character took, so that length must be above zero or the
// loop would never end.
std::u32string Decoded(std::string_view utf8) {
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = NextUtf8Character(utf8, at);
        text += c;
        at += length;
    }
    return text;
}

// Offsets and lengths of the spans count characters, not bytes, so words are cut from the decoded
// text and only then encoded again. In "У вас" the word "вас" starts at offset 2, though at byte 3
// of the UTF-8.
std::vector<std::string> WordsOf(std::string_view utf8, Script script) {
    const std::u32string text = Decoded(utf8);
    std::vector<std::string> words;
    for (const WordSpan& span : SpellingWords(text, script)) {
        words.push_back(ToUtf8(std::u32string_view(text).substr(span.offset, span.length)));
    }
    return words;
}

TEST(SpellingWordsTest, PlaceholdersTagsEscapesAndNumbersHoldNoWords) {
    struct Case {
        const char* text;
        Script script;
        std::vector<std::string> words;
    };
    // One-letter words such as "У" and "и" are not returned. A word joined to digits drops out
    // whole, as "10мм" does. An ending in brackets right after a word, as in "сигнала(ов)", is
    // passed over, while a bracketed "(ов)" standing alone is kept. An apostrophe belongs to a
    // word only inside it: "don't" stays as it is, "'hello'" gives "hello". The doubled
    // backslashes put a real backslash into the text, so the escapes there are two or four
    // characters that part the words around them.
    const Case cases[] = {
        {"У вас %d крышек.", Script::Cyrillic, {"вас", "крышек"}},
        {"<b>Внимание:</b> осталось", Script::Cyrillic, {"Внимание", "осталось"}},
        {"Строка\\nдругая\\x1Bцвет", Script::Cyrillic, {"Строка", "другая", "цвет"}},
        {"кто-нибудь и Город-Убежище", Script::Cyrillic, {"кто-нибудь", "Город-Убежище"}},
        // Words of another script are names and terms the translation keeps; a word that mixes both
        // is a typing slip.
        {"Нажмите [Enter], чтобы войти в Пip-Boy", Script::Cyrillic, {"Нажмите", "чтобы", "войти", "Пip-Boy"}},
        {"10мм патронов, MP3 и file_name", Script::Cyrillic, {"патронов"}},
        {"сигнала(ов) и (ов) файл(ы", Script::Cyrillic, {"сигнала", "ов", "файл"}},
        {"don't say 'hello' to %1$s or %(name)s", Script::Latin, {"don't", "say", "hello", "to", "or"}},
        {"Открыть naïve café", Script::Latin, {"naïve", "café"}},
        {"-- - ' %%", Script::Latin, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordsOf(c.text, c.script), c.words);
    }
}

std::vector<std::filesystem::path> SystemFolders() {
    return {"/usr/share/hunspell"};
}

// The Russian dictionary of Debian's hunspell-ru, loaded once for the tests that need it.
const SpellChecker& Russian() {
    // The load runs on the first call only, and an empty result is kept as well: later calls then
    // throw again without another try. It throws because a fatal gtest assertion cannot be used in
    // a function that returns a value.
    static const std::optional<SpellChecker> russian = SpellChecker::load("ru", SystemFolders());
    if (!russian) {
        throw std::runtime_error("no ru_RU dictionary in /usr/share/hunspell: install hunspell-ru (scripts/install-deps)");
    }
    return *russian;
}

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    // pclose waits for the program to end and gives its status, so a failing program fails the
    // test, although its output is still returned.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

// The hunspell program is the judge: each word is known exactly when "hunspell -l" does not list it.
TEST(SpellCheckerTest, KnowsTheWordsTheHunspellProgramKnows) {
    if (std::system("command -v hunspell > /dev/null 2>&1") != 0) {
        FAIL() << "the hunspell program is not installed (Debian package hunspell; scripts/install-deps)";
    }
    const std::vector<std::string> words = {
        "привет", "превет", "Привет", "ПРИВЕТ", "пРИВЕТ", "ёлка", "елка", "кто-нибудь", "Город-Убежище",
        "крышек", "стимуляторов", "Стимпак", "патронов", "патронав", "налётчик", "налетчик", "Убежище",
        "загрузить", "загрузитть", "радиации", "Нью-Рино", "сохранена", "сохраненна"};
    const TempDir dir;
    std::string list;
    for (const std::string& word : words) {
        list += word + "\n";
    }
    WriteBytes(dir / "words.txt", list);
    std::set<std::string> unknown;
    std::istringstream lines(Output("hunspell -d ru_RU -l < '" + (dir / "words.txt").string() + "'"));
    for (std::string line; std::getline(lines, line);) {
        unknown.insert(line);
    }
    // Several of the words are misspelled on purpose, so an empty answer means the program did not
    // do its work. The loop below would otherwise expect every word to be known.
    ASSERT_FALSE(unknown.empty());
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        EXPECT_EQ(Russian().knows(word), !unknown.contains(word));
    }
    EXPECT_EQ(Russian().dictionary(), "ru_RU");
    EXPECT_EQ(Russian().script(), Script::Cyrillic);
    // Only the presence of the right word is tested, as the other suggestions and their order
    // depend on the installed dictionary. A word that is known gets no suggestions at all.
    const std::vector<std::string> suggestions = Russian().suggest("превет");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "привет"), suggestions.end());
    EXPECT_TRUE(Russian().suggest("привет").empty());
}

// A dictionary in an 8-bit encoding is asked in its encoding, and answers come back as UTF-8.
TEST(SpellCheckerTest, ADictionaryInKoi8RIsAskedInItsEncoding) {
    const TempDir dir;
    // SET names the encoding both files are written in. TRY lists the letters hunspell puts in
    // place of others when it looks for suggestions: "и" for the first "е" turns "превет" into
    // "привет".
    WriteBytes(dir / "xx_XX.aff", "SET KOI8-R\nTRY " + EncodeUtf8(CodePage::Koi8R, "оеаинтсрвлкмдпуяы").bytes + "\n");
    // The first line of a .dic file is the number of words, here 3.
    WriteBytes(dir / "xx_XX.dic", EncodeUtf8(CodePage::Koi8R, "3\nпривет\nмир\nдверь\n").bytes);
    // The first folder does not exist, so the search has to pass over it and go on to the second.
    std::optional<SpellChecker> koi = SpellChecker::load("xx", {dir / "none", dir.path()});
    ASSERT_TRUE(koi);
    EXPECT_EQ(koi->dictionary(), "xx_XX");
    EXPECT_TRUE(koi->knows("привет"));
    EXPECT_TRUE(koi->knows("Дверь"));
    EXPECT_FALSE(koi->knows("превет"));
    EXPECT_FALSE(koi->knows("naïve"));  // KOI8-R cannot hold it
    EXPECT_EQ(koi->suggest("превет"), std::vector<std::string>{"привет"});

    koi->add("Убежище");
    // KOI8-R has no "é", yet the word must be known once added, so added words cannot depend on
    // the dictionary's encoding. The dictionary's own words stay known beside them.
    koi->add("café");
    EXPECT_TRUE(koi->knows("Убежище"));
    EXPECT_TRUE(koi->knows("café"));
    EXPECT_TRUE(koi->knows("привет"));
}

TEST(SpellCheckerTest, ALanguageWithoutADictionaryHasNone) {
    const TempDir empty;
    EXPECT_FALSE(SpellChecker::load("ru", {empty.path()}));
    EXPECT_FALSE(SpellChecker::load("ja", SystemFolders()));
    // A language is a name, never a path.
    WriteBytes(empty / "xx_XX.aff", "SET UTF-8\n");
    WriteBytes(empty / "xx_XX.dic", "1\nслово\n");
    EXPECT_FALSE(SpellChecker::load("../" + empty.path().filename().string() + "/xx_XX", {empty / "sub"}));
    // The hyphen is taken for the underscore in the file names. That this load succeeds also shows
    // the two files above to be a usable dictionary.
    EXPECT_TRUE(SpellChecker::load("xx-XX", {empty.path()}));
}

TEST(SpellCheckerTest, ALanguageFindsTheDictionaryOfItsUsualCountry) {
    const TempDir dir;
    for (const char* name : {"en_AU", "en_US", "pt_BR", "pt_PT", "zz_BB", "zz_AA"}) {
        WriteBytes(dir / (std::string(name) + ".aff"), "SET UTF-8\n");
        WriteBytes(dir / (std::string(name) + ".dic"), "1\nword\n");
    }
    struct Case {
        const char* language;
        const char* dictionary;
    };
    // A full name gets exactly its own dictionary. A bare language gets that of its usual country
    // even when another sorts first: "en" takes en_US before en_AU, "pt" takes pt_PT before pt_BR.
    // "zz" has no usual country and takes the first by name, zz_AA, although zz_BB was written
    // earlier.
    const Case cases[] = {{"en", "en_US"}, {"en_AU", "en_AU"}, {"pt", "pt_PT"}, {"pt-BR", "pt_BR"}, {"zz", "zz_AA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::optional<SpellChecker> found = SpellChecker::load(c.language, {dir.path()});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->dictionary(), c.dictionary);
    }
}

TEST(EntryCheckTest, AnEntryAsTypedGetsTheFindingsOfTheNewChecks) {
    ConsistencyIndex index;
    index.set("1", "Open the door", "Открыть дверь", 0);
    index.set("2", "Open the door", "Открыть дверь", 1);
    EntryCheckOptions options;
    options.maxLength = LengthLimit{12, LengthUnit::Characters};
    options.spelling = &Russian();
    options.consistency = &index;
    CheckSet checks = CheckSet::all();
    checks.add(Check::Spelling);

    const EntryTexts typed{"3", "Open the door", "Открой двер", std::nullopt};
    std::vector<std::string> found;
    for (const TextFinding& finding : CheckEntry(typed, checks, options)) {
        found.push_back(std::string(CheckName(finding.check)) + ": " + finding.message.english());
    }
    // "Открой двер" has 11 characters, within the limit of 12, so no length finding is listed. The
    // entry's own key, 3, is not in the index, which makes both indexed keys "other" ones.
    const std::vector<std::string> expected = {
        "inconsistent: the same original is translated otherwise at 2 other keys: \"Открыть дверь\" (1, 2)",
        "spelling: \"двер\" is not in the ru_RU dictionary"};
    EXPECT_EQ(found, expected);

    // In bytes, a text that a save writes longer than it looks.
    options.maxLength = LengthLimit{12, LengthUnit::Bytes};
    // The byte count is handed in with the entry. The string itself takes 25 bytes as UTF-8, but
    // the message must speak of the 13 given here, 1 more than the limit.
    const EntryTexts longer{"1", "Open the door", "Открыть дверь", std::size_t{13}};
    const std::vector<TextFinding> tooLong = CheckEntry(longer, CheckSet::errors(), options);
    ASSERT_EQ(tooLong.size(), 1u);
    EXPECT_EQ(tooLong[0].message.english(), "13 bytes, 1 over the limit of 12");

    const std::vector<Misspelling> misspelled = FindMisspellings(Russian(), std::string_view("Открой превет двер"));
    ASSERT_EQ(misspelled.size(), 2u);
    // Offsets count characters: "Открой" and the blank make 7, and 6 letters and a blank later
    // "двер" starts at 14. In UTF-8 bytes the first would be 13.
    EXPECT_EQ(misspelled[0].offset, 7u);
    EXPECT_EQ(misspelled[0].length, 6u);
    EXPECT_EQ(misspelled[0].word, "превет");
    EXPECT_EQ(misspelled[1].offset, 14u);
}

// Each unknown word is named once; past ten, the others are counted.
TEST(EntryCheckTest, ASpellingFindingNamesTenWordsAndCountsTheRest) {
    // Eleven letters give eleven words, one more than a finding names.
    const std::u32string letters = U"абвгдежзийк";
    std::vector<std::string> words;  // "ъъа", "ъъб", ...: no Russian word starts so
    for (const char32_t letter : letters) {
        words.push_back(ToUtf8(std::u32string(U"ъъ") + letter));
    }
    // Builds the quoted list a message is expected to show for the first words, separated by
    // commas.
    const auto listed = [&words](std::size_t count) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            list += (i == 0 ? "\"" : ", \"") + words[i] + "\"";
        }
        return list;
    };
    const struct {
        std::size_t words;
        std::string message;
    } cases[] = {
        {1, listed(1) + " is not in the ru_RU dictionary"},
        {10, listed(10) + " are not in the ru_RU dictionary"},
        {11, listed(10) + " and 1 more are not in the ru_RU dictionary"},
    };
    EntryCheckOptions options;
    options.spelling = &Russian();
    // Only this check is chosen, so nothing else about the made-up texts can add a second finding.
    CheckSet spelling;
    spelling.add(Check::Spelling);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.words) + " words");
        std::string translation;
        for (std::size_t i = 0; i < c.words; ++i) {
            // Each word is written twice, so a finding that counted repeats would show. Eleven
            // words give 22 unknown ones in the text, and the message must still say "and 1 more".
            translation += words[i] + " " + words[i] + " ";
        }
        const std::vector<TextFinding> found =
            CheckEntry({"1", "Text", translation, std::nullopt}, spelling, options);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].message.english(), c.message);
    }
}

// The first number counts characters, the second bytes, and the unit of the limit decides which
// one is measured. Ten characters that take 13 bytes pass a limit of 10 characters but are 3 over
// a limit of 10 bytes. A count equal to the limit is allowed.
TEST(MaxLengthTest, ATextLongerThanTheLimitIsFound) {
    EXPECT_FALSE(TooLong(10, 10, {10, LengthUnit::Characters}));
    EXPECT_FALSE(TooLong(10, 13, {10, LengthUnit::Characters}));
    EXPECT_EQ(TooLong(11, 11, {10, LengthUnit::Characters})->english(), "11 characters, 1 over the limit of 10");
    EXPECT_EQ(TooLong(10, 13, {10, LengthUnit::Bytes})->english(), "13 bytes, 3 over the limit of 10");
}

class PersonalWordsTest : public ::testing::Test {
protected:
    // The fixture does not create the two folders, so the first add to this path has to make them.
    std::filesystem::path path() const { return m_dir / "data" / "lexmeld" / "personal-words.txt"; }

    TempDir m_dir;
};

TEST_F(PersonalWordsTest, AWordAddedIsKeptAndTheUsersLinesStay) {
    PersonalWords words;
    words.add(path(), "Пип-Бой");
    EXPECT_EQ(PersonalWords::read(path()).words(), std::vector<std::string>{"Пип-Бой"});

    // Written past the object, which knows only "Пип-Бой" so far. The last line has no line break.
    WriteBytes(path(), "# my words\r\n  Убежище  \r\n\r\nПип-Бой\r\nстимпак");
    words.add(path(), "Нью-Рино");
    // A line break is put in before the new word, or it would run into "стимпак" and make one word
    // of two. The bytes already in the file stay as they were, CR LF and blanks included.
    EXPECT_EQ(ReadBytes(path()), "# my words\r\n  Убежище  \r\n\r\nПип-Бой\r\nстимпак\nНью-Рино\n");
    // The list now holds "Убежище" as well, so add has taken in what the file held. Blanks around
    // a word are dropped, and the comment and the empty line give no words.
    EXPECT_EQ(words.words(), (std::vector<std::string>{"Убежище", "Пип-Бой", "стимпак", "Нью-Рино"}));
    // Adding a word that is already there must leave the list in memory and the one in the file in
    // agreement.
    words.add(path(), "стимпак");
    EXPECT_EQ(PersonalWords::read(path()).words(), words.words());
}

TEST_F(PersonalWordsTest, AWordWithABlankIsRefusedAndTheFileStays) {
    WriteBytes((m_dir / "words.txt"), "слово\n");
    PersonalWords words;
    // Each word has a line of its own in the file, so one with a line break would come back as
    // two. Neither 0xFF nor 0xFE can occur in UTF-8.
    for (const std::string bad : {"", "two words", "tab\there", "\xFF\xFE", "line\nbreak"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(words.add(m_dir / "words.txt", bad), Error);
        EXPECT_EQ(ReadBytes(m_dir / "words.txt"), "слово\n");
    }
    // A file that does not exist reads as an empty list, not as an error.
    EXPECT_TRUE(PersonalWords::read(m_dir / "missing.txt").words().empty());
}

TEST_F(PersonalWordsTest, TheFileIsInTheUsersDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since that may invalidate the pointer getenv gave. The pointer is
    // later only tested for null, to tell an unset variable from an empty one.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    EXPECT_EQ(PersonalWords::defaultPath(), "/tmp/data-home/lexmeld/personal-words.txt");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative folder is passed over, and the default below HOME is used.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(PersonalWords::defaultPath(),
              std::filesystem::path(home != nullptr ? home : "") / ".local/share/lexmeld/personal-words.txt");
    // The environment belongs to the whole process, so later tests would see the changed value. A
    // variable that was not set is removed again, not left empty. The checks above are EXPECTs, so
    // a failed one still gets here.
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace lexmeld
