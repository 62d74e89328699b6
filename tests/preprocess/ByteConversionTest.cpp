#include "preprocess/ByteConversion.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "tests/support/PassOptions.h"

namespace lexmeld {
namespace {

using testing::ReplaceOptions;

template <typename Set>
PreprocessOptions With(Set set) {
    PreprocessOptions options;
    set(options);
    return options;
}

std::string ErrorOf(std::uint8_t b, const PreprocessOptions& options) {
    try {
        ConvertByte(b, options);
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

TEST(ByteConversionTest, AllOffKeepsEveryByte) {
    const PreprocessOptions options;
    for (unsigned b = 0; b < 256; ++b) {
        EXPECT_EQ(ConvertByte(static_cast<std::uint8_t>(b), options), b);
    }
}

TEST(ByteConversionTest, EachStepAloneChangesOnlyItsOwnBytes) {
    struct Step {
        const char* what;
        PreprocessOptions options;
        std::map<unsigned, unsigned> changes;
    };
    std::vector<Step> steps;
    steps.push_back({"Fargus", With([](auto& o) { o.fargus = true; }), {{0xF0, 0x95}}});
    steps.push_back({"ё/Ё to е/Е", With([](auto& o) { o.yoToYe = true; }), {{0xB8, 0xE5}, {0xA8, 0xC5}}});
    steps.push_back({"Х to Ё", With([](auto& o) { o.khaToYo = true; }), {{0xD5, 0xA8}}});
    std::map<unsigned, unsigned> wolf;
    for (unsigned b = 0xB0; b <= 0xBF; ++b) {
        wolf[b] = b + 0x30;
    }
    steps.push_back({"7Wolf", With([](auto& o) { o.sevenWolf = true; }), wolf});
    steps.push_back({"Replace 213 = 168", ReplaceOptions("213", "168"), {{0xD5, 0xA8}}});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (unsigned b = 0; b < 256; ++b) {
            const auto change = step.changes.find(b);
            const unsigned expected = change == step.changes.end() ? b : change->second;
            EXPECT_EQ(ConvertByte(static_cast<std::uint8_t>(b), step.options), expected) << "byte " << b;
        }
    }
}

TEST(ByteConversionTest, StepsRunInTheirOrder) {
    struct Case {
        const char* what;
        PreprocessOptions options;
        std::uint8_t in;
        std::uint8_t out;
    };
    const Case cases[] = {
        {"Х to Ё runs after ё/Ё to е/Е", With([](auto& o) { o.yoToYe = o.khaToYo = true; }), 0xD5, 0xA8},
        {"7Wolf sees what ё to е made", With([](auto& o) { o.sevenWolf = o.yoToYe = true; }), 0xB8, 0xE5},
        {"Fargus then the 866 table", With([](auto& o) {
             o.fargus = true;
             o.codePage = CodePageConversion::Dos866ToWin1251;
         }),
         0xF0, 0xD5},
        {"Replace sees the value of Fargus", With([](auto& o) {
             o = ReplaceOptions("149", "65");
             o.fargus = true;
         }),
         0xF0, 'A'},
        {"Replace result goes through the table", With([](auto& o) {
             o = ReplaceOptions("65", "128");
             o.codePage = CodePageConversion::Dos866ToWin1251;
         }),
         'A', 0xC0},
        {"Replace sees the value of 7Wolf", With([](auto& o) {
             o = ReplaceOptions("224", "33");
             o.sevenWolf = true;
         }),
         0xB0, '!'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConvertByte(c.in, c.options), c.out);
    }
}

TEST(ByteConversionTest, ReplaceFieldsAreReadAsDecimalIntegers) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        std::uint8_t in;
        unsigned out;
    };
    const Case cases[] = {
        {"plain", "213", "168", 0xD5, 0xA8},
        {"leading zeros", "065", "066", 'A', 'B'},
        {"plus sign", "+65", "+66", 'A', 'B'},
        {"to-value keeps its low 8 bits", "65", "300", 'A', 44},
        {"to-value far beyond 64 bits", "65", "18446744073709551617", 'A', 1},
        {"negative to-value in two's complement", "65", "-1", 'A', 255},
        {"from-value above 255 never matches its low 8 bits", "321", "66", 'A', 'A'},
        {"huge from-value never matches", "99999999999999999999999", "66", 0, 0},
        {"negative from-value never matches", "-191", "66", 'A', 'A'},
        {"zero", "0", "10", 0, 10},
        {"minus zero is zero", "-0", "10", 0, 10},
        {"255 is the last from-value that matches", "255", "0", 0xFF, 0},
        {"256 never matches", "256", "1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConvertByte(c.in, ReplaceOptions(c.from, c.to)), c.out);
    }
}

TEST(ByteConversionTest, FromValueThatIsNotANumberFailsForEveryByte) {
    for (const char* from : {"", "abc", "6a", " 65", "65 ", "+", "-", "0x41", "6.5"}) {
        SCOPED_TRACE(from);
        const PreprocessOptions options = ReplaceOptions(from, "66");
        for (unsigned b : {0u, 'A' + 0u, 0xFFu}) {
            const std::string error = ErrorOf(static_cast<std::uint8_t>(b), options);
            EXPECT_NE(error.find("from-value"), std::string::npos) << error;
            if (*from != '\0') {
                EXPECT_NE(error.find(std::string("\"") + from + "\""), std::string::npos) << error;
            }
        }
    }
}

TEST(ByteConversionTest, ToValueThatIsNotANumberFailsOnlyWhenAByteMatches) {
    for (const char* to : {"", "x", "1e3", "--1"}) {
        SCOPED_TRACE(to);
        const PreprocessOptions options = ReplaceOptions("65", to);
        EXPECT_EQ(ConvertByte('B', options), 'B');
        EXPECT_EQ(ConvertByte(0xC1, options), 0xC1);
        const std::string error = ErrorOf('A', options);
        EXPECT_NE(error.find("to-value"), std::string::npos) << error;
    }
}

TEST(ByteConversionTest, FieldsAreIgnoredWhileReplaceIsOff) {
    PreprocessOptions options = ReplaceOptions("abc", "xyz");
    options.replace = false;
    EXPECT_EQ(ConvertByte('A', options), 'A');
}

}  // namespace
}  // namespace lexmeld
