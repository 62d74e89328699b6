#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/BufferLines.h"

namespace lexmeld::testing {

/// Keys that a lookup must tell apart: the empty key, numbers alike but for a blank, letter case,
/// bytes above 0x7F and a lone brace.
const std::vector<std::string>& SampleKeys();
/// Keys that none of SampleKeys() equals.
const std::vector<std::string>& MissingKeys();

/// Random message files over a small set of keys, so that keys repeat, go missing and come empty:
/// message lines, comments, empty lines, lines of blanks and lines with odd or missing braces.
class MessageGenerator {
public:
    explicit MessageGenerator(std::uint32_t seed) : m_random(seed) {}

    /// Up to `maxCount` lines whose keys are taken from `keys`.
    Lines lines(std::size_t maxCount, const std::vector<std::string>& keys);

private:
    std::size_t pick(std::size_t bound) { return m_random() % bound; }

    std::mt19937 m_random;
};

}  // namespace lexmeld::testing
