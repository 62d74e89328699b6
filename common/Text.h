#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexmeld {

/// A text for the user, made in English by a library and shown in the user's language by the
/// program: a format in which "%1" to "%9" stand for its arguments (texts themselves), so that a
/// translation may put them in another order. english() is the same in every language, for
/// machine-readable output; translated() uses the translator the program installed.
class Text {
public:
    Text() = default;
    /// A text shown as it is in every language: a name, a number, a piece of a file.
    Text(std::string verbatim) : m_verbatim(std::move(verbatim)) {}
    Text(std::string_view verbatim) : m_verbatim(verbatim) {}
    Text(const char* verbatim) : m_verbatim(verbatim) {}

    std::string english() const;
    std::string translated() const;
    bool empty() const { return m_format == nullptr && m_verbatim.empty() && m_parts.empty(); }

    /// This text followed by `next`.
    Text& operator+=(Text next);

    friend Text TrText(const char* format, std::initializer_list<Text> args);
    friend Text TrPlural(const char* one, const char* many, unsigned long count,
                         std::initializer_list<Text> args);

private:
    void appendTo(std::string& out, bool translate) const;

    const char* m_format = nullptr;  ///< null for a verbatim text or a sequence of parts
    const char* m_plural = nullptr;  ///< the format for counts other than 1; null without plural forms
    unsigned long m_count = 0;
    std::string m_verbatim;
    std::vector<Text> m_parts;  ///< the arguments of a format, or the texts of a sequence
};

/// `format` marked for translation (xgettext keyword TrText), with its arguments.
Text TrText(const char* format, std::initializer_list<Text> args = {});

/// A text with plural forms (xgettext keyword TrPlural:1,2): in English `one` for a count of 1 and
/// `many` otherwise; a translation picks the form its language uses for `count`.
Text TrPlural(const char* one, const char* many, unsigned long count, std::initializer_list<Text> args = {});

/// Marks `format` for translation where it is only stored (xgettext keyword TrNoop); TrText(format)
/// makes it a text later.
constexpr const char* TrNoop(const char* format) noexcept {
    return format;
}

/// `texts` with `separator` between them.
Text Joined(const std::vector<Text>& texts, std::string_view separator);

/// "3, 7 and 10": the 1-based line numbers of 0-based line indexes, of which there is at least one.
Text LineList(const std::vector<std::size_t>& indexes);

/// How a shortened list tells that it leaves items out.
enum class LeftOut : unsigned char {
    Counted,  ///< "a, b and 3 more"
    Elided,   ///< "a, b, ..."
};

/// The first `shown` of `count` items, each made by `item(i)`, with `separator` between them; when
/// that leaves items out, followed by how many ("%1 and %2 more") or by the separator and "...".
Text ShortList(std::size_t count, std::size_t shown, std::string_view separator,
               const std::function<Text(std::size_t)>& item, LeftOut leftOut = LeftOut::Counted);

/// The translation of a format, or nullptr to keep the English. `plural` is null for a text without
/// plural forms; otherwise the result is the form for `count`.
using Translator = const char* (*)(const char* format, const char* plural, unsigned long count);

/// Installs the translator every Text uses from now on, in every thread; nullptr (the default)
/// keeps texts in English. A program installs it once, before its work starts.
void SetTranslator(Translator translator);

}  // namespace lexmeld
