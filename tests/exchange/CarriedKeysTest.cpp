/*
 * Checks that KeysNotCarriedOver lists the keys a replaced file had and the newly written one
 * lacks, whatever the order of lines in the new file.
 */
#include "exchange/CarriedKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexmeld {
namespace {

struct CarriedCase {
    const char* name;
    const char* replaced;
    const char* written;
    std::vector<std::string> lost;
};

TEST(CarriedKeysTest, KeysOfTheReplacedFileTheNewOneLacksAreToldOnceInOrder) {
    // In the second case 9 opens and closes the old file yet is listed once and before 7, so first
    // use sets the order. Bytes E0 and C0 are one letter in two cases in win1251, and must still
    // count as different keys.
    const CarriedCase cases[] = {
        {"every key carried over",
         "# Old\r\n{1}{}{Один}\r\n{2}{}{Два}\r\n",
         "{2}{}{Two}\r\n{1}{}{Один}\r\n",
         {}},
        {"keys only the old file has",
         "{9}{}{Девять}\r\n{1}{}{Один}\r\n{7}{}{Семь}\r\n{9}{}{Снова}\r\n",
         "{1}{}{Один}\r\n",
         {"9", "7"}},
        {"comments and lines without a key are no keys",
         "# {5}\r\nplain text\r\n\r\n{1}{}{x}\r\n",
         "{1}{}{y}\r\n",
         {}},
        {"nothing written", "{1}{}{Один}\n{2}{}{Два}", "", {"1", "2"}},
        {"keys compare as bytes", "{\xE0}{}{x}\r\n", "{\xC0}{}{x}\r\n", {"\xE0"}},
    };
    for (const CarriedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeysNotCarriedOver(c.replaced, c.written), c.lost);
    }
}

}  // namespace
}  // namespace lexmeld
