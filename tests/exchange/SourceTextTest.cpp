/*
 * Checks when a code page named by the user is accepted for a text. A named page is refused only
 * if the text clearly reads as another one, and the failure carries both pages, the file name and
 * the option to blame. Text that gives too little evidence leaves the user's choice in force.
 */
#include "exchange/SourceText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/CodePageMismatch.h"
#include "tests/support/RussianText.h"

namespace lexmeld {
namespace {

using testing::RussianMessages;

TEST(SourceTextTest, ANamedCodePageTheTextClearlyContradictsFailsTheFile) {
    for (const CodePage written : kCodePages) {
        const std::string text = RussianMessages(written);
        for (const CodePage named : kCodePages) {
            SCOPED_TRACE(std::string(Caption(written)) + " named " + std::string(Caption(named)));
            // The last argument set to true accepts the named page even against the text. It is
            // tried on each pair, so the refusal below can only come from leaving it out.
            EXPECT_EQ(ChooseCodePageOrFail(text, named, "ru.msg", "--encoding", true), named);
            if (written == named) {
                EXPECT_EQ(ChooseCodePageOrFail(text, named, "ru.msg", "--encoding"), named);
                continue;
            }
            // The exception is caught by hand because its fields are checked as well as its type.
            // ADD_FAILURE is reached only when nothing was thrown.
            try {
                ChooseCodePageOrFail(text, named, "ru.msg", "--encoding");
                ADD_FAILURE() << "no failure";
            } catch (const CodePageMismatch& mismatch) {
                EXPECT_EQ(mismatch.name(), "ru.msg");
                EXPECT_EQ(mismatch.readsAs(), written);
                EXPECT_EQ(mismatch.expected(), named);
                EXPECT_EQ(mismatch.option(), "--encoding");
                EXPECT_EQ(std::string(mismatch.what()), "ru.msg reads as " + std::string(Caption(written)) +
                                                            ", not " + std::string(Caption(named)) +
                                                            " as --encoding says");
            }
        }
    }
}

TEST(SourceTextTest, ANamedCodePageStandsWhereTheTextDoesNotTell) {
    // The first text is plain ASCII and reads the same in each page. The second has just two
    // Cyrillic letters, too few to speak against a wrong name.
    const std::string texts[] = {"{1}{}{Yes}\r\n", EncodeUtf8(CodePage::Koi8R, "{1}{}{Да}\r\n").bytes};
    for (const std::string& text : texts) {
        for (const CodePage named : kCodePages) {
            EXPECT_EQ(ChooseCodePageOrFail(text, named, "ru.msg", "--encoding"), named) << text;
        }
    }
}

}  // namespace
}  // namespace lexmeld
