/*
 * Tests how LineBuffer divides bytes into lines, joins them again, and loads and saves files. One
 * table of division cases runs through loading, setText, takeText, saving and text(), so a new row
 * is checked on all these paths. CR LF, a lone LF and a lone CR each end a line on input, while
 * output uses CR LF alone. The remaining tests cover growth, copying, replacement of files, and
 * failures that must leave both the buffer and the folder as they were.
 */
#include "messages/LineBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Error.h"
#include "tests/support/BufferLines.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::LinesOf;
using testing::MakeBuffer;
using testing::ReadBytes;
using testing::SavedBytes;
using testing::TempDir;
using testing::WriteBytes;

using namespace std::string_literals;

// The name becomes part of the test name, so it must be unique in the table and made of characters
// GoogleTest accepts there.
struct DivisionCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// A break ends a line rather than separating two, so a final break adds no empty line. CR LF is
// matched as a pair: in "a\r\r\nb" the first CR ends "a" and the pair then ends an empty line. The
// last row needs the s suffix, since a plain literal would be cut at its zero byte.
const DivisionCase kDivisionCases[] = {
    {"CrLfBreaks", "a\r\nb\r\n", {"a", "b"}},
    {"NoFinalBreak", "a\r\nb", {"a", "b"}},
    {"LoneLfBreaks", "a\nb\n", {"a", "b"}},
    {"LoneCrBreaks", "a\rb\r", {"a", "b"}},
    {"MixedBreaks", "a\r\n\nb\rc", {"a", "", "b", "c"}},
    {"CrBeforeCrLfIsTwoBreaks", "a\r\r\nb", {"a", "", "b"}},
    {"LfBeforeCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"EmptyText", "", {}},
    {"OnlyCrLfIsOneEmptyLine", "\r\n", {""}},
    {"TwoCrLfAreTwoEmptyLines", "\r\n\r\n", {"", ""}},
    {"BlankLineIsKept", "  \r\nx", {"  ", "x"}},
    {"BytesKeptAsTheyAre", "\x80\xff\0z\t\r\n\xa0"s, {"\x80\xff\0z\t"s, "\xa0"}},
};

class LineBufferDivision : public ::testing::TestWithParam<DivisionCase> {
protected:
    TempDir m_dir;
};

TEST_P(LineBufferDivision, LoadDividesIntoLines) {
    WriteBytes(m_dir / "in.msg", GetParam().bytes);
    LineBuffer buffer;
    // Content from before the load must be replaced, not appended to.
    buffer.add("old");
    buffer.loadFromFile(m_dir / "in.msg");
    EXPECT_EQ(LinesOf(buffer), GetParam().lines);
    EXPECT_EQ(buffer.count(), GetParam().lines.size());
    EXPECT_EQ(buffer.empty(), GetParam().lines.empty());
}

TEST_P(LineBufferDivision, SetTextDividesAsLoadDoes) {
    LineBuffer buffer;
    buffer.setText(GetParam().bytes);
    EXPECT_EQ(LinesOf(buffer), GetParam().lines);
}

// Bytes whose lines all end in CR LF are taken as they are; any others are left to the caller.
TEST_P(LineBufferDivision, TakenTextDividesAsSetTextDoes) {
    LargeString text(GetParam().bytes);
    LineBuffer buffer;
    buffer.takeText(text);
    EXPECT_EQ(LinesOf(buffer), GetParam().lines);
    // Saving ends all lines with CR LF, so the input is a prefix of the saved form exactly when it
    // has no other break. An unfinished last line still qualifies: "a\r\nb" is a prefix of
    // "a\r\nb\r\n", whereas "a\nb\n" is not.
    const bool onlyCrLf = SavedBytes(GetParam().lines).starts_with(GetParam().bytes);
    EXPECT_EQ(text.empty(), onlyCrLf);
    if (onlyCrLf) {
        // Only the prefix is compared, which lets the buffer hold a final break that the input
        // lacked.
        EXPECT_EQ(buffer.bytes().substr(0, GetParam().bytes.size()), GetParam().bytes);
    } else {
        EXPECT_EQ(std::string_view(text), GetParam().bytes);
    }
}

TEST_P(LineBufferDivision, SaveWritesEveryLineWithCrLf) {
    WriteBytes(m_dir / "in.msg", GetParam().bytes);
    LineBuffer buffer;
    buffer.loadFromFile(m_dir / "in.msg");
    buffer.saveToFile(m_dir / "out.msg");
    EXPECT_EQ(ReadBytes(m_dir / "out.msg"), SavedBytes(GetParam().lines));

    // Loading the saved file again shows that the normalized breaks did not change the division.
    LineBuffer reloaded;
    reloaded.loadFromFile(m_dir / "out.msg");
    EXPECT_EQ(LinesOf(reloaded), GetParam().lines);
}

TEST_P(LineBufferDivision, WholeTextDividesBackIntoTheSameLines) {
    LineBuffer buffer;
    buffer.setText(GetParam().bytes);
    LineBuffer copy;
    copy.setText(buffer.text());
    EXPECT_EQ(LinesOf(copy), GetParam().lines);
    // The text may be empty only for a buffer without lines; a single empty line has to give a
    // break, or it would be lost on the way back.
    EXPECT_EQ(buffer.text().empty(), buffer.empty());
}

INSTANTIATE_TEST_SUITE_P(Breaks, LineBufferDivision, ::testing::ValuesIn(kDivisionCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The last line gets no break unless it is empty. Joining "a" and "" as "a\r\n" would divide back
// into "a" alone, so a second break is written.
TEST(LineBuffer, WholeTextJoinsLinesWithCrLf) {
    struct Case {
        const char* name;
        Lines lines;
        std::string text;
    };
    const Case cases[] = {
        {"no lines", {}, ""},
        {"two lines", {"a", "b"}, "a\r\nb"},
        {"one empty line keeps its break", {""}, "\r\n"},
        {"a last empty line keeps its break", {"a", ""}, "a\r\n\r\n"},
        {"an empty line inside", {"a", "", "b"}, "a\r\n\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeBuffer(c.lines).text(), c.text);
    }
}

TEST(LineBuffer, AddedEmptyLineIsSavedAsCrLf) {
    TempDir dir;
    LineBuffer buffer = MakeBuffer({"old"});
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    buffer.add("x");
    buffer.add("");
    buffer.add("y");
    buffer.saveToFile(dir / "out.msg");
    EXPECT_EQ(ReadBytes(dir / "out.msg"), "x\r\n\r\ny\r\n");
}

// The argument comes from the buffer that is being extended, so add must cope with its storage
// moving while it copies. A hundred additions give it many chances to grow; with the two initial
// lines the count is 102 and the last index 101.
TEST(LineBuffer, AddCopiesALineOfTheSameBuffer) {
    LineBuffer buffer = MakeBuffer({"first line", "second"});
    for (int i = 0; i < 100; ++i) {
        buffer.add(buffer.line(0));
    }
    ASSERT_EQ(buffer.count(), 102u);
    EXPECT_EQ(buffer.line(101), "first line");
    EXPECT_EQ(buffer.line(1), "second");
}

// The old content is longer than the new, so a save that failed to truncate would leave a tail.
// The folder listing shows that no helper file remains.
TEST(LineBuffer, SaveReplacesAnExistingFile) {
    TempDir dir;
    WriteBytes(dir / "out.msg", "an older and longer content\r\n");
    MakeBuffer({"new"}).saveToFile(dir / "out.msg");
    EXPECT_EQ(ReadBytes(dir / "out.msg"), "new\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out.msg"});
}

// Every seventh line is empty and every third ends in a lone LF, so the large input mixes both
// breaks.
TEST(LineBuffer, FileOfSeveralMebibytesRoundTrips) {
    TempDir dir;
    std::string bytes;
    Lines lines;
    for (int i = 0; i < 120000; ++i) {
        lines.push_back(i % 7 == 0 ? "" : "{" + std::to_string(i) + "}{}{some text of a message line}");
        bytes += lines.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    WriteBytes(dir / "big.msg", bytes);
    LineBuffer buffer;
    buffer.loadFromFile(dir / "big.msg");
    ASSERT_EQ(buffer.count(), lines.size());
    // The original is cleared before the copy is saved, which proves that the copy does not depend
    // on it.
    const LineBuffer copy = buffer;
    buffer.clear();
    copy.saveToFile(dir / "out.msg");
    EXPECT_EQ(ReadBytes(dir / "out.msg"), SavedBytes(lines));
    EXPECT_EQ(LinesOf(copy), lines);
}

class LineBufferFailure : public ::testing::Test {
protected:
    // Expects an Error that names the file, then checks that the old lines survived. The kept
    // content ends in an empty line so that losing just that line would show too. An exception of
    // another type is not caught here and fails the test.
    void expectLoadFails(const std::filesystem::path& path) {
        LineBuffer buffer = MakeBuffer({"kept", ""});
        try {
            buffer.loadFromFile(path);
            ADD_FAILURE() << "loading " << path << " did not fail";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(path.filename().string()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(LinesOf(buffer), (Lines{"kept", ""}));
    }

    TempDir m_dir;
};

TEST_F(LineBufferFailure, MissingFileLeavesContent) {
    expectLoadFails(m_dir / "missing.msg");
}

TEST_F(LineBufferFailure, FolderLeavesContent) {
    std::filesystem::create_directory(m_dir / "folder.msg");
    expectLoadFails(m_dir / "folder.msg");
}

TEST_F(LineBufferFailure, UnreadableFileLeavesContent) {
    // Some users, such as root, can read a file whatever its mode, and the load would then
    // succeed.
    if (testing::IgnoresPermissions()) {
        GTEST_SKIP() << "file permissions do not apply to this user";
    }
    WriteBytes(m_dir / "locked.msg", "secret\r\n");
    std::filesystem::permissions(m_dir / "locked.msg", std::filesystem::perms::none);
    expectLoadFails(m_dir / "locked.msg");
}

// A folder at the target path makes the save fail; it must stay in place, with no partly written
// file beside it.
TEST_F(LineBufferFailure, SaveOverAFolderLeavesNothingBehind) {
    std::filesystem::create_directory(m_dir / "out.msg");
    EXPECT_THROW(MakeBuffer({"a"}).saveToFile(m_dir / "out.msg"), Error);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "out.msg"));
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"out.msg"});
}

// Saving does not create the missing parent, so the directory stays empty.
TEST_F(LineBufferFailure, SaveIntoAMissingFolderThrows) {
    EXPECT_THROW(MakeBuffer({"a"}).saveToFile(m_dir / "nowhere" / "out.msg"), Error);
    EXPECT_TRUE(m_dir.names().empty());
}

}  // namespace
}  // namespace lexmeld
