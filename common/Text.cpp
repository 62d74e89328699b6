/*
 * Builds messages as trees of Text and turns them into strings on request. A node is a verbatim
 * string, a sequence of parts, or a format whose parts are its arguments. The language is chosen
 * only when appendTo walks the tree, so one Text can give both English and translated output. The
 * translator is a single process-wide atomic pointer, loaded anew for each format met.
 */
#include "common/Text.h"

#include <atomic>
#include <utility>

namespace lexmeld {
namespace {

std::atomic<Translator> g_translator{nullptr};

}  // namespace

Text TrText(const char* format, std::initializer_list<Text> args) {
    Text text;
    // Only the pointer is kept, so `format` must outlive the Text, as a string literal does.
    text.m_format = format;
    text.m_parts = args;
    return text;
}

// `count` only selects the form; for the number to be shown, `args` must hold it too.
Text TrPlural(const char* one, const char* many, unsigned long count, std::initializer_list<Text> args) {
    Text text = TrText(one, args);
    text.m_plural = many;
    text.m_count = count;
    return text;
}

Text Joined(const std::vector<Text>& texts, std::string_view separator) {
    Text joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += Text(separator);
        }
        joined += texts[i];
    }
    return joined;
}

Text LineList(const std::vector<std::size_t>& indexes) {
    std::string list;
    // Stops before the last index: 2, 6 and 9 give "3, 7" here and "10" below. An empty vector
    // must not get here, because back() needs an element.
    for (std::size_t i = 0; i + 1 < indexes.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(indexes[i] + 1);
    }
    const std::string last = std::to_string(indexes.back() + 1);
    return indexes.size() == 1 ? Text(last) : TrText("%1 and %2", {list, last});
}

Text ShortList(std::size_t count, std::size_t shown, std::string_view separator,
               const std::function<Text(std::size_t)>& item, LeftOut leftOut) {
    Text list;
    for (std::size_t i = 0; i < count && i < shown; ++i) {
        if (i > 0) {
            list += Text(separator);
        }
        list += item(i);
    }
    if (count <= shown) {
        return list;
    }
    if (leftOut == LeftOut::Elided) {
        list += Text(std::string(separator) + "...");
        return list;
    }
    return TrText("%1 and %2 more", {std::move(list), std::to_string(count - shown)});
}

Text& Text::operator+=(Text next) {
    if (next.empty()) {
        return *this;
    }
    if (empty()) {
        *this = std::move(next);
        return *this;
    }
    // A format's parts are its arguments, so `next` cannot simply join them; the old text becomes
    // the first part of a new sequence. The reset is needed because moving leaves the raw format
    // pointers in place. A text that is already a sequence just grows.
    if (m_format != nullptr || !m_verbatim.empty()) {
        Text first = std::move(*this);
        *this = Text();
        m_parts.push_back(std::move(first));
    }
    m_parts.push_back(std::move(next));
    return *this;
}

std::string Text::english() const {
    std::string out;
    appendTo(out, false);
    return out;
}

std::string Text::translated() const {
    std::string out;
    appendTo(out, true);
    return out;
}

void Text::appendTo(std::string& out, bool translate) const {
    if (m_format == nullptr) {
        out += m_verbatim;
        for (const Text& part : m_parts) {
            part.appendTo(out, translate);
        }
        return;
    }
    const char* format = m_plural == nullptr || m_count == 1 ? m_format : m_plural;
    if (const Translator translator = g_translator.load(std::memory_order_relaxed); translate && translator) {
        if (const char* translation = translator(m_format, m_plural, m_count)) {
            format = translation;
        }
    }
    const std::string_view text(format);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // m_parts.size() means no argument, so a "%" without a matching one is copied as it
        // stands. With two parts, "%2" gives 1 and inserts the second; with one part, both
        // characters stay. Only one digit counts: "%12" is argument 1 followed by "2".
        const std::size_t number =
            next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : m_parts.size();
        if (text[i] == '%' && number < m_parts.size()) {
            // Goes straight to `out`, which is not scanned again, so a "%1" inside a verbatim
            // argument stays as it is.
            m_parts[number].appendTo(out, translate);
            ++i;
        } else {
            out += text[i];
        }
    }
}

void SetTranslator(Translator translator) {
    g_translator.store(translator);
}

}  // namespace lexmeld
