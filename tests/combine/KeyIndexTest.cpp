#include "combine/KeyIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BufferLines.h"
#include "combine/CombineRun.h"
#include "combine/MessageKey.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::LinesOf;
using testing::MakeBuffer;

const std::vector<std::string> kKeys = {"", "1", "2", "10", " 1", "1 ", "A", "a", "\xea\xeb", "{"};
const std::vector<std::string> kMissingKeys = {"404", "b", "\xeb"};

/// Random message files over a small set of keys, so that keys repeat, go missing and come empty.
class MessageGenerator {
public:
    explicit MessageGenerator(std::uint32_t seed) : m_random(seed) {}

    Lines lines(std::size_t maxCount, const std::vector<std::string>& keys) {
        Lines result(pick(maxCount + 1));
        for (std::string& line : result) {
            const std::string& key = keys[pick(keys.size())];
            const std::string text = std::to_string(pick(1000));
            switch (pick(9)) {
                case 0:
                    line = "";
                    break;
                case 1:
                    line = "#{" + key + "}{}{" + text + "}";
                    break;
                case 2:
                    line = key + "}{}{" + text + "}";
                    break;
                case 3:
                    line = "{" + key;
                    break;
                case 4:
                    line = "}{" + key + "}";
                    break;
                case 5:
                    line = "   ";
                    break;
                case 6:
                    line = "no braces " + text;
                    break;
                default:
                    line = "{" + key + "}{}{" + text + "}";
                    break;
            }
        }
        return result;
    }

    std::size_t pick(std::size_t bound) { return m_random() % bound; }

private:
    std::mt19937 m_random;
};

/// The combine run as written step by step, with a walk of the second source for every line.
Lines WalkingCombine(Lines first, Lines second, const CombineOptions& options) {
    if (first.empty()) {
        first = second;
    } else if (second.empty()) {
        second = first;
    }
    const LineBuffer secondBuffer = MakeBuffer(second);
    Lines output;
    for (const std::string& source : first) {
        if (source.empty()) {
            continue;
        }
        if (source.front() == '#') {
            output.push_back(source);
            continue;
        }
        const std::string key = ExtractKey(source);
        output.push_back(options.addComment ? "#" + source : source);
        if (options.combineFiles) {
            const std::string partner = FindLineByKey(secondBuffer, key);
            output.push_back(options.addTemplate && options.addComment ? "#" + partner : partner);
        }
        if (options.addTemplate) {
            output.push_back("{" + key + "}{}{}");
        }
        if (options.addEmptyLine) {
            output.push_back("");
        }
    }
    return output;
}

std::vector<CombineOptions> EveryOptionSet() {
    std::vector<CombineOptions> sets;
    for (int bits = 0; bits < 16; ++bits) {
        sets.push_back(CombineOptions{.combineFiles = (bits & 1) != 0,
                                      .addTemplate = (bits & 2) != 0,
                                      .addEmptyLine = (bits & 4) != 0,
                                      .addComment = (bits & 8) != 0});
    }
    return sets;
}

TEST(KeyIndex, LookupEqualsTheWalkOnGeneratedBuffers) {
    MessageGenerator generator(20240601);
    std::vector<std::string> asked = kKeys;
    asked.insert(asked.end(), kMissingKeys.begin(), kMissingKeys.end());
    for (int round = 0; round < 300; ++round) {
        const LineBuffer second = MakeBuffer(generator.lines(40, kKeys));
        const KeyIndex index(second);
        for (const std::string& key : asked) {
            SCOPED_TRACE("round " + std::to_string(round) + ", key \"" + key + "\"");
            EXPECT_EQ(std::string(index.lineFor(key)), FindLineByKey(second, key));
        }
    }
}

TEST(KeyIndex, IndexedCombineEqualsTheWalkingCombineForEveryOptionSet) {
    MessageGenerator generator(7);
    std::vector<std::string> firstKeys = kKeys;
    firstKeys.insert(firstKeys.end(), kMissingKeys.begin(), kMissingKeys.end());
    const std::vector<std::string> secondKeys(kKeys.begin(), kKeys.begin() + 6);
    for (int round = 0; round < 200; ++round) {
        const Lines first = generator.lines(30, firstKeys);
        const Lines second = generator.lines(30, secondKeys);
        if (first.empty() && second.empty()) {
            continue;
        }
        for (const CombineOptions& options : EveryOptionSet()) {
            SCOPED_TRACE("round " + std::to_string(round) + ", options " +
                         std::to_string(options.combineFiles) + std::to_string(options.addTemplate) +
                         std::to_string(options.addEmptyLine) + std::to_string(options.addComment));
            LineBuffer firstBuffer = MakeBuffer(first);
            LineBuffer secondBuffer = MakeBuffer(second);
            LineBuffer output;
            CombineBuffers(firstBuffer, secondBuffer, output, options);
            ASSERT_EQ(LinesOf(output), WalkingCombine(first, second, options));
        }
    }
}

TEST(KeyIndex, FindGivesTheLastMessageLineAndItsIndex) {
    const LineBuffer buffer =
        MakeBuffer({"{b}{}{1}", "#{a}", "", "{a}{}{2}", "{b}{}{3}", "#{b}{}{4}", "plain"});
    const KeyIndex index(buffer);
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(index.find("b").index, 4u);
    EXPECT_EQ(index.find("b").line, "{b}{}{3}");
    EXPECT_EQ(index.find("a").index, 3u);
    EXPECT_EQ(index.find("").line, "plain");
    EXPECT_EQ(index.find("c").index, KeyIndex::npos);
    EXPECT_EQ(index.find("c").line, "");
}

TEST(KeyIndex, FindAllEqualsFindForMoreKeysThanOneBatch) {
    Lines lines;
    for (int i = 0; i < 500; ++i) {
        lines.push_back("{" + std::to_string(i % 300) + "}{}{" + std::to_string(i) + "}");
    }
    const LineBuffer buffer = MakeBuffer(lines);
    const KeyIndex index(buffer);
    std::vector<std::string> keyText;
    for (int i = 0; i < 700; i += 3) {
        keyText.push_back(std::to_string(i));
    }
    const std::vector<std::string_view> keys(keyText.begin(), keyText.end());
    std::vector<KeyIndex::Match> matches(keys.size());
    index.findAll(keys, matches);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keyText[k]);
        EXPECT_EQ(matches[k].index, index.find(keys[k]).index);
        EXPECT_EQ(std::string(matches[k].line), FindLineByKey(buffer, keys[k]));
    }
}

}  // namespace
}  // namespace lexmeld
