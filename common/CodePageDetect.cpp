#include "common/CodePageDetect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lexmeld {
namespace {

// Letters are numbered а = 0 ... я = 31 in alphabetical order, ё = 32 (as the code page model numbers
// them); case is kept apart.
constexpr int kLetterCount = 33;
constexpr std::uint8_t kYo = 32;

// Occurrences per 100000 letters of Russian prose. ё is set well above its share in print because
// message files of games write it often.
constexpr std::array<double, kLetterCount> kLetterFrequency = {
    8010, 1590, 4540, 1700,  2980, 8450, 940,  1650, 7350, 1210, 3490,  // а б в г д е ж з и й к
    4400, 3210, 6700, 10970, 2810, 4730, 5470, 6260, 2620, 260,  970,   // л м н о п р с т у ф х
    480,  1440, 730,  360,   40,   1900, 1740, 320,  640,  2010, 150,   // ц ч ш щ ъ ы ь э ю я ё
};

enum class ByteKind : std::uint8_t { Other, Symbol, Letter };

struct ByteClass {
    ByteKind kind = ByteKind::Other;
    std::uint8_t letter = 0;
    bool upper = false;
};

// What each byte from 0x80 up means in one code page.
using HighBytes = std::array<ByteClass, 128>;

constexpr void setSymbols(HighBytes& table, std::initializer_list<int> bytes) {
    for (const int byte : bytes) {
        table[static_cast<std::size_t>(byte - 0x80)].kind = ByteKind::Symbol;
    }
}

constexpr void setSymbolRange(HighBytes& table, int first, int last) {
    for (int byte = first; byte <= last; ++byte) {
        table[static_cast<std::size_t>(byte - 0x80)].kind = ByteKind::Symbol;
    }
}

// The letters as the code page places them, and the other bytes that text in it uses.
constexpr HighBytes LettersAndSymbols(CodePage codePage) {
    HighBytes table{};
    for (int byte = 0x80; byte < 0x100; ++byte) {
        if (const std::optional<Letter> letter = LetterAt(codePage, static_cast<std::uint8_t>(byte))) {
            table[static_cast<std::size_t>(byte - 0x80)] = {ByteKind::Letter, letter->index, letter->upper};
        }
    }
    switch (codePage) {
        case CodePage::Dos866:
            // Pseudo-graphics, degree, dot, numero sign and no-break space.
            setSymbolRange(table, 0xB0, 0xDF);
            setSymbols(table, {0xF8, 0xF9, 0xFA, 0xFC, 0xFF});
            break;
        case CodePage::Win1251:
            // Typographic quotes, dashes, ellipsis, bullet, no-break space, numero sign and the like.
            setSymbols(table, {0x84, 0x85, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x99,
                               0x9B, 0xA0, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0, 0xB1, 0xB7, 0xB9, 0xBB});
            break;
        case CodePage::Koi8R:
            // Pseudo-graphics, no-break space, degree, dot, numero sign, copyright.
            setSymbolRange(table, 0x80, 0xA2);
            setSymbolRange(table, 0xA4, 0xB2);
            setSymbolRange(table, 0xB4, 0xBF);
            break;
    }
    return table;
}

constexpr std::array<HighBytes, 3> kCodePageBytes = {
    LettersAndSymbols(kCodePages[0]), LettersAndSymbols(kCodePages[1]), LettersAndSymbols(kCodePages[2])};

// Log-probabilities, in nats, of what a byte above 0x7F can be under a code page.
constexpr double kSymbolLogProb = -6.0;  // a legitimate symbol of the code page
constexpr double kOtherLogProb = -11.0;  // a byte that text in this code page hardly ever holds

// Which case patterns words take: most are lower case, some capitalised, a few in capitals.
constexpr double kLowerWordLogProb = -0.29;
constexpr double kCapitalisedWordLogProb = -1.6;
constexpr double kCapitalsWordLogProb = -3.0;
constexpr double kLowerToUpperLogProb = -7.0;  // for each capital that follows a small letter

// Letter sequences Russian spelling almost never has.
constexpr double kUnlikelyPairLogProb = -4.6;
constexpr double kUnlikelyStartLogProb = -4.6;

// A sampled detection looks at this many pieces of this size.
constexpr std::size_t kSamplePieces = 16;
constexpr std::size_t kSamplePiece = std::size_t{16} * 1024;

// A text reads as another code page only when at least this share of its bytes above 0x7F are letters
// there: bytes of every kind (a table of them, a binary file) can make the detector sure of a code
// page without being text in it.
constexpr double kMinLetterShare = 0.75;

// Below these the answer is Unsure.
constexpr int kMinLetters = 4;
constexpr double kMinMargin = 2.3;

enum class Sound : std::uint8_t { Vowel, Consonant, Sign, ShortI };

constexpr Sound SoundOf(std::uint8_t letter) {
    switch (letter) {  // а е и о у ы э ю я ё; ъ ь; й
        case 0:
        case 5:
        case 8:
        case 14:
        case 19:
        case 27:
        case 29:
        case 30:
        case 31:
        case kYo:
            return Sound::Vowel;
        case 26:
        case 28:
            return Sound::Sign;
        case 9:
            return Sound::ShortI;
        default:
            return Sound::Consonant;
    }
}

constexpr std::uint8_t kYery = 27;  // ы

std::array<double, kLetterCount> LetterLogProbs() {
    double total = 0;
    for (const double f : kLetterFrequency) {
        total += f;
    }
    std::array<double, kLetterCount> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = std::log(kLetterFrequency[i] / total);
    }
    return result;
}

// A byte above 0x7F as one code page reads it, with what the detector adds up for it.
struct ScoredByte {
    ByteKind kind = ByteKind::Other;
    Sound sound = Sound::Consonant;
    std::uint8_t letter = 0;
    bool upper = false;
    double logProb = kOtherLogProb;  ///< of the letter, or of the symbol or other byte
};

using ScoredBytes = std::array<ScoredByte, 128>;

std::array<ScoredBytes, 3> ScoredCodePages() {
    const std::array<double, kLetterCount> letterLogProbs = LetterLogProbs();
    std::array<ScoredBytes, 3> tables{};
    for (std::size_t page = 0; page < tables.size(); ++page) {
        for (std::size_t i = 0; i < 128; ++i) {
            const ByteClass& c = kCodePageBytes[page][i];
            ScoredByte& scored = tables[page][i];
            scored.kind = c.kind;
            scored.sound = SoundOf(c.letter);
            scored.letter = c.letter;
            scored.upper = c.upper;
            scored.logProb = c.kind == ByteKind::Letter ? letterLogProbs[c.letter]
                             : c.kind == ByteKind::Symbol ? kSymbolLogProb
                                                          : kOtherLogProb;
        }
    }
    return tables;
}

// The log-likelihood of the bytes above 0x7F of a text, read in one code page.
class Reading {
public:
    explicit Reading(const ScoredBytes& bytes) : m_bytes(bytes) {}

    void add(std::uint8_t byte) {
        if (byte < 0x80) {
            endWord();
            return;
        }
        const ScoredByte& c = m_bytes[byte - 0x80u];
        if (c.kind != ByteKind::Letter) {
            endWord();
            m_score += c.logProb;
            return;
        }
        m_score += c.logProb + pairLogProb(c);
        if (m_letters == 0) {
            m_firstUpper = c.upper;
        } else if (c.upper && !m_previousUpper) {
            m_score += kLowerToUpperLogProb;
        }
        m_upperCount += c.upper ? 1 : 0;
        m_previousUpper = c.upper;
        m_previousSound = c.sound;
        ++m_letters;
        ++m_totalLetters;
    }

    void endWord() {
        if (m_letters > 0) {
            if (m_upperCount == 0) {
                m_score += kLowerWordLogProb;
            } else if (m_upperCount == m_letters && m_letters > 1) {
                m_score += kCapitalsWordLogProb;
            } else if (m_firstUpper) {
                m_score += kCapitalisedWordLogProb;
            }
        }
        m_letters = 0;
        m_upperCount = 0;
    }

    double score() const { return m_score; }
    int letters() const { return m_totalLetters; }

private:
    double pairLogProb(const ScoredByte& c) const {
        const Sound sound = c.sound;
        if (m_letters == 0) {
            return sound == Sound::Sign || c.letter == kYery ? kUnlikelyStartLogProb : 0.0;
        }
        const Sound previous = m_previousSound;
        if (sound == Sound::Sign && previous != Sound::Consonant) {
            return kUnlikelyPairLogProb;
        }
        if (c.letter == kYery && previous != Sound::Consonant) {
            return kUnlikelyPairLogProb;
        }
        if (sound == Sound::ShortI && previous != Sound::Vowel) {
            return kUnlikelyPairLogProb;
        }
        return 0.0;
    }

    const ScoredBytes& m_bytes;
    double m_score = 0.0;
    int m_letters = 0;  // of the current word
    int m_totalLetters = 0;
    int m_upperCount = 0;
    bool m_firstUpper = false;
    bool m_previousUpper = false;
    Sound m_previousSound = Sound::Consonant;
};

const std::array<ScoredBytes, 3>& Scored() {
    static const std::array<ScoredBytes, 3> scored = ScoredCodePages();
    return scored;
}

bool AnyHighByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char ch) { return static_cast<std::uint8_t>(ch) >= 0x80; });
}

Reading ReadingOf(std::string_view bytes, const ScoredBytes& scored) {
    Reading reading(scored);
    for (const char ch : bytes) {
        reading.add(static_cast<std::uint8_t>(ch));
    }
    reading.endWord();
    return reading;
}

/// What each byte adds to a reading at the most: its log-probability from 0x80 up, 0 below.
using ByteBounds = std::array<double, 256>;

std::array<ByteBounds, 3> BoundsOf(const std::array<ScoredBytes, 3>& scored) {
    std::array<ByteBounds, 3> bounds{};
    for (std::size_t page = 0; page < bounds.size(); ++page) {
        for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
            bounds[page][byte] = scored[page][byte - 0x80].logProb;
        }
    }
    return bounds;
}

/// At least the score a reading gives the text: what its bytes above 0x7F add up to, without what the
/// shape of the words takes off (all of which is at most 0). Added up in four sums side by side, as the
/// order does not matter for a bound.
double MostScore(std::string_view bytes, const ByteBounds& bounds) {
    std::array<double, 4> sums{};
    std::size_t i = 0;
    for (; i + sums.size() <= bytes.size(); i += sums.size()) {
        for (std::size_t k = 0; k < sums.size(); ++k) {
            sums[k] += bounds[static_cast<std::uint8_t>(bytes[i + k])];
        }
    }
    for (; i < bytes.size(); ++i) {
        sums[0] += bounds[static_cast<std::uint8_t>(bytes[i])];
    }
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// More than the rounding of sums of a few thousand terms could ever make a score differ by.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

CodePageGuess DetectCodePage(std::string_view bytes) {
    if (!AnyHighByte(bytes)) {
        return {std::nullopt, true, 1.0};
    }
    // One reading at a time over the whole text keeps each reading's state in registers.
    std::array<Reading, 3> readings = {ReadingOf(bytes, Scored()[0]), ReadingOf(bytes, Scored()[1]),
                                       ReadingOf(bytes, Scored()[2])};

    std::size_t best = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].score() > readings[best].score()) {
            best = i;
        }
    }
    // The share of the best reading when the three are weighed by their likelihoods.
    double sum = 0.0;
    double margin = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const double difference = readings[i].score() - readings[best].score();
        sum += std::exp(difference);
        if (i != best) {
            margin = std::fmin(margin, -difference);
        }
    }
    const double confidence = 1.0 / sum;
    if (readings[best].letters() < kMinLetters || margin < kMinMargin) {
        return {std::nullopt, false, confidence};
    }
    return {kCodePages[best], false, confidence};
}

CodePageGuess DetectCodePageAgainst(std::string_view bytes, CodePage expected, double confidence) {
    if (!AnyHighByte(bytes)) {
        return {std::nullopt, true, 1.0};
    }
    // Another code page comes out with `confidence` only when it reads the text so much likelier than
    // `expected` does: then the share of `expected` is at most 1 - confidence of that of the other.
    const double ahead = std::log(confidence / (1.0 - confidence)) - kRoundingSlack;
    const auto own = static_cast<std::size_t>(std::find(kCodePages.begin(), kCodePages.end(), expected) -
                                              kCodePages.begin());
    static const std::array<ByteBounds, 3> bounds = BoundsOf(Scored());
    const double ownScore = ReadingOf(bytes, Scored()[own]).score();
    for (std::size_t other = 0; other < kCodePages.size(); ++other) {
        if (other != own && MostScore(bytes, bounds[other]) - ownScore >= ahead) {
            return DetectCodePage(bytes);
        }
    }
    return {std::nullopt, false, 0.0};
}

std::string SampleOf(std::uint64_t size, const ReadPiece& read) {
    std::string sample;
    if (size <= kSamplePieces * kSamplePiece) {
        read(0, static_cast<std::size_t>(size), sample);
        return sample;
    }
    sample.reserve(kSamplePieces * (kSamplePiece + 1));
    for (std::size_t i = 0; i < kSamplePieces; ++i) {
        read(i * (size - kSamplePiece) / (kSamplePieces - 1), kSamplePiece, sample);
        // Pieces are cut anywhere; a break between them keeps two half words from making one.
        sample.push_back('\n');
    }
    return sample;
}

std::string SampleOf(std::string_view bytes) {
    return SampleOf(bytes.size(), [bytes](std::uint64_t offset, std::size_t length, std::string& sample) {
        sample.append(bytes.substr(static_cast<std::size_t>(offset), length));
    });
}

CodePageGuess DetectSampled(std::string_view bytes) {
    if (bytes.size() <= kSamplePieces * kSamplePiece) {
        return DetectCodePage(bytes);
    }
    return DetectCodePage(SampleOf(bytes));
}

CodePageGuess DetectFileCodePage(std::string_view bytes) {
    // The sample settles nearly every file at once; only where it is unsure is the whole text read.
    const CodePageGuess guess = DetectSampled(bytes);
    return guess.codePage || bytes.size() <= kSamplePieces * kSamplePiece ? guess : DetectCodePage(bytes);
}

std::optional<CodePage> ReadsAsAnother(std::string_view text, CodePage expected) {
    const CodePageGuess guess = DetectCodePage(text);
    if (!guess.codePage || *guess.codePage == expected) {
        return std::nullopt;
    }
    std::size_t high = 0;
    std::size_t letters = 0;
    for (const char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        if (byte >= 0x80) {
            ++high;
            letters += LetterAt(*guess.codePage, byte) ? 1 : 0;
        }
    }
    if (static_cast<double>(letters) < kMinLetterShare * static_cast<double>(high)) {
        return std::nullopt;
    }
    return guess.codePage;
}

std::string_view GuessName(const CodePageGuess& guess) {
    if (guess.codePage) {
        return Caption(*guess.codePage);
    }
    return guess.ascii ? "ASCII" : "UNSURE";
}

}  // namespace lexmeld
