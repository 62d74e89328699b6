#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/CodePage.h"

namespace lexmeld {

/// The character each byte of a code page stands for, in 16 bits (every character of the three code
/// pages fits), for loops over the bytes of large files.
using CharacterTable = std::array<std::uint16_t, 256>;

constexpr CharacterTable MakeCharacterTable(CodePage codePage) {
    CharacterTable table{};
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = static_cast<std::uint16_t>(Decode(codePage, static_cast<std::uint8_t>(b)));
    }
    return table;
}

inline constexpr std::array<CharacterTable, 3> kCharacterTables = {
    MakeCharacterTable(CodePage::Dos866), MakeCharacterTable(CodePage::Win1251), MakeCharacterTable(CodePage::Koi8R)};

constexpr const CharacterTable& CharactersOf(CodePage codePage) {
    return kCharacterTables[static_cast<std::size_t>(codePage)];
}

}  // namespace lexmeld
