#include "exchange/CFormat.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lexmeld {
namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

/// The kind of argument a conversion takes, as gettext tells them apart: signed and unsigned
/// integers, floating point, characters, strings, pointers; the length modifiers go before it.
char ArgumentKind(char conversion) {
    switch (conversion) {
        case 'd':
        case 'i':
            return 'd';
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return 'u';
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return 'f';
        default:
            return conversion;
    }
}

/// Reads a text's directives one by one and keeps what the verdict needs.
class FormatReader {
public:
    explicit FormatReader(std::string_view text) : m_text(text) {}

    bool isFormat() {
        for (m_at = m_text.find('%'); m_at != std::string_view::npos; m_at = m_text.find('%', m_at)) {
            ++m_at;
            if (!directive()) {
                return false;
            }
        }
        return m_arguments > 0 && numberedInOrder();
    }

private:
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    /// Digits and a "$" at the read position: the argument number, read past; nullopt when there is
    /// none (the read position stays then).
    std::optional<std::size_t> argumentNumber() {
        std::size_t end = m_at;
        std::size_t number = 0;
        while (end < m_text.size() && IsDigit(m_text[end]) && number < 10000) {
            number = number * 10 + static_cast<std::size_t>(m_text[end] - '0');
            ++end;
        }
        if (end == m_at || end >= m_text.size() || m_text[end] != '$') {
            return std::nullopt;
        }
        m_at = end + 1;
        return number;
    }

    /// An argument of kind `kind` taken by the directive, numbered or not; false when numbered and
    /// unnumbered mix or the number is 0.
    bool take(std::optional<std::size_t> number, std::string kind) {
        if (number == 0u || (number ? m_unnumbered > 0 : !m_numbers.empty())) {
            return false;
        }
        if (number) {
            m_numbers.emplace_back(*number, std::move(kind));
        } else {
            ++m_unnumbered;
        }
        ++m_arguments;
        return true;
    }

    /// A "*" width or precision at the read position, read past, with the argument it takes.
    bool star(bool& ok) {
        if (peek() != '*') {
            return false;
        }
        ++m_at;
        ok = take(argumentNumber(), "d");
        return true;
    }

    /// The directive after a "%"; false for one gettext does not accept, or one that looks unmeant.
    bool directive() {
        const std::size_t start = m_at;
        const std::optional<std::size_t> number = argumentNumber();
        bool ok = true;
        bool padding = false;
        for (; std::string_view(" +-#0'").find(peek()) != std::string_view::npos; ++m_at) {
            // A blank after "%" is far likelier a percent sign before a word than the blank flag.
            if (peek() == ' ') {
                return false;
            }
            padding = padding || peek() == '-' || peek() == '0';
        }
        const std::size_t widthStart = m_at;
        if (!star(ok)) {
            while (IsDigit(peek())) {
                ++m_at;
            }
        }
        // "-" and "0" pad to a width; without one they do nothing, and "%-encoding" is a word.
        if (padding && m_at == widthStart) {
            return false;
        }
        if (peek() == '.') {
            ++m_at;
            if (!star(ok)) {
                while (IsDigit(peek())) {
                    ++m_at;
                }
            }
        }
        if (!ok) {
            return false;
        }
        const std::size_t lengthStart = m_at;
        while (std::string_view("hlLqjzZt").find(peek()) != std::string_view::npos) {
            ++m_at;
        }
        std::string kind(m_text.substr(lengthStart, m_at - lengthStart));
        const char conversion = peek();
        ++m_at;
        if (conversion == '%') {
            // "%%" is a percent sign; anything between the two is gettext's sign of a text not meant
            // as a format.
            return m_at == start + 1;
        }
        if (conversion == 'm') {
            return true;
        }
        if (conversion == '\0' ||
            std::string_view("cCsSdiuoxXeEfFgGaApn").find(conversion) == std::string_view::npos) {
            return false;
        }
        kind += ArgumentKind(conversion);
        return take(number, std::move(kind));
    }

    /// Numbered arguments use every number from 1 to the highest, each number for one kind of
    /// argument only.
    bool numberedInOrder() {
        std::sort(m_numbers.begin(), m_numbers.end());
        m_numbers.erase(std::unique(m_numbers.begin(), m_numbers.end()), m_numbers.end());
        for (std::size_t i = 0; i < m_numbers.size(); ++i) {
            if (m_numbers[i].first != (i == 0 ? 1 : m_numbers[i - 1].first + 1)) {
                return false;
            }
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_arguments = 0;
    std::size_t m_unnumbered = 0;
    std::vector<std::pair<std::size_t, std::string>> m_numbers;  // with the kind each takes
};

}  // namespace

bool IsCFormat(std::string_view text) {
    return FormatReader(text).isFormat();
}

}  // namespace lexmeld
