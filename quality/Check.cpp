/*
 * Turns checks into names and back, and builds the sets of checks that a run takes. The enum value
 * ties it all together: it is the index into the name table and the bit in a set, with one extra
 * bit past the last check for the counting part of brackets. A list typed by a user is split at
 * its commas and looked up twice, first to find an unknown name and then to fill the set.
 */
#include "quality/Check.h"

#include <string>

#include "common/Error.h"

namespace lexmeld {
namespace {

// A name's position is its check's value, so "printf" at index 12 belongs to Check::Printf. Keep
// the order of the enum: a name left out still compiles, but shifts those after it and leaves an
// empty last name, which CheckNamed would match for empty text.
constexpr std::array<std::string_view, kCheckCount> kNames = {
    "shape",         "continuation", "linebreak",       "key",           "duplicate",     "codepage",
    "control",       "trailing",     "untranslated",    "obsolete",      "field",         "unchanged",
    "printf",        "brackets",     "endpunc",         "startpunc",     "startwhitespace",
    "endwhitespace", "doublespacing", "numbers",        "startcaps",     "escapes",       "long",
    "short",         "xmltags",      "inconsistent",    "reused",        "maxlength",     "spelling",
};

}  // namespace

std::string_view CheckName(Check check) {
    return kNames[static_cast<std::size_t>(check)];
}

std::optional<Check> CheckNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Check>(i);
        }
    }
    return std::nullopt;
}

// Rests on the enum order: every check declared from Untranslated on counts, down to Spelling.
bool IsPairCheck(Check check) {
    return check >= Check::Untranslated;
}

CheckSet CheckSet::all() {
    CheckSet set;
    // Sets the extra brackets bit too, so both parts are in.
    set.m_bits.set();
    set.m_bits.reset(static_cast<std::size_t>(Check::Spelling));
    return set;
}

CheckSet CheckSet::errors() {
    CheckSet set;
    for (const Check check :
         {Check::Shape, Check::Continuation, Check::Linebreak, Check::Key, Check::Duplicate, Check::Codepage,
          Check::Control, Check::Trailing, Check::Untranslated, Check::Obsolete, Check::Field, Check::Printf,
          Check::Numbers, Check::Escapes, Check::Xmltags, Check::Inconsistent, Check::Maxlength}) {
        set.add(check);
    }
    // Set directly because add() would also switch on the counting part, which belongs to style().
    set.m_bits.set(static_cast<std::size_t>(Check::Brackets));
    return set;
}

CheckSet CheckSet::style() {
    CheckSet set;
    for (const Check check :
         {Check::Unchanged, Check::Endpunc, Check::Startpunc, Check::Startwhitespace, Check::Endwhitespace,
          Check::Doublespacing, Check::Startcaps, Check::Long, Check::Short, Check::Reused}) {
        set.add(check);
    }
    // With this bit alone, has(Check::Brackets) is already true.
    set.m_bits.set(kBracketCounts);
    return set;
}

void CheckSet::add(Check check) {
    m_bits.set(static_cast<std::size_t>(check));
    if (check == Check::Brackets) {
        m_bits.set(kBracketCounts);
    }
}

void CheckSet::remove(Check check) {
    m_bits.reset(static_cast<std::size_t>(check));
    if (check == Check::Brackets) {
        m_bits.reset(kBracketCounts);
    }
}

std::vector<Check> CheckSet::list() const {
    std::vector<Check> checks;
    // Stops before the extra bit, so brackets is listed once whichever of its parts are set.
    for (std::size_t i = 0; i < kCheckCount; ++i) {
        if (has(static_cast<Check>(i))) {
            checks.push_back(static_cast<Check>(i));
        }
    }
    return checks;
}

namespace {

/// Calls `visit` with each name of a comma-separated list.
template <typename Visit>
void ForEachName(std::string_view names, Visit&& visit) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = names.find(',', from);
        // Names are passed on untrimmed, and empty ones too: "printf,,key" gives "printf", "" and
        // "key", and an empty list gives one empty name.
        visit(names.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) {
            return;
        }
        from = comma + 1;
    }
}

std::optional<CheckSet> GroupNamed(std::string_view name) {
    if (name == "errors") {
        return CheckSet::errors();
    }
    if (name == "style") {
        return CheckSet::style();
    }
    if (name == "all") {
        return CheckSet::all();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UnknownCheckName(std::string_view names) {
    std::optional<std::string> unknown;
    ForEachName(names, [&unknown](std::string_view name) {
        // The walk can't stop early, so `!unknown` keeps the first unknown name from being
        // overwritten.
        if (!unknown && !CheckNamed(name) && !GroupNamed(name)) {
            unknown = std::string(name);
        }
    });
    return unknown;
}

CheckSet ParseCheckList(std::string_view names) {
    if (const std::optional<std::string> unknown = UnknownCheckName(names)) {
        throw Error(TrText("unknown check \"%1\"; the checks are %2, and the groups errors, style and all",
                           {*unknown, CheckNameList()}));
    }
    CheckSet set;
    ForEachName(names, [&set](std::string_view name) {
        if (const std::optional<Check> check = CheckNamed(name)) {
            set.add(*check);
        } else {
            // The dereference relies on the test above having refused every name that is neither a
            // check nor a group.
            set.add(*GroupNamed(name));
        }
    });
    return set;
}

std::string CheckNameList() {
    std::string list;
    for (const std::string_view name : kNames) {
        if (!list.empty()) {
            list += ", ";
        }
        list += name;
    }
    return list;
}

}  // namespace lexmeld
