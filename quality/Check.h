#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::quality {

/// Every check, in the order reports list them: the structure of one file, then the keys of a pair,
/// then the checks of each pair of texts (named as Translate Toolkit's pofilter names them).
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
};

inline constexpr std::size_t kCheckCount = static_cast<std::size_t>(Check::Xmltags) + 1;

/// "shape", "printf", ...: the name a user gives and reads.
std::string_view CheckName(Check check);
/// The check with that name (exact, lower case); nullopt for any other text.
std::optional<Check> CheckNamed(std::string_view name);
/// True for the checks that need a second file (keys of a pair, texts of a pair).
bool IsPairCheck(Check check);

/// A set of checks.
class CheckSet {
public:
    static CheckSet all();
    static CheckSet none() { return {}; }

    bool has(Check check) const { return m_bits.test(static_cast<std::size_t>(check)); }
    void add(Check check) { m_bits.set(static_cast<std::size_t>(check)); }
    void remove(Check check) { m_bits.reset(static_cast<std::size_t>(check)); }
    bool empty() const { return m_bits.none(); }
    std::vector<Check> list() const;

private:
    std::bitset<kCheckCount> m_bits;
};

/// The set a comma-separated list of names gives ("printf,endpunc"); throws lexmeld::Error naming the
/// first unknown name.
CheckSet ParseCheckList(std::string_view names);

/// "shape, continuation, ...": every name, for help texts and messages.
std::string CheckNameList();

}  // namespace lexmeld::quality
