#include "messages/KeyMerge.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "messages/MessageKey.h"
#include "tests/support/BufferLines.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::MakeBuffer;

using LinesByKey = std::map<std::string, std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>>;

/// The lines of each key as a walk over both buffers finds them.
LinesByKey Walked(const Lines& first, const Lines& second) {
    LinesByKey found;
    for (std::uint32_t i = 0; i < first.size(); ++i) {
        if (IsMessageLine(first[i])) {
            found[ExtractKey(first[i])].first.push_back(i);
        }
    }
    for (std::uint32_t i = 0; i < second.size(); ++i) {
        if (IsMessageLine(second[i])) {
            found[ExtractKey(second[i])].second.push_back(i);
        }
    }
    return found;
}

LinesByKey Merged(const Lines& first, const Lines& second) {
    LinesByKey found;
    ForEachKey(MakeBuffer(first), MakeBuffer(second), [&found](const KeyLines& key) {
        auto [entry, added] = found.try_emplace(std::string(key.key));
        EXPECT_TRUE(added) << "key visited twice: " << key.key;
        entry->second = {{key.first.begin(), key.first.end()}, {key.second.begin(), key.second.end()}};
    });
    return found;
}

TEST(KeyMergeTest, EveryKeyComesOnceWithItsLinesOnBothSides) {
    const Lines first = {"{1}{}{a}", "#{1}{}{comment}", "", "{2}{}{b}", "{1}{}{again}", "no braces", "} {"};
    const Lines second = {"{2}{}{B}", "{3}{}{C}", "{ 1}{}{blank}", "also no braces"};
    EXPECT_EQ(Merged(first, second), Walked(first, second));
    EXPECT_EQ(Merged(first, {}), Walked(first, {}));
    EXPECT_EQ(Merged({}, second), Walked({}, second));
}

/// Merged against Walked on 20 pairs of buffers of up to `most` lines each, line `i` made by
/// `makeLine(random, i)`.
template <typename MakeLine>
void ExpectTheWalkOnGeneratedBuffers(std::uint32_t seed, std::size_t most, MakeLine makeLine) {
    std::mt19937 random(seed);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Lines first;
        Lines second;
        for (Lines* lines : {&first, &second}) {
            const std::size_t count = random() % most;
            for (std::size_t i = 0; i < count; ++i) {
                lines->push_back(makeLine(random, i));
            }
        }
        EXPECT_EQ(Merged(first, second), Walked(first, second));
    }
}

TEST(KeyMergeTest, AgreesWithAWalkOnGeneratedBuffers) {
    ExpectTheWalkOnGeneratedBuffers(7, 400, [](std::mt19937& random, std::size_t i) {
        const unsigned kind = random() % 10;
        const std::string key = std::to_string(random() % 150);
        return kind == 0   ? std::string()
               : kind == 1 ? "#{" + key + "}{}{x}"
               : kind == 2 ? key + "}{}{no opening brace}"
                           : "{" + key + "}{}{text " + std::to_string(i) + "}";
    });
}

// Sources of thousands of keys are sorted in runs by their hashes: each key still comes once, with its
// lines in order.
TEST(KeyMergeTest, AgreesWithAWalkOnBuffersLargeEnoughToBeSortedInRuns) {
    ExpectTheWalkOnGeneratedBuffers(8, 3000, [](std::mt19937& random, std::size_t i) {
        const std::string key = std::to_string(random() % 2000);
        return i % 50 == 0 ? "# " + key : "{" + key + "}{}{" + std::to_string(i) + "}";
    });
}

// Keys that share their first eight bytes, or differ only in length, are told apart by all of them.
TEST(KeyMergeTest, LongKeysAreToldApartByTheirWholeText) {
    static const std::string keys[] = {
        "MESSAGE_",  "MESSAGE_1", "MESSAGE_10", "MESSAGE_2", "MESSAGE", std::string("MESSAGE\0", 8),
        "message_1", "12345678",  "123456789",  ""};
    ExpectTheWalkOnGeneratedBuffers(9, 60, [](std::mt19937& random, std::size_t /*i*/) {
        return "{" + keys[random() % std::size(keys)] + "}{}{x}";
    });
}

}  // namespace
}  // namespace lexmeld
