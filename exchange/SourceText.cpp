/*
 * Loads a message file for the exchange: the constructor refuses text with joined lines, settles
 * the code page and indexes the keys, and the other methods only read that state. Within one file
 * keys are compared as bytes, and the last line with a key is the one that counts. Decoding to
 * UTF-8 serves PO texts, notes and the comparison of keys between files in different code pages.
 */
#include "exchange/SourceText.h"

#include <algorithm>
#include <unordered_map>

#include "common/CodePageDetect.h"
#include "common/CodePageMismatch.h"
#include "common/Error.h"
#include "exchange/NotPreprocessedError.h"
#include "messages/LineBreakRule.h"
#include "messages/MessageKey.h"
#include "messages/MessageLine.h"

namespace lexmeld {
namespace {

LineBuffer LinesOf(std::string_view bytes, const std::string& name) {
    if (const std::size_t joined = FirstJoinedLine(bytes); joined != std::string_view::npos) {
        // The index counts from 0, the reported line from 1.
        throw NotPreprocessedError(name, joined + 1);
    }
    LineBuffer lines;
    lines.setText(bytes);
    return lines;
}

}  // namespace

std::optional<CodePage> ChooseCodePageOrFail(std::string_view bytes, std::optional<CodePage> given,
                                             std::string_view name, std::string_view option,
                                             bool trustGiven) {
    if (given) {
        // Skips the check against the sample, so the caller's choice stands whatever the text
        // looks like.
        if (trustGiven) {
            return given;
        }
        if (const std::optional<CodePage> readsAs = ReadsAsAnother(SampleOf(bytes), *given)) {
            throw CodePageMismatch(std::string(name), *readsAs, *given,
                                   option.empty() ? "the chosen code page" : std::string(option));
        }
        return given;
    }
    const CodePageGuess guess = DetectFileCodePage(bytes);
    // Must come before the tests for a missing guess: an ASCII file needs no code page and is not
    // an unsure case.
    if (guess.ascii) {
        return std::nullopt;
    }
    // Without an option name there is nothing to point the user to, so this text only asks for a
    // choice.
    if (!guess.codePage && option.empty()) {
        throw Error(TrText("cannot tell which code page %1 is written in; choose dos866, win1251 or koi8r",
                           {std::string(name)}));
    }
    if (!guess.codePage) {
        throw Error(
            TrText("cannot tell which code page %1 is written in; name it with %2 (dos866, win1251 or koi8r)",
                   {name, option}));
    }
    return guess.codePage;
}

std::string DecodeText(std::optional<CodePage> codePage, std::string_view bytes) {
    return codePage ? DecodeToUtf8(*codePage, bytes) : std::string(bytes);
}

std::string QuotedKey(std::string_view utf8Key) {
    return "\"" + std::string(utf8Key) + "\"";
}

// Members are set up in the order of their declaration, and this relies on it: LinesOf reads
// `name` before it is moved away, the code page step reads m_name after the move, and the index
// needs the lines.
SourceText::SourceText(std::string_view bytes, std::string name, std::optional<CodePage> given,
                       std::string_view option, bool trustGiven)
    : m_lines(LinesOf(bytes, name)),
      m_name(std::move(name)),
      m_codePage(ChooseCodePageOrFail(bytes, given, m_name, option, trustGiven)),
      m_index(m_lines) {}

std::string SourceText::decodeForPo(std::string_view bytes, std::size_t index) const {
    if (bytes.find('\0') != std::string_view::npos) {
        throw Error(TrText("%1:%2: the line holds a NUL byte, which a PO file cannot hold",
                           {m_name, std::to_string(index + 1)}));
    }
    return decode(bytes);
}

std::size_t SourceText::lineOfKeyFrom(const SourceText& other, std::string_view key) const {
    // Equal code pages, or an ASCII key, mean equal bytes, so the key can be looked up without
    // conversion.
    if (other.m_codePage == m_codePage || IsAscii(key)) {
        return lineOf(key);
    }
    // This file is pure ASCII and the key is not, so no line can have it.
    if (!m_codePage) {
        return KeyIndex::npos;
    }
    // Converts by way of UTF-8: a Cyrillic capital A is 0x80 in dos866 but 0xC0 in win1251. A key
    // with a character this code page lacks cannot occur here, and looking up its partial bytes
    // could hit a wrong line.
    const Encoded encoded = EncodeUtf8(*m_codePage, other.decode(key));
    return encoded.unencodable.empty() ? lineOf(encoded.bytes) : KeyIndex::npos;
}

bool SourceText::counts(std::size_t index) const {
    const std::string_view line = m_lines.line(index);
    // The keyed test comes first, so a key is extracted only from a line that has one.
    return IsKeyedLine(line) && lineOf(ExtractKeyView(line)) == index;
}

std::vector<Text> SourceText::duplicateNotes() const {
    std::unordered_map<std::size_t, std::vector<std::size_t>> earlier;  // by the line that counts
    // Keeps the notes in the order in which repeated keys first appear, which the unordered map
    // would lose.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_lines.count(); ++i) {
        const std::string_view line = m_lines.line(i);
        if (!IsKeyedLine(line) || counts(i)) {
            continue;
        }
        const std::size_t last = lineOf(ExtractKeyView(line));
        std::vector<std::size_t>& lines = earlier[last];
        if (lines.empty()) {
            order.push_back(last);
        }
        lines.push_back(i);
    }
    std::vector<Text> notes;
    for (const std::size_t last : order) {
        std::vector<std::size_t> lines = earlier[last];
        // The counting line was skipped above and goes last. For a key at indexes 0, 2 and 6,
        // earlier[6] holds 0 and 2, and the list becomes 0, 2, 6.
        lines.push_back(last);
        notes.push_back(
            TrText("%1: key %2 is used on lines %3; the last counts",
                   {m_name, QuotedKey(decode(ExtractKeyView(m_lines.line(last)))), LineList(lines)}));
    }
    return notes;
}

}  // namespace lexmeld
