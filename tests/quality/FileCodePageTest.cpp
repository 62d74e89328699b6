/*
 * Fixes when the code page named for a file gives way to the one its text points to. Russian
 * messages written in each listed page are tried with each page as the name: a contradicted name
 * is overruled and recorded, unless the caller asks for it to be kept. A text with too little to
 * judge by leaves the name standing.
 */
#include "quality/FileCodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/RussianText.h"

namespace lexmeld {
namespace {

using testing::RussianMessages;

TEST(FileCodePageTest, ANamedCodePageTheTextClearlyContradictsIsOverruled) {
    for (const CodePage written : kCodePages) {
        const std::string text = RussianMessages(written);
        for (const CodePage named : kCodePages) {
            SCOPED_TRACE(std::string(Caption(written)) + " named " + std::string(Caption(named)));
            const FileCodePage chosen = ChooseCodePageAssumingWin1251(text, named);
            EXPECT_EQ(chosen.codePage, written);
            EXPECT_EQ(chosen.origin,
                      written == named ? FileCodePage::Origin::Named : FileCodePage::Origin::Detected);
            EXPECT_EQ(chosen.overruled, written == named ? std::nullopt : std::optional<CodePage>(named));
            EXPECT_TRUE(chosen.known());

            // With the third argument set the name wins even over contradicting text, and nothing
            // is recorded as overruled.
            const FileCodePage trusted = ChooseCodePageAssumingWin1251(text, named, true);
            EXPECT_EQ(trusted.codePage, named);
            EXPECT_EQ(trusted.origin, FileCodePage::Origin::Named);
            EXPECT_EQ(trusted.overruled, std::nullopt);
        }
    }
}

TEST(FileCodePageTest, ANamedCodePageStandsWhereTheTextDoesNotTell) {
    // The first text is plain ASCII and the second has just two Cyrillic letters, too little to
    // contradict the named page.
    const std::string texts[] = {"{1}{}{Yes}\r\n", EncodeUtf8(CodePage::Koi8R, "{1}{}{Да}\r\n").bytes};
    for (const std::string& text : texts) {
        const FileCodePage chosen = ChooseCodePageAssumingWin1251(text, CodePage::Dos866);
        EXPECT_EQ(chosen.codePage, CodePage::Dos866) << text;
        EXPECT_EQ(chosen.origin, FileCodePage::Origin::Named) << text;
        EXPECT_EQ(chosen.overruled, std::nullopt) << text;
    }
}

}  // namespace
}  // namespace lexmeld
