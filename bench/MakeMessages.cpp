// Writes a large, realistic message file for benchmarks: Cyrillic message lines "{key}{}{text}"
// with CR LF line ends, section comments, and continuation lines (a line break followed by a blank).
// The keys, the line structure and the letters depend only on the seed and the size, so two files
// made with the same seed and size in different code pages hold the same keys and the same lines.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"

namespace {

constexpr const char* kUsage =
    "usage: lexmeld-make-messages [--no-continuations] [--print-lines] OUTPUT SIZE_MIB CODE_PAGE SEED\n"
    "\n"
    "  OUTPUT              the file to write (replaced if it exists)\n"
    "  SIZE_MIB            its size in MiB, e.g. 64 or 0.5 (the file ends at the last whole line\n"
    "                      that fits; about 16000 lines per MiB)\n"
    "  CODE_PAGE           dos866, win1251 or koi8r (or another name of one, such as cp866)\n"
    "  SEED                a whole number; the same seed and size give the same keys and lines in\n"
    "                      every code page\n"
    "  --no-continuations  no continuation lines (CR LF followed by a blank)\n"
    "  --print-lines       print only the number of lines written (CR LF ends), for scripts;\n"
    "                      otherwise a summary for people\n";

// Word list in UTF-8; only Russian letters and ASCII.
constexpr const char* kWords[] = {
    "файл",     "сообщение",  "ошибка",    "сохранить", "открыть", "закрыть",   "настройки",  "игра",
    "уровень",  "миссия",     "задание",   "выполнено", "нажмите", "клавишу",   "продолжить", "выход",
    "загрузка", "пожалуйста", "подождите", "нет",       "да",      "отмена",    "новый",      "старый",
    "персонаж", "оружие",     "патроны",   "здоровье",  "броня",   "деньги",    "карта",      "ключ",
    "дверь",    "заперта",    "найдите",   "способ",    "пройти",  "дальше",    "враг",       "рядом",
    "ёлка",     "ещё",        "объект",    "съёмка",    "щит",     "чужой",     "шкаф",       "юг",
    "Москва",   "Ёжик",       "Эхо",       "Юрий",      "Щука",    "Хранилище", "Центр",      "Шахта",
    "с",        "в",          "и",         "на",        "для",     "от",        "к",          "по",
    "%s",       "%d",         "(%d/%d)",   "100%",      "-",       "OK",        "F1",         "Esc",
};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Three of the seven entries are empty, so about three keys in seven are bare numbers.
constexpr const char* kKeyPrefixes[] = {"", "", "", "MSG_", "MENU_", "HINT_", "ITEM_"};
constexpr std::size_t kKeyPrefixCount = sizeof(kKeyPrefixes) / sizeof(kKeyPrefixes[0]);

// Same numbers for the same seed on every platform.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    // Steps the state by a fixed odd constant, then mixes a copy of it. The additions and
    // multiplications wrap at 64 bits, which unsigned arithmetic defines.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1; bound must not be 0, since it divides.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t m_state;
};

struct Arguments {
    std::string output;
    std::uint64_t sizeBytes = 0;
    lexmeld::CodePage codePage = lexmeld::CodePage::Win1251;
    std::uint64_t seed = 0;
    bool continuations = true;
    bool printLines = false;
};

// Options may stand anywhere among the four positional arguments. On false the arguments may be
// partly filled in, and main prints the usage text after any message given here.
bool Parse(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-continuations") {
            arguments.continuations = false;
        } else if (arg == "--print-lines") {
            // A lone "-" falls through to the positional arguments; anything longer that starts
            // with a dash must be a known option.
            arguments.printLines = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            std::fprintf(stderr, "lexmeld-make-messages: unknown option %s\n", argv[i]);
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 4) {
        return false;
    }
    arguments.output = positional[0];
    char* end = nullptr;
    const std::string size(positional[1]);
    const double mib = std::strtod(size.c_str(), &end);
    // Written as !(mib > 0) so that NaN is refused too. The upper bound, 2^40 bytes, also shuts
    // out infinity and keeps the cast below in range.
    if (end == size.c_str() || *end != '\0' || !(mib > 0) || mib > 1024 * 1024) {
        std::fprintf(stderr, "lexmeld-make-messages: SIZE_MIB must be a positive number, not %s\n",
                     size.c_str());
        return false;
    }
    arguments.sizeBytes = static_cast<std::uint64_t>(mib * 1024 * 1024);
    const std::optional<lexmeld::CodePage> codePage = lexmeld::CodePageNamed(positional[2]);
    if (!codePage) {
        std::fprintf(stderr, "lexmeld-make-messages: CODE_PAGE must be dos866, win1251 or koi8r\n");
        return false;
    }
    arguments.codePage = *codePage;
    const std::string seed(positional[3]);
    // strtoull reports overflow through errno and never clears it, so it is cleared first.
    errno = 0;
    arguments.seed = std::strtoull(seed.c_str(), &end, 10);
    if (seed.empty() || *end != '\0' || errno != 0 || seed.front() == '-') {
        std::fprintf(stderr, "lexmeld-make-messages: SEED must be a whole number, not %s\n", seed.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before parsing, so it works whatever else is on the command line.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The words are encoded once, before the loop. The loop then draws only indexes, so the random
    // sequence is the same for every code page.
    std::vector<std::string> words;
    for (const char* word : kWords) {
        words.push_back(lexmeld::EncodeUtf8(arguments.codePage, word).bytes);
    }
    const std::string sectionWord = lexmeld::EncodeUtf8(arguments.codePage, "Раздел").bytes;

    // Binary mode keeps each CR LF exactly as it is built below.
    std::FILE* out = std::fopen(arguments.output.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "lexmeld-make-messages: cannot write %s: %s\n", arguments.output.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // Static, because the stream uses this buffer until fclose and 1 MiB is a lot for the stack.
    // setvbuf has to come before the first write.
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

    // The order and number of draws from here on decide the file: adding, removing or moving one
    // changes what every seed produces.
    SplitMix64 random(arguments.seed);
    std::uint64_t written = 0;
    std::uint64_t lines = 0;
    std::uint64_t messages = 0;
    std::uint64_t key = 1000 + random.below(9000);
    std::uint64_t section = 0;
    std::string block;
    bool writeFailed = false;
    for (;;) {
        // One block is a message with its section comment, if any, and its continuation line. It
        // is built in memory so that its size is known before anything is written.
        block.clear();
        std::uint64_t blockLines = 0;
        // Every few dozen messages a section starts with a comment line.
        if (messages % 48 == 0) {
            // The first 40 words are the first five rows of the list.
            block += "# " + sectionWord + " " + std::to_string(++section) + ": " + words[random.below(40)] +
                     "\r\n";
            ++blockLines;
        }
        // The number grows by 1 to 4 each time, so keys never repeat, whatever prefix they get:
        // after 1000 comes 1001 to 1004.
        key += 1 + random.below(4);
        block += "{";
        block += kKeyPrefixes[random.below(kKeyPrefixCount)];
        block += std::to_string(key) + "}{}{";
        // Gives 4 to 13 words.
        const std::size_t wordCount = 4 + random.below(10);
        // Some longer messages wrap onto a continuation line.
        const std::size_t wrapAfter = random.below(100) < 10 ? 1 + random.below(wordCount - 1) : 0;
        for (std::size_t w = 0; w < wordCount; ++w) {
            if (w > 0) {
                // The line break goes before the space that separates the words, so the new line
                // starts with the blank that marks a continuation.
                if (w == wrapAfter && arguments.continuations) {
                    block += "\r\n";
                    ++blockLines;
                }
                block += ' ';
            }
            block += words[random.below(kWordCount)];
        }
        // A full stop, an exclamation mark and nothing each come up about a third of the time; the
        // second draw is made only when the first is not 0.
        block += random.below(3) == 0 ? "." : random.below(2) == 0 ? "!" : "";
        block += "}\r\n";
        ++blockLines;
        // A block that would pass the limit is dropped whole, its section comment included, before
        // the counters change. With 100 bytes left, a block of 101 ends the file.
        if (written + block.size() > arguments.sizeBytes) {
            break;
        }
        if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
            writeFailed = true;
            break;
        }
        written += block.size();
        // Counts CR LF ends, not messages: a wrapped message that opens a section adds 3.
        lines += blockLines;
        ++messages;
    }
    // fclose comes first in the test so that the file is closed even after a failed write. It also
    // flushes the buffer, so a full disk may show up only here.
    if (std::fclose(out) != 0 || writeFailed) {
        std::fprintf(stderr, "lexmeld-make-messages: cannot write %s: %s\n", arguments.output.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // Reached when even the first block, a section comment and a message, was over the limit.
    if (written == 0) {
        std::fprintf(stderr, "lexmeld-make-messages: SIZE_MIB is too small for one message\n");
        return 1;
    }
    if (arguments.printLines) {
        std::printf("%llu\n", static_cast<unsigned long long>(lines));
        return 0;
    }
    std::printf("%s: %llu bytes, %llu lines, %llu messages\n", arguments.output.c_str(),
                static_cast<unsigned long long>(written), static_cast<unsigned long long>(lines),
                static_cast<unsigned long long>(messages));
    return 0;
}
