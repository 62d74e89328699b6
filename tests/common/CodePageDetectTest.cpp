/*
 * Checks guessing which Cyrillic code page a text is written in. Russian sentences and words kept
 * in UTF-8 are encoded through iconv into each code page and handed to the detector, whose answer
 * is a code page, ASCII or neither, with a confidence. The tests set how much text is enough and
 * how often a guess may fail, then cover the shortcuts: sampling a large file, detection against
 * an expected code page, and asking whether a text reads as another one. Being unsure is mostly
 * tolerated where a wrong guess is not.
 */
#include "common/CodePageDetect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Iconv.h"

namespace lexmeld {
namespace {

// Ties the name iconv knows a code page by to the value the detector should return for text
// encoded in it.
struct Sample {
    const char* iconvName;
    CodePage expected;
};

constexpr Sample kSamples[] = {
    {"CP866", CodePage::Dos866},
    {"CP1251", CodePage::Win1251},
    {"KOI8-R", CodePage::Koi8R},
};

// A guess has three outcomes: a code page, plain ASCII, or neither. Only the last is unsure; ASCII
// also leaves codePage empty, so both fields have to be looked at.
bool IsUnsure(const CodePageGuess& guess) {
    return !guess.codePage && !guess.ascii;
}

/// `utf8` in the 8-bit code page `to`; signs the code page lacks become their nearest ASCII.
std::string Encode(std::string_view utf8, const char* to) {
    const testing::Iconv encoder(std::string(to) + "//TRANSLIT", "UTF-8");
    if (!encoder.valid()) {
        // Records the failure without ending the test, since the fatal gtest macros cannot be used
        // in a function that returns a value. The caller goes on with an empty string.
        ADD_FAILURE() << "iconv cannot convert to " << to;
        return {};
    }
    const std::optional<std::string> encoded = encoder.convert(std::string(utf8));
    if (!encoded) {
        ADD_FAILURE() << "cannot encode \"" << utf8 << "\" in " << to;
    }
    return encoded.value_or(std::string());
}

/// Cyrillic letters in `utf8` (every two-byte sequence of the Cyrillic block).
int CountLetters(std::string_view utf8) {
    // Counts lead bytes only. 0xD0 and 0xD1 start each Russian letter and cannot be continuation
    // bytes, which end at 0xBF, so "Да" (D0 94 D0 B0) gives 2. Quotation marks and dashes have
    // other lead bytes and are not counted.
    int letters = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        letters += byte == 0xD0 || byte == 0xD1 ? 1 : 0;
    }
    return letters;
}

// Message lines as a translated game would hold them.
const std::vector<std::string> kSentences = {
    "Вы не можете взять этот предмет с собой",
    "Сохранить игру перед выходом из программы?",
    "Ваш отряд попал в засаду у старой мельницы",
    "Невозможно открыть файл сохранения, проверьте диск",
    "Стражник говорит, что ворота закрыты до утра",
    "Купец предлагает обменять меч на три бутылки эля",
    "Для продолжения нажмите любую клавишу",
    "Ёлка во дворе замка давно засохла и почернела",
    "Капитан приказал поднять якорь и выходить в море",
    "Здесь слишком темно, чтобы читать эту книгу",
    "Заклинание не действует на нежить и призраков",
    "Ваш уровень повышен, выберите новое умение",
    "Старик молча указал на тропинку в горы",
    "Мост через реку разрушен, ищите брод ниже по течению",
    "Эльфы не пускают чужаков в свой лес",
    "Щит треснул после удара огромного тролля",
    "Хозяин таверны просит заплатить за комнату вперёд",
    "Юный маг забыл слова последнего заклинания",
    "Чтобы открыть сундук, нужен особый ключ",
    "Загрузка уровня, пожалуйста, подождите",
    "Недостаточно золота для покупки этого щита",
    "Ваши спутники устали и хотят отдохнуть",
    "Жители деревни боятся выходить ночью из домов",
    "Фонарь погас, и в пещере стало совсем темно",
    "Шаман варит зелье из корней и сушёных грибов",
    "ВНИМАНИЕ: ИГРА БУДЕТ ЗАКРЫТА БЕЗ СОХРАНЕНИЯ",
    "Цена указана за одну штуку товара",
    "Обратитесь к кузнецу, чтобы починить доспехи",
    "Ночью на дорогах появляются разбойники",
    "Объявление на стене гласит: ищем смелых наёмников",
    "«Не подходи ближе!» — крикнул часовой",
    "Ты получил 50 золотых и старую карту",
};

// Single words of five letters or more: small letters, capitalised and in capitals.
const std::vector<std::string> kWords = {
    "замок",     "дорога",    "солдат",   "оружие",     "броня",     "золото",  "сундук",   "торговец",
    "таверна",   "деревня",   "крепость", "болото",     "пещера",    "дракон",  "рыцарь",   "волшебник",
    "зелье",     "свиток",    "книга",    "карта",      "компас",    "факел",   "верёвка",  "лестница",
    "корабль",   "капитан",   "матрос",   "остров",     "берег",     "песок",   "камень",   "железо",
    "серебро",   "медведь",   "лисица",   "сокол",      "ворона",    "пауки",   "скелет",   "призрак",
    "вампир",    "колдун",    "ведьма",   "шаман",      "жрица",     "алтарь",  "молитва",  "здоровье",
    "энергия",   "магия",     "умение",   "уровень",    "опыта",     "задание", "награда",  "начать",
    "загрузить", "сохранить", "выход",    "настройки",  "громкость", "музыка",  "звуки",    "графика",
    "экран",     "мышка",     "клавиша",  "отмена",     "принять",   "вперёд",  "назад",    "налево",
    "направо",   "открыть",   "закрыть",  "взять",      "бросить",   "купить",  "продать",  "ударить",
    "защита",    "атака",     "победа",   "поражение",  "смерть",    "жизнь",   "щупальце", "чудовище",
    "хищник",    "цветок",    "юноша",    "эльфийка",   "ящерица",   "объект",  "Москва",   "Россия",
    "Петров",    "Новая",     "Загрузка", "Продолжить", "Выйти",     "Ошибка",  "ИГРОК",    "ПАУЗА",
    "ОПЦИИ",     "КОНЕЦ",
};

// Sorts guesses into right, unsure and wrong, so that a test can allow a share of unsure ones and
// still forbid wrong ones.
struct Tally {
    int right = 0;
    int unsure = 0;
    int wrong = 0;
    std::string wrongOnes;

    void count(const std::string& sample, CodePage expected, const CodePageGuess& guess) {
        // An empty optional equals no code page, so unsure guesses fall through to the next test.
        // ASCII is not unsure and therefore counts as wrong for these samples.
        if (guess.codePage == expected) {
            ++right;
        } else if (IsUnsure(guess)) {
            ++unsure;
        } else {
            ++wrong;
            // Collects each wrong sample with the name guessed for it, for the failure message.
            wrongOnes += " \"" + sample + "\"=" + std::string(GuessName(guess));
        }
    }
    int total() const { return right + unsure + wrong; }
};

TEST(CodePageDetectTest, TextWithoutHighBytesIsAscii) {
    // The empty text belongs here too: without a single high byte it is ASCII with full confidence
    // and not unsure.
    for (const std::string_view text :
         {std::string_view(""), std::string_view("{100}{}{Hello}\r\n#note\r\n")}) {
        SCOPED_TRACE(text);
        const CodePageGuess guess = DetectCodePage(text);
        EXPECT_TRUE(guess.ascii);
        EXPECT_EQ(guess.codePage, std::nullopt);
        EXPECT_DOUBLE_EQ(guess.confidence, 1.0);
    }
}

TEST(CodePageDetectTest, TooFewHighBytesIsUnsure) {
    for (const Sample& codePage : kSamples) {
        // Two or three letters each. The braces and digits around the last word must not make up
        // for the letters it lacks.
        for (const char* word : {"Да", "Нет", "{1}{}{Ой}"}) {
            SCOPED_TRACE(std::string(codePage.iconvName) + " " + word);
            EXPECT_TRUE(IsUnsure(DetectCodePage(Encode(word, codePage.iconvName))));
        }
    }
}

TEST(CodePageDetectTest, EveryMessageLineOfTwentyLettersIsRight) {
    for (const Sample& codePage : kSamples) {
        for (const std::string& sentence : kSentences) {
            // Guards the table: a shorter sentence added later would stop the test here and not
            // pass for a detector fault.
            ASSERT_GE(CountLetters(sentence), 20) << sentence;
            SCOPED_TRACE(std::string(codePage.iconvName) + " " + sentence);
            const std::string line = "{10}{}{" + Encode(sentence, codePage.iconvName) + "}";
            const CodePageGuess guess = DetectCodePage(line);
            EXPECT_EQ(guess.codePage, codePage.expected);
            // Being right is not enough for a full line; the guess must also be confident, and the
            // confidence may not exceed 1.
            EXPECT_GT(guess.confidence, 0.9);
            EXPECT_LE(guess.confidence, 1.0);
        }
    }
}

TEST(CodePageDetectTest, NineInTenSingleWordsAreRight) {
    for (const Sample& codePage : kSamples) {
        SCOPED_TRACE(codePage.iconvName);
        Tally tally;
        for (const std::string& word : kWords) {
            ASSERT_GE(CountLetters(word), 5) << word;
            tally.count(word, codePage.expected, DetectCodePage(Encode(word, codePage.iconvName)));
        }
        // Nine in ten without fractions: of the 106 words at least 96 must be right, as 96 * 10 =
        // 960 reaches 106 * 9 = 954 and 95 * 10 does not. The other ten may be unsure or wrong.
        EXPECT_GE(tally.right * 10, tally.total() * 9)
            << tally.right << " right, " << tally.unsure << " unsure, " << tally.wrong
            << " wrong:" << tally.wrongOnes;
    }
}

TEST(CodePageDetectTest, FileOfAFewLinesIsNeverWrong) {
    for (const Sample& codePage : kSamples) {
        SCOPED_TRACE(codePage.iconvName);
        Tally tally;
        // Every run of three neighbouring lines, and every run of three words, makes a small file.
        for (std::size_t i = 0; i + 3 <= kSentences.size(); ++i) {
            std::string file = "# " + std::to_string(i) + "\r\n";
            for (std::size_t j = i; j < i + 3; ++j) {
                file +=
                    "{" + std::to_string(j) + "}{}{" + Encode(kSentences[j], codePage.iconvName) + "}\r\n";
            }
            tally.count(kSentences[i], codePage.expected, DetectCodePage(file));
        }
        // The 106 words give 104 more runs, so each code page is judged on 134 small files.
        for (std::size_t i = 0; i + 3 <= kWords.size(); ++i) {
            std::string file;
            for (std::size_t j = i; j < i + 3; ++j) {
                file += "{" + std::to_string(j) + "}{}{" + Encode(kWords[j], codePage.iconvName) + "}\r\n";
            }
            // A run is recorded under its first word, so a failure names where the run starts and
            // not all three of its words.
            tally.count(kWords[i], codePage.expected, DetectCodePage(file));
        }
        // Stricter than for single words: no file may be wrong, and at least 121 of the 134 must
        // be right, which leaves room for 13 unsure ones.
        EXPECT_EQ(tally.wrong, 0) << tally.wrongOnes;
        EXPECT_GE(tally.right * 10, tally.total() * 9) << tally.unsure << " unsure of " << tally.total();
    }
}

TEST(CodePageDetectTest, KeysAndBracesCarryNoSignal) {
    const std::string word = Encode("сундук", "KOI8-R");
    const CodePageGuess bare = DetectCodePage(word);
    // Adds a Latin key, braces, line breaks and a comment line around the same word. Even the
    // confidence must stay equal, so ASCII bytes may not weigh in at all.
    const CodePageGuess framed = DetectCodePage("{chest_open_1}{}{" + word + "}\r\n#{xxx}{}{}\r\n");
    EXPECT_EQ(bare.codePage, framed.codePage);
    EXPECT_DOUBLE_EQ(bare.confidence, framed.confidence);
}

TEST(CodePageDetectTest, BytesNoCodePageUsesForTextAreUnsureNotAGuess) {
    // Pseudo-graphics in every one of the three readings.
    EXPECT_TRUE(IsUnsure(DetectCodePage("\xB0\xB1\xB2\xB0\xB1\xB2\xB0\xB1")));
}

TEST(CodePageDetectTest, NamesAreTheOnesPrinted) {
    // The fields are the code page, the ASCII flag and the confidence, in that order. Both guesses
    // without a code page differ in the flag alone as far as the name goes.
    const std::pair<CodePageGuess, std::string_view> cases[] = {
        {{CodePage::Dos866, false, 1.0}, "DOS866"}, {{CodePage::Win1251, false, 1.0}, "WIN1251"},
        {{CodePage::Koi8R, false, 1.0}, "KOI8-R"},  {{std::nullopt, true, 1.0}, "ASCII"},
        {{std::nullopt, false, 0.5}, "UNSURE"},
    };
    for (const auto& [guess, name] : cases) {
        EXPECT_EQ(GuessName(guess), name);
    }
}

TEST(CodePageDetectTest, FourLettersAreEnoughThreeAreNot) {
    // The shortest words told apart: four letters whose readings differ clearly in every code page.
    for (const Sample& codePage : kSamples) {
        SCOPED_TRACE(codePage.iconvName);
        // Together with the three-letter word below this fixes the threshold from both sides; a
        // change to the detector's minimum breaks one or the other.
        EXPECT_EQ(DetectCodePage(Encode("мама", codePage.iconvName)).codePage, codePage.expected);
        EXPECT_EQ(DetectCodePage(Encode("Мама", codePage.iconvName)).codePage, codePage.expected);
        EXPECT_TRUE(IsUnsure(DetectCodePage(Encode("мам", codePage.iconvName))));
    }
}

TEST(CodePageDetectTest, ASampleIsTheWholeOfASmallTextAndBoundedPiecesOfALargeOne) {
    struct Piece {
        std::uint64_t offset;
        std::size_t length;
    };
    // The switch lies at 256 KiB: exactly that much is read in one piece, and one byte more in 16.
    // At 8 GiB there are still 16, so the cost no longer grows with the file.
    const struct {
        std::uint64_t size;
        std::size_t pieces;
    } cases[] = {{0, 1}, {1000, 1}, {256 * 1024, 1}, {256 * 1024 + 1, 16}, {std::uint64_t{8} << 30, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<Piece> read;
        const std::string sample =
            SampleOf(c.size, [&](std::uint64_t offset, std::size_t length, std::string& to) {
                read.push_back({offset, length});
                to.append(length, 'x');
            });
        ASSERT_EQ(read.size(), c.pieces);
        EXPECT_EQ(read.front().offset, 0u);
        // The first piece starts the text and the last one ends it, so neither end goes unseen. An
        // empty text gives one piece of length 0 that meets both conditions.
        EXPECT_EQ(read.back().offset + read.back().length, c.size);
        // Sixteen pieces of 16 KiB with one line break each make 262160 bytes at most, which also
        // covers a text of 256 KiB taken whole.
        EXPECT_LE(sample.size(), std::size_t{16} * (16 * 1024 + 1));
        for (std::size_t i = 1; i < read.size(); ++i) {
            // Pieces come in ascending order and never overlap, so no bytes count twice.
            EXPECT_GE(read[i].offset, read[i - 1].offset + read[i - 1].length);
        }
        // Every piece of several ends in a line break, so that no word is made of two halves.
        EXPECT_EQ(static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')),
                  c.pieces > 1 ? c.pieces : 0);
    }
}

// A large file whose sample misses its only Russian text is read whole; one the sample settles is not.
TEST(CodePageDetectTest, AFileIsReadWholeOnlyWhereItsSampleIsUnsure) {
    const std::string russian = Encode("Сохранить игру перед выходом? Загрузка уровня. ", "CP1251");
    std::string file(std::size_t{1} << 20, 'x');
    // Between the sample's first two pieces, which are 16 KiB at 0 and at about 68 KiB.
    file.replace(32 * 1024, russian.size(), russian);
    // The sample holds nothing but x and so reports ASCII, not unsure. That answer has to lead to
    // reading the whole file as well, or the Russian text would be missed.
    ASSERT_TRUE(DetectSampled(file).ascii);
    EXPECT_EQ(DetectFileCodePage(file).codePage, CodePage::Win1251);

    // In the first piece, as CP866, and as Windows-1251 where the sample does not look.
    std::string settled(std::size_t{1} << 20, 'x');
    const std::string dos = Encode("Сохранить игру перед выходом? Загрузка уровня. ", "CP866");
    settled.replace(0, dos.size(), dos);
    // Some 600 copies of the 47-byte text fill the gap after the first piece. The last one ends
    // just past 60 KiB, still short of the second piece, so the sample sees only the CP866
    // sentence at the start.
    for (std::size_t at = 32 * 1024; at < 60 * 1024; at += russian.size()) {
        settled.replace(at, russian.size(), russian);
    }
    // The whole text and its sample are made to disagree on purpose. The CP866 answer on the next
    // line can then only come from the sample, which shows that the rest was not consulted.
    EXPECT_EQ(DetectCodePage(settled).codePage, CodePage::Win1251);
    EXPECT_EQ(DetectFileCodePage(settled).codePage, CodePage::Dos866);
}

// Detection against an expected code page reads a text once where no other could come out with the
// confidence asked for; where one could, its guess is DetectCodePage's. On sentences and words in each
// code page, pasted into each other, in capitals, and on random bytes.
TEST(CodePageDetectTest, DetectionAgainstACodePageTellsAnotherOneAsDetectionDoes) {
    std::vector<std::string> texts;
    for (const Sample& sample : kSamples) {
        for (const std::string& sentence : kSentences) {
            texts.push_back(Encode(sentence, sample.iconvName));
        }
        for (const std::string& word : kWords) {
            texts.push_back("{100}{}{" + Encode(word, sample.iconvName) + "}");
        }
    }
    // A fixed seed, so that a failing text turns up again on the next run.
    std::mt19937 random(4);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes(random() % 48, ' ');
        for (char& ch : bytes) {
            // About one byte in three comes from 0x20 to 0x7F and the rest from 0x80 to 0xFF, so
            // high bytes prevail without forming words.
            ch = static_cast<char>(random() % 3 == 0 ? 0x20 + random() % 0x60 : 0x80 + random() % 0x80);
        }
        texts.push_back(bytes);
        // Joins two texts from the list so far, which may themselves be joined ones, so that one
        // text can mix several code pages.
        texts.push_back(texts[random() % (texts.size() - 1)] + " " + texts[random() % (texts.size() - 1)]);
    }
    std::size_t other = 0;
    for (const std::string& text : texts) {
        for (const CodePage expected : kCodePages) {
            for (const double confidence : {0.99, 0.6}) {
                const CodePageGuess full = DetectCodePage(text);
                const CodePageGuess against = DetectCodePageAgainst(text, expected, confidence);
                // The case the shortcut must not miss: full detection names a code page other than
                // the expected one, with at least the confidence asked for.
                const bool tellsAnother =
                    full.codePage && *full.codePage != expected && full.confidence >= confidence;
                other += tellsAnother ? 1 : 0;
                // Where either side has something to tell, both must agree to the last digit.
                // Otherwise the shortcut may return no code page although full detection names the
                // expected one or is less confident than asked.
                if (tellsAnother || against.codePage) {
                    EXPECT_EQ(against.codePage, full.codePage) << text;
                    EXPECT_EQ(against.confidence, full.confidence) << text;
                }
                // Whether a text is ASCII must come out the same in all cases, shortcut or not.
                EXPECT_EQ(against.ascii, full.ascii) << text;
            }
        }
    }
    // Keeps the comparison from passing idly: over a thousand checks must have met a text that
    // clearly reads as another code page.
    EXPECT_GT(other, 1000u);
}

TEST(CodePageDetectTest, ATextReadsAsAnotherCodePageOnlyWhenItIsClearlyTextInIt) {
    for (const Sample& written : kSamples) {
        const std::string text = Encode("Сохранить игру перед выходом?", written.iconvName);
        for (const Sample& expected : kSamples) {
            SCOPED_TRACE(std::string(written.iconvName) + " taken as " + expected.iconvName);
            // A text in the expected code page gives no answer, and one in another gives the code
            // page it was written in. The optional is spelled out because both branches of the
            // conditional need a common type.
            EXPECT_EQ(ReadsAsAnother(text, expected.expected),
                      written.expected == expected.expected ? std::nullopt
                                                            : std::optional<CodePage>(written.expected));
        }
    }
    // Holds each byte value once, zero included, which std::string stores like any other
    // character.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    const struct {
        const char* what;
        std::string text;
    } unclear[] = {
        {"ASCII", "{1}{}{Yes}"},
        {"two letters", "{1}{}{\xE4\xE0}"},
        {"pseudo-graphics", "\xB0\xB1\xB2\xB0\xB1\xB2\xB0\xB1"},
        {"every byte once", everyByte},
    };
    for (const auto& c : unclear) {
        SCOPED_TRACE(c.what);
        for (const CodePage expected : kCodePages) {
            // ASCII, too few letters and bytes that form no text must give no answer whatever is
            // expected; silence here means that nothing speaks clearly against the expected code
            // page.
            EXPECT_EQ(ReadsAsAnother(c.text, expected), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace lexmeld
