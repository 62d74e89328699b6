/*
 * Drives Console on string streams, so that the progress bar and the messages can be compared as
 * plain text. A bar test calls beginBatch first, then takes a callback from progressFor and feeds
 * it percentages.
 */
#include "cli/Console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lexmeld::cli {
namespace {

TEST(ConsoleTest, SingleFileGetsABarOnlyWhenLarge) {
    for (const std::uintmax_t size : {Console::kLargeFileBytes - 1, Console::kLargeFileBytes}) {
        SCOPED_TRACE(size);
        std::ostringstream out;
        std::ostringstream err;
        Console console(out, err, true, false);
        console.beginBatch(1, size);
        const Progress progress = console.progressFor(0);
        // One byte below the limit must give an empty Progress, the limit itself a callable one.
        EXPECT_EQ(static_cast<bool>(progress), size >= Console::kLargeFileBytes);
        if (progress) {
            progress(50);
            EXPECT_NE(err.str().find("] 50% 1/1"), std::string::npos) << err.str();
        }
    }
}

TEST(ConsoleTest, BarNeverMovesBackWhenAFileEndsAndIsRubbedOutBeforeAFailure) {
    std::ostringstream out;
    std::ostringstream err;
    Console console(out, err, true, false);
    console.beginBatch(2, 0);
    const Progress first = console.progressFor(0);
    first(100);
    first(0);  // a run sets its progress back to 0 at its end
    console.fileDone(0);
    const std::string drawn = err.str();
    // The first of two files at 100 makes (100 + 0) / 2 = 50%, which the reset to 0 must not pull
    // down.
    EXPECT_NE(drawn.find("] 50% 1/2"), std::string::npos) << drawn;
    // The search starts at the first 50%, since a 0% drawn before it is allowed.
    EXPECT_EQ(drawn.find("] 0% 1/2", drawn.find("50%")), std::string::npos) << drawn;

    console.fail("b.msg", "cannot read\nit");
    const std::string after = err.str().substr(drawn.size());
    EXPECT_EQ(after.find("\r  "), 0u) << after;
    // Only the message may follow the last carriage return, with the line break in the reason
    // turned into a blank.
    EXPECT_EQ(after.substr(after.rfind('\r')), "\rlexmeld-cli: b.msg: cannot read it\n");
    EXPECT_EQ(console.exitCode(), 1);
}

TEST(ConsoleTest, QuietDropsNotesButNotFailures) {
    std::ostringstream out;
    std::ostringstream err;
    Console console(out, err, false, true);
    console.note("nothing to see");
    console.fail("a.msg", "gone");
    EXPECT_EQ(err.str(), "lexmeld-cli: a.msg: gone\n");
}

}  // namespace
}  // namespace lexmeld::cli
