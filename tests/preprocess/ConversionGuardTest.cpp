/*
 * Runs the preprocessing pass with the guard on and off and checks when the guard refuses a
 * conversion by throwing CodePageMismatch. The guarded pass works on ru.msg and the unguarded one
 * on plain.msg, so that where no refusal is due the two results can be compared byte for byte.
 * After a refusal the source must still hold its old bytes and no new file may have appeared.
 */
#include "preprocess/ConversionGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/CodePageMismatch.h"
#include "preprocess/CodePageTables.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/PassOptions.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::ReadBytes;
using testing::RussianMessages;
using testing::TempDir;
using testing::WriteBytes;

// All ordered pairs of the three code pages. With three pages for the text that makes 18
// combinations: 6 match the source page and 12 must be refused.
constexpr CodePageConversion kConversions[] = {
    CodePageConversion::Dos866ToWin1251, CodePageConversion::Dos866ToKoi8R,
    CodePageConversion::Win1251ToDos866, CodePageConversion::Win1251ToKoi8R,
    CodePageConversion::Koi8RToWin1251,  CodePageConversion::Koi8RToDos866,
};

PreprocessOptions Guarded(CodePageConversion conversion) {
    PreprocessOptions options = ConvertOptions(conversion);
    options.guardConversion = true;
    return options;
}

/// What the unguarded pass makes of `text`.
std::string Unguarded(const TempDir& dir, const std::string& text, CodePageConversion conversion) {
    // A file name other than ru.msg keeps the guarded result on disk while this one is made;
    // callers compare the two afterwards.
    WriteBytes(dir / "plain.msg", text);
    PreProcessFile(dir / "plain.msg", ConvertOptions(conversion));
    return ReadBytes(dir / "plain.msg");
}

/// The refusal of the guarded pass over `text`, or nothing when the pass ran.
std::optional<CodePageMismatch> Refusal(const TempDir& dir, const std::string& text,
                                        CodePageConversion conversion) {
    WriteBytes(dir / "ru.msg", text);
    // Only a mismatch becomes a value. Any other error leaves the helper and fails the test, so an
    // empty result means the pass finished.
    try {
        PreProcessFile(dir / "ru.msg", Guarded(conversion));
    } catch (const CodePageMismatch& mismatch) {
        return mismatch;
    }
    return std::nullopt;
}

TEST(ConversionGuardTest, RefusesATextThatReadsAsAnotherCodePageThanTheOneConvertedFrom) {
    TempDir dir;
    for (const CodePageConversion conversion : kConversions) {
        const CodePage from = CodePagesOf(conversion)->from;
        for (const CodePage written : kCodePages) {
            SCOPED_TRACE(std::string(kCodePageItemTexts[static_cast<int>(conversion)]) + ", text in " +
                         std::string(Caption(written)));
            const std::string text = RussianMessages(written);
            const std::optional<CodePageMismatch> refusal = Refusal(dir, text, conversion);
            if (written == from) {
                EXPECT_FALSE(refusal.has_value());
                EXPECT_EQ(ReadBytes(dir / "ru.msg"), Unguarded(dir, text, conversion));
                continue;
            }
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->readsAs(), written);
            EXPECT_EQ(refusal->expected(), from);
            EXPECT_EQ(std::string(refusal->what()), "\"" + (dir / "ru.msg").string() + "\" reads as " +
                                                        std::string(Caption(written)) + ", not " +
                                                        std::string(Caption(from)) +
                                                        ": already converted? It was left as it was");
            EXPECT_EQ(ReadBytes(dir / "ru.msg"), text);
            // plain.msg is here only because a matching text was converted earlier. The first
            // conversion is from DOS866, so this line needs kCodePages to list Dos866 first.
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"plain.msg", "ru.msg"}));
        }
    }
}

TEST(ConversionGuardTest, ATextThatDoesNotTellItsCodePageIsConvertedAsAlways) {
    // Each text gives too little to go by. The two letters are WIN1251 bytes given to a conversion
    // from DOS866, yet two of them do not bring a refusal; the symbols show that bytes above 0x7F
    // alone do not either.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"two letters", EncodeUtf8(CodePage::Win1251, "{1}{}{Да}\r\n").bytes},
        {"no byte above 0x7F", "{1}{}{Yes}\r\n"},
        {"symbols only", "{1}{}{\xB0\xB1\xB2 \xDB\xDB}\r\n"},
        {"nothing at all", ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Refusal(dir, c.text, CodePageConversion::Dos866ToWin1251).has_value());
        EXPECT_EQ(ReadBytes(dir / "ru.msg"), Unguarded(dir, c.text, CodePageConversion::Dos866ToWin1251));
    }
}

TEST(ConversionGuardTest, WithoutAConversionOrWithoutTheGuardTheTextIsNotLookedAt) {
    TempDir dir;
    // The guard refuses this text before a conversion from DOS866, so a run without an exception
    // shows that the guard did not act.
    const std::string converted = RussianMessages(CodePage::Win1251);
    PreprocessOptions repairOnly;
    repairOnly.fargus = true;
    PreprocessOptions guardedRepair = repairOnly;
    guardedRepair.guardConversion = true;
    const struct {
        const char* what;
        PreprocessOptions options;
        PreprocessOptions unguarded;
    } cases[] = {
        {"a repair without a conversion", guardedRepair, repairOnly},
        {"a conversion without the guard", ConvertOptions(CodePageConversion::Dos866ToWin1251),
         ConvertOptions(CodePageConversion::Dos866ToWin1251)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir / "ru.msg", converted);
        WriteBytes(dir / "plain.msg", converted);
        EXPECT_NO_THROW(PreProcessFile(dir / "ru.msg", c.options));
        PreProcessFile(dir / "plain.msg", c.unguarded);
        EXPECT_EQ(ReadBytes(dir / "ru.msg"), ReadBytes(dir / "plain.msg"));
        // Equal outputs would also come from a pass that did nothing, so the bytes must have
        // changed as well.
        EXPECT_NE(ReadBytes(dir / "ru.msg"), converted);
    }
}

// A large file is only sampled, from its start to its end.
TEST(ConversionGuardTest, TheSampleOfALargeFileTakesItsStartAndItsEnd) {
    std::string english;
    // 4 MiB of plain ASCII says nothing about the code page. The Russian lines at one end are the
    // sole evidence, and a sample that skipped that end would let the conversion run.
    while (english.size() < std::size_t{4} * 1024 * 1024) {
        english += "{100}{}{The miller asks you to bring him a sack of grain before sunset.}\r\n";
    }
    const std::string russian = RussianMessages(CodePage::Win1251);
    const struct {
        const char* where;
        std::string text;
    } cases[] = {
        {"at the start", russian + english},
        {"at the end", english + russian},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::optional<CodePageMismatch> refusal =
            Refusal(dir, c.text, CodePageConversion::Dos866ToWin1251);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->readsAs(), CodePage::Win1251);
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of over 4 MiB.
        EXPECT_TRUE(ReadBytes(dir / "ru.msg") == c.text);
    }
}

TEST(ConversionGuardTest, ARefusalComesBeforeAnythingIsWrittenOrKept) {
    TempDir dir;
    const std::string converted = RussianMessages(CodePage::Win1251);
    WriteBytes(dir / "ru.msg", converted);
    const PreprocessOptions options = Guarded(CodePageConversion::Dos866ToWin1251);

    // Set by the callback given as the last argument; the refusal must come before that callback
    // runs.
    bool kept = false;
    EXPECT_THROW(PreProcessFile(dir / "ru.msg", options, {}, [&kept] { kept = true; }), CodePageMismatch);
    EXPECT_FALSE(kept);
    // With a separate output the refusal must come before out.msg is created; the folder listing
    // below would show it.
    EXPECT_THROW(PreProcessFileTo(dir / "ru.msg", dir / "out.msg", options), CodePageMismatch);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ru.msg"});
    EXPECT_EQ(ReadBytes(dir / "ru.msg"), converted);
}

}  // namespace
}  // namespace lexmeld
