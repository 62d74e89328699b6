/*
 * Runs IsCFormat over a table of texts and checks that it accepts those with a conversion that
 * takes an argument, and rejects plain text, stray percent signs and inconsistent argument
 * numbers.
 */
#include "exchange/CFormat.h"

#include <gtest/gtest.h>

namespace lexmeld {
namespace {

struct FormatCase {
    const char* text;
    bool format;
};

TEST(CFormatTest, OnlyTextsAProgramPassesArgumentsToAreFormats) {
    // A blank after the percent sign must not pass as printf's space flag, or "50% off" would read
    // as the conversion "% o". Numbered arguments may leave no gap, so %1$s with %3$s fails. A
    // number used twice must keep its type: %d and %i agree, %d and %ld do not.
    const FormatCase cases[] = {
        {"Welcome, %s!", true},
        {"You have %d coins (%d%% of the treasure).", true},
        {"%ld bytes in %.2f s, %-10s|%5.1e", true},
        {"%2$s has %1$d", true},
        {"%*d and %.*s", true},
        {"%1$*2$d", true},
        {"%zu files, %lld lines, %hhx, %jd, %td", true},
        {"Failed: %m (%s)", true},
        {"Plain text", false},
        {"100%", false},
        {"100%% done", false},
        {"Failed: %m", false},
        {"50% off", false},
        {"Ready: 50% done", false},
        {"50%-60% of the map", false},
        {"%5%", false},
        {"Invalid %-encoding in URI", false},
        {"%-5d and %05d", true},
        {"Progress: 10%, then %s", false},
        {"%1$s and %3$s", false},
        {"%1$s, %2$d and %1$s again", true},
        {"%2$s and %2$s", false},
        {"%1$s and %1$d", false},
        {"%1$d and %1$i", true},
        {"%1$d and %1$ld", false},
        {"%1$s and %s", false},
        {"%0$s", false},
        {"%<PRId64> items", false},
        {"%y", false},
        {"100% \xD0\xB3\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB2\xD0\xBE", false},
        {"ends in %", false},
        {"%l", false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsCFormat(c.text), c.format);
    }
}

}  // namespace
}  // namespace lexmeld
