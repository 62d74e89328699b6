#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// Every check, in the order reports list them: the structure of one file, then the keys of a pair,
/// then the checks of each pair of texts (named as Translate Toolkit's pofilter names them), then
/// the checks of a translation among the others of its pair (inconsistent, reused), of its length and
/// of its spelling.
enum class Check : std::uint8_t {
    Shape,
    Continuation,
    Linebreak,
    Key,
    Duplicate,
    Codepage,
    Control,
    Trailing,
    Untranslated,
    Obsolete,
    Field,
    Unchanged,
    Printf,
    Brackets,
    Endpunc,
    Startpunc,
    Startwhitespace,
    Endwhitespace,
    Doublespacing,
    Numbers,
    Startcaps,
    Escapes,
    Long,
    Short,
    Xmltags,
    Inconsistent,
    Reused,
    Maxlength,
    Spelling,
};

inline constexpr std::size_t kCheckCount = static_cast<std::size_t>(Check::Spelling) + 1;

/// "shape", "printf", ...: the name a user gives and reads.
std::string_view CheckName(Check check);
/// The check with that name (exact, lower case); nullopt for any other text.
std::optional<Check> CheckNamed(std::string_view name);
/// True for the checks that need a second file (keys of a pair, texts of a pair).
bool IsPairCheck(Check check);

/// A set of checks.
///
/// The brackets check comes in two parts: the errors part finds a bracket the translation leaves open
/// or closes without an opening one, where the original does not; the style part finds any bracket
/// that the translation has more or fewer times than the original, as pofilter does, which the
/// errors part then needs no more. Naming the check takes both parts.
class CheckSet {
public:
    /// Every check but spelling, which needs a dictionary and runs only when named.
    static CheckSet all();
    static CheckSet none() { return {}; }
    /// The checks whose finding means the text will come out wrong in the program: the structure of
    /// a file, its keys and code page, untranslated and obsolete keys, the FIELD, and the printf,
    /// numbers, escapes and xmltags of a text and its unbalanced brackets, one original text
    /// translated in different ways (inconsistent), and a translation longer than the limit the user
    /// set (maxlength). The default.
    static CheckSet errors();
    /// The checks of how a text reads, which a good translation may well differ in: unchanged, the
    /// brackets counted, endpunc, startpunc, startwhitespace, endwhitespace, doublespacing,
    /// startcaps, long and short, and one translation given to different original texts (reused).
    static CheckSet style();

    /// True when the check runs, for brackets either part.
    bool has(Check check) const {
        return m_bits[static_cast<std::size_t>(check)] || (check == Check::Brackets && countsBrackets());
    }
    /// True when brackets counts every bracket, as pofilter does.
    bool countsBrackets() const { return m_bits[kBracketCounts]; }
    /// Adds the check, both parts of brackets.
    void add(Check check);
    /// Leaves the check out, both parts of brackets.
    void remove(Check check);
    void add(const CheckSet& checks) { m_bits |= checks.m_bits; }
    void remove(const CheckSet& checks) { m_bits &= ~checks.m_bits; }
    bool empty() const { return m_bits.none(); }
    std::vector<Check> list() const;

private:
    static constexpr std::size_t kBracketCounts = kCheckCount;

    // One bit per check, the errors part of brackets at its place, and its style part last.
    std::bitset<kCheckCount + 1> m_bits;
};

/// The first name of a comma-separated list that is neither a check nor a group of checks; nullopt when
/// every name is known.
std::optional<std::string> UnknownCheckName(std::string_view names);

/// The set a comma-separated list of check names and groups gives ("printf,endpunc", "errors,startcaps":
/// the groups are errors, style and all); throws lexmeld::Error naming the first unknown name.
CheckSet ParseCheckList(std::string_view names);

/// "shape, continuation, ...": every name, for help texts and messages.
std::string CheckNameList();

}  // namespace lexmeld
