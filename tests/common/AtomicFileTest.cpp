#include "common/AtomicFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(AtomicFileTest, ReplacesExistingFileAndKeepsItsPermissions) {
    TempDir dir;
    const auto target = dir / "a.msg";
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);

    WriteFileAtomically(target, "new\r\n");

    EXPECT_EQ(ReadBytes(target), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

TEST(AtomicFileTest, KeepsTheOwnerOfAFileItReplacesWhenAllowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    TempDir dir;
    const auto target = dir / "a.msg";
    WriteBytes(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);

    WriteFileAtomically(target, "new");

    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST(AtomicFileTest, UncommittedWriteLeavesTargetAndNoStrayFile) {
    TempDir dir;
    const auto target = dir / "a.msg";
    WriteBytes(target, "keep");
    {
        AtomicFile file(target);
        file.write(std::string(200000, 'x'));
    }
    EXPECT_EQ(ReadBytes(target), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

TEST(AtomicFileTest, NeverTouchesAFileOrLinkNamedTmpTxt) {
    TempDir dir;
    WriteBytes(dir / "tmp.txt", "mine");
    WriteBytes(dir / "victim", "victim");
    std::filesystem::create_symlink(dir / "victim", dir / "link");

    WriteFileAtomically(dir / "tmp.txt", "replaced");
    WriteFileAtomically(dir / "b.msg", "new file");

    EXPECT_EQ(ReadBytes(dir / "tmp.txt"), "replaced");
    EXPECT_EQ(ReadBytes(dir / "victim"), "victim");
    EXPECT_EQ(ReadBytes(dir / "b.msg"), "new file");
}

TEST(AtomicFileTest, TargetThatIsAFolderFailsAndLeavesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    EXPECT_THROW(WriteFileAtomically(dir / "out", "x"), Error);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});
}

TEST(AtomicFileTest, MissingFolderFailsWithReadableReason) {
    TempDir dir;
    try {
        WriteFileAtomically(dir / "no-such-folder" / "a.msg", "x");
        FAIL() << "expected an error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("a.msg"), std::string::npos) << error.what();
    }
}

TEST(AtomicFileTest, RefusesToOverwriteATargetChangedMeanwhile) {
    TempDir dir;
    const auto target = dir / "a.msg";
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path&);
        bool exists;
    };
    const Case cases[] = {
        {"rewritten", [](const std::filesystem::path& p) { WriteBytes(p, "someone else's longer text"); }, true},
        {"replaced", [](const std::filesystem::path& p) {
             WriteBytes(p.string() + ".new", "other");
             std::filesystem::rename(p.string() + ".new", p);
         }, true},
        {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(target, "original");
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        const std::string changed = [&] {
            AtomicFile file(target);
            file.expectUnchanged(before);
            file.write("converted");
            c.change(target);
            const std::string now = c.exists ? ReadBytes(target) : "";
            EXPECT_THROW(file.commit(), Error);
            return now;
        }();
        EXPECT_EQ(std::filesystem::exists(target), c.exists);
        if (c.exists) {
            EXPECT_EQ(ReadBytes(target), changed);
        }
        EXPECT_EQ(dir.names().size(), c.exists ? 1u : 0u);
    }
}

}  // namespace
}  // namespace lexmeld
