/*
 * Takes a snapshot of a folder, runs the pass on one file in it and takes another, to show what
 * the pass touches. Success may change the source's content and nothing else; failure may change
 * nothing at all. Both checks run once for each folder layout, so prepare() has to build the
 * layout before the first snapshot. A separate test covers a source reached through a link, where
 * the target is rewritten and the link stays.
 */
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/PassOptions.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::ReadBytes;
using testing::ReplaceOptions;
using testing::TempDir;
using testing::WriteBytes;

// What a folder holds, links not followed: name -> kind, permissions and content (or link target).
struct Entry {
    std::string kind;
    unsigned mode = 0;
    std::string content;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const TempDir& dir) {
    Snapshot snapshot;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        struct stat info {};
        // lstat describes the link itself. stat would follow it, and would fail on the dangling
        // link of one layout.
        EXPECT_EQ(::lstat(item.path().c_str(), &info), 0);
        Entry entry;
        if (S_ISLNK(info.st_mode)) {
            entry = {"link", 0, std::filesystem::read_symlink(item.path()).string()};
        } else if (S_ISDIR(info.st_mode)) {
            entry = {"folder", info.st_mode & 07777u, ""};
        } else {
            entry = {"file", info.st_mode & 07777u, ReadBytes(item.path())};
        }
        snapshot[item.path().filename().string()] = entry;
    }
    return snapshot;
}

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.kind << " " << std::oct << entry.mode << std::dec << " \"" << entry.content << "\"";
}

// Folders where "tmp.txt", the obvious name for a temporary file beside the source, is taken: by the
// user's own file, by the source itself, or by a link. The pass writes its new file under a fresh
// name of its own, so nothing there may change but the source.
struct Layout {
    // Ends up in the test's name, where GoogleTest accepts letters, digits and underscores.
    const char* name;
    const char* source;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;
};

// A pass that wrote its new file to tmp.txt would show in each layout: it would overwrite the
// notes or its own source, change victim.txt through the link, or create planted.txt through the
// dangling one.
const Layout kLayouts[] = {
    {"UsersTmpTxtBeside", "a.msg", {{"tmp.txt", "the user's own notes\r\n"}}, {}},
    {"SourceNamedTmpTxt", "tmp.txt", {{"other.msg", "{1}{}{other}\r\n"}}, {}},
    {"LinkAtTmpTxt", "a.msg", {{"victim.txt", "must stay\r\n"}}, {{"tmp.txt", "victim.txt"}}},
    {"DanglingLinkAtTmpTxt", "a.msg", {}, {{"tmp.txt", "planted.txt"}}},
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class PassSafetyTest : public ::testing::TestWithParam<Layout> {
protected:
    std::filesystem::path prepare(const TempDir& dir, std::string_view content) const {
        const Layout& layout = GetParam();
        for (const auto& [name, bytes] : layout.files) {
            WriteBytes(dir / name, bytes);
        }
        for (const auto& [name, target] : layout.links) {
            std::filesystem::create_symlink(target, dir / name);
        }
        const auto source = dir / layout.source;
        // The mode set next, 0640, differs from the 0644 a new file commonly gets, so a pass that
        // lost the source's permissions would show up in the snapshot.
        WriteBytes(source, content);
        ::chmod(source.c_str(), 0640);
        return source;
    }
};

TEST_P(PassSafetyTest, SuccessChangesOnlyTheSource) {
    TempDir dir;
    const auto source = prepare(dir, "\x80\r\n \x80\r\n");
    Snapshot expected = Take(dir);
    // Byte 0x80 becomes 0xC0, the same letter in WIN1251; the first CR LF goes because a blank
    // follows it, and the last one stays. The mode is not edited, so it must be kept.
    expected[GetParam().source].content = "\xC0 \xC0\r\n";

    PreProcessFile(source, ConvertOptions(CodePageConversion::Dos866ToWin1251));

    EXPECT_EQ(Take(dir), expected);
}

TEST_P(PassSafetyTest, EveryFailureLeavesTheFolderAsItWas) {
    struct Case {
        const char* what;
        std::string content;
        PreprocessOptions options;
        // Runs after prepare() and before the snapshot, so the damage it does counts as the
        // starting state.
        std::function<void(const std::filesystem::path&)> spoil;
        const char* reason;
        // The percentages reported until the failure. A byte's percentage comes before its
        // conversion: with "AB" and a bad from-value the first byte already fails, after 0 and 50.
        // In A, CR, B the B is a look-ahead and moves nothing, which leaves 0, 33, 67. A
        // read-only, missing or folder source reports none.
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"lone CR at the end", "AB\r", {}, {}, "ends with a lone CR", {0, 33, 67, 100}},
        {"from-value not a number",
         "AB",
         ReplaceOptions("abc", "1"),
         {},
         "from-value \"abc\" is not a number",
         {0, 50}},
        {"to-value not a number",
         "AAB",
         ReplaceOptions("66", "x"),
         {},
         "to-value \"x\" is not a number",
         {0, 33, 67, 100}},
        {"to-value needed by a look-ahead byte",
         "A\rB",
         ReplaceOptions("66", ""),
         {},
         "to-value is empty",
         {0, 33, 67}},
        {"read-only source",
         "AB",
         {},
         [](const auto& path) { ::chmod(path.c_str(), 0444); },
         "read-only",
         {}},
        {"missing source",
         "",
         {},
         [](const auto& path) { std::filesystem::remove(path); },
         "No such file",
         {}},
        {"source is a folder",
         "",
         {},
         [](const auto& path) {
             // The name has to be free first: create_directory fails where a file stands.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         "not a regular file",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto source = prepare(dir, c.content);
        if (c.spoil) {
            c.spoil(source);
        }
        const Snapshot before = Take(dir);
        std::vector<int> progress;
        try {
            PreProcessFile(source, c.options, [&progress](int percent) { progress.push_back(percent); });
            ADD_FAILURE() << "expected an error";
        } catch (const Error& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            EXPECT_NE(what.find(source.string()), std::string::npos) << what;
        }
        EXPECT_EQ(Take(dir), before);
        EXPECT_EQ(progress, c.progress);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, PassSafetyTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PassThroughLinkTest, RewritesTheFileALinkPointsToAndKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteBytes(dir / "real" / "a.msg", "A\r\n B");
    std::filesystem::create_symlink("real/a.msg", dir / "a.msg");

    PreProcessFile(dir / "a.msg", {});

    // Renaming a new file onto a.msg would have replaced the link by a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.msg"));
    EXPECT_EQ(ReadBytes(dir / "real" / "a.msg"), "A B");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.msg", "real"}));
    // Counts the entries of the target's folder, where a temporary file left behind would make it
    // 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
}

}  // namespace
}  // namespace lexmeld
