#include "preprocess/ChainTable.h"

#include <string>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/PassOptions.h"
#include "tests/support/ReferencePass.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

struct BadFrom {
    const char* what;
    std::string from;
};

const BadFrom kBadFroms[] = {
    {"letters", "ab"},
    {"a NUL byte inside", std::string("1\0"
                                      "2",
                                      3)},
    {"a NUL byte first", std::string("\0", 1)},
};

TEST(ChainTableTest, EveryByteFailsWithOneReasonWhileTheFromValueIsNotANumber) {
    for (const BadFrom& c : kBadFroms) {
        SCOPED_TRACE(c.what);
        const ChainTable chain = ComposeChain(testing::ReplaceOptions(c.from, "1"));
        EXPECT_TRUE(chain.mayFail);
        ASSERT_EQ(chain.reasons.size(), 1u);
        EXPECT_NE(chain.reasons[0].english().find("the Replace from-value"), std::string::npos);
        for (unsigned b = 0; b < 256; ++b) {
            EXPECT_EQ(chain.failure[b], 1) << "byte " << b;
        }
    }
}

TEST(ChainTableTest, ThePassFailsAtTheFirstByteLikeTheReference) {
    testing::TempDir dir;
    const auto source = dir / "a.msg";
    // The last byte value is the one that a reason for each byte would have pushed past the count.
    const std::string input = "\xFF\xC1 text";
    for (const BadFrom& c : kBadFroms) {
        SCOPED_TRACE(c.what);
        const PreprocessOptions options = testing::ReplaceOptions(c.from, "1");
        ASSERT_NE(testing::ReferencePass(input, options).error, "");
        testing::WriteBytes(source, input);
        std::string error;
        try {
            PreProcessFile(source, options);
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("at byte 1: the Replace from-value"), std::string::npos) << error;
        EXPECT_EQ(testing::ReadBytes(source), input);
    }
}

}  // namespace
}  // namespace lexmeld
