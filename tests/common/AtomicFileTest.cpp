/*
 * Checks writing a file so that its target holds either the old content or the complete new one.
 * An AtomicFile takes a target and a commit mode, gathers writes and copied files, and changes the
 * target only in commit(); WriteFileAtomically does it all in one call. The tests look at content,
 * permissions, owner and links, and at the whole folder, where a forgotten temporary file would
 * show. Failures are provoked by changing the target between write and commit, by occupying the
 * name, and by a flush made to fail.
 */
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "common/Error.h"
#include "common/FaultInjection.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(AtomicFileTest, ReplacesExistingFileAndKeepsItsPermissions) {
    TempDir dir;
    const auto target = dir / "a.msg";
    // The file then gets mode 0640, which a newly created file would not have under the usual
    // umask of 022, so finding it again shows that the mode was carried over.
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);

    WriteFileAtomically(target, "new\r\n");

    EXPECT_EQ(ReadBytes(target), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The target being the only name in the folder also shows that no temporary file stayed
    // behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

TEST(AtomicFileTest, TheCommittedStatusIsTheTargetsVersionUntilAnotherProgramReplacesIt) {
    TempDir dir;
    const auto target = dir / "a.msg";
    WriteBytes(target, "old");
    // Both modes are made before the first round, so the status in the first one describes the
    // file holding "old". It has to be used first: after any commit that status would be out of
    // date and the commit refused.
    for (const CommitMode& mode :
         {CommitMode::replaceIfUnchanged(RegularFileStatus(target)), CommitMode::replace()}) {
        AtomicFile file(target, mode);
        file.write("new\r\n");
        file.commit();
        EXPECT_TRUE(file.committedStatus().sameVersionAs(RegularFileStatus(target)));
    }

    AtomicFile file(target);
    file.write("ours\r\n");
    file.commit();
    // Replaced with bytes of the same size right after: not the version written.
    WriteFileAtomically(target, "them\r\n");
    // Both texts are six bytes long, so a comparison by size alone would take them for the same
    // version.
    EXPECT_FALSE(file.committedStatus().sameVersionAs(RegularFileStatus(target)));

    // Written over in place within the same second: the nanoseconds of the change tell it apart.
    AtomicFile again(target);
    again.write("ours\r\n");
    again.commit();
    const FileStatus written = RegularFileStatus(target);
    // Opened without O_TRUNC and written with as many bytes as it holds, the file keeps its
    // identity and its size; only the times are left to tell the change.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "them\r\n", 6, 0), 6);
    // The access time is left alone and the modification time moves by one nanosecond within its
    // second. At 999999999 the remainder wraps to 0, which still differs.
    const ::timespec times[2] = {{0, UTIME_OMIT},
                                 {written.modifiedSeconds, (written.modifiedNanoseconds + 1) % 1000000000}};
    // Has to come after the write, which would otherwise set the modification time itself.
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    EXPECT_FALSE(again.committedStatus().sameVersionAs(RegularFileStatus(target)));
}

TEST(AtomicFileTest, KeepsTheOwnerOfAFileItReplacesWhenAllowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    TempDir dir;
    const auto target = dir / "a.msg";
    WriteBytes(target, "old");
    // The test runs as root here, so a file made afresh would belong to root; finding 65534
    // afterwards shows that the owner was carried over.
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
        // More than three times the 64 KiB buffer, so the file goes away with data already written
        // out and not merely buffered. Leaving the block without commit() must discard it all.
        file.write(std::string(200000, 'x'));
    }
    EXPECT_EQ(ReadBytes(target), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

// What a folder holds, links not followed: a file's bytes, or "-> " and where a link points.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    // A map sorts by name, so comparisons do not depend on the order in which the folder is read.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The link test has to come first, as reading would follow the link and fail on one that
        // points nowhere. Anything else is read as a file, so the folder must not hold subfolders.
        contents[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                                            : ReadBytes(entry.path());
    }
    return contents;
}

TEST(AtomicFileTest, WritesOnlyTheFileItsTargetNames) {
    struct Case {
        const char* what;
        const char* target;
        std::map<std::string, std::string> after;
    };
    // Each case lists the whole folder afterwards, so a change to a bystander fails as surely as a
    // wrong target. The first uses a name that a careless writer might pick for its own temporary
    // file.
    const Case cases[] = {
        {"a file named tmp.txt is replaced",
         "tmp.txt",
         {{"tmp.txt", "written"}, {"victim", "victim"}, {"link", "-> victim"}}},
        {"a new file is created",
         "b.msg",
         {{"tmp.txt", "mine"}, {"victim", "victim"}, {"link", "-> victim"}, {"b.msg", "written"}}},
        {"a link is written through and stays a link",
         "link",
         {{"tmp.txt", "mine"}, {"victim", "written"}, {"link", "-> victim"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "tmp.txt", "mine");
        WriteBytes(dir / "victim", "victim");
        std::filesystem::create_symlink("victim", dir / "link");

        WriteFileAtomically(dir / c.target, "written");

        EXPECT_EQ(Contents(dir.path()), c.after);
    }
}

// The mode must come from the file behind the link, and the new content must land in that file's
// folder. Listing that folder alone also shows that nothing else was left in it.
TEST(AtomicFileTest, LinkToAFileInAnotherFolderKeepsThatFilesPermissions) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteBytes(dir / "real" / "a.msg", "old");
    ::chmod((dir / "real" / "a.msg").c_str(), 0640);
    std::filesystem::create_symlink("real/a.msg", dir / "a.msg");

    WriteFileAtomically(dir / "a.msg", "new");

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.msg"));
    EXPECT_EQ(Contents(dir / "real"), (std::map<std::string, std::string>{{"a.msg", "new"}}));
    EXPECT_EQ(RegularFileStatus(dir / "real" / "a.msg").permissions, 0640u);
}

TEST(AtomicFileTest, TargetThatIsAFolderFailsAndLeavesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    EXPECT_THROW(WriteFileAtomically(dir / "out", "x"), Error);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));
    // The folder was neither replaced nor joined by a temporary file, although the failure may
    // come as late as the commit.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});
}

TEST(AtomicFileTest, MissingFolderFailsWithReadableReason) {
    TempDir dir;
    try {
        WriteFileAtomically(dir / "no-such-folder" / "a.msg", "x");
        FAIL() << "expected an error";
    } catch (const Error& error) {
        // Only the file name is looked for, which leaves the rest of the wording free.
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
    // Three ways a target can change: new bytes in the same file, another file renamed into its
    // place, and no file at all. The commit must refuse each one, and must not bring a removed
    // file back.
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
        const FileStatus before = RegularFileStatus(target);
        // The lambda is called at once so that the AtomicFile is destroyed before the folder is
        // counted below. The order inside matters: the status is older than the writer, and the
        // change falls between write and commit.
        const std::string changed = [&] {
            AtomicFile file(target, CommitMode::replaceIfUnchanged(before));
            file.write("converted");
            c.change(target);
            // Read before the commit, so that the check afterwards compares with what the other
            // program left.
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

TEST(AtomicFileTest, CreateOnlyNeverReplacesAnythingOfThatName) {
    struct Case {
        const char* what;
        void (*occupy)(const std::filesystem::path&);
    };
    // The link to nothing is the subtle case: std::filesystem::exists follows links and would call
    // the name free, yet the link occupies it and must survive.
    const Case cases[] = {
        {"a file", [](const std::filesystem::path& p) { WriteBytes(p, "older backup"); }},
        {"a link to a file",
         [](const std::filesystem::path& p) {
             WriteBytes(p.parent_path() / "elsewhere", "older backup");
             std::filesystem::create_symlink("elsewhere", p);
         }},
        {"a link to nothing",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("nothing", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto target = dir / "a.msg.bak";
        c.occupy(target);
        const auto before = Contents(dir.path());
        // The error may come from the constructor, the write or the commit. The writer lives
        // inside the block, so it is gone before the folder is compared.
        try {
            AtomicFile file(target, CommitMode::createOnly());
            file.write("new");
            file.commit();
            ADD_FAILURE() << "expected an error";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "\"" + target.string() + "\" already exists");
        }
        EXPECT_EQ(Contents(dir.path()), before);
    }
}

TEST(AtomicFileTest, CreateOnlyMakesANewFileWithTheModelsPermissions) {
    TempDir dir;
    WriteBytes(dir / "a.msg", "original");
    ::chmod((dir / "a.msg").c_str(), 0604);
    FileReader original(dir / "a.msg");

    // The backup sequence step by step: claim a new name, take over the mode, copy the bytes,
    // commit. Mode 0604 is odd enough not to arise by default.
    AtomicFile copy(dir / "a.msg.bak", CommitMode::createOnly());
    copy.takeMetadataFrom(dir / "a.msg");
    copy.copyFrom(original);
    copy.commit();

    EXPECT_EQ(ReadBytes(dir / "a.msg.bak"), "original");
    EXPECT_EQ(RegularFileStatus(dir / "a.msg.bak").permissions, 0604u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.msg", "a.msg.bak"}));
}

TEST(AtomicFileTest, FailingFlushLeavesTheTargetAsItWasInEveryMode) {
    struct Case {
        const char* what;
        bool exists;
        // A function and not a value, because replaceIfUnchanged needs the status of the file that
        // each round has just written.
        CommitMode (*mode)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"replace", true, [](const std::filesystem::path&) { return CommitMode::replace(); }},
        {"replace if unchanged", true,
         [](const std::filesystem::path& p) { return CommitMode::replaceIfUnchanged(RegularFileStatus(p)); }},
        {"create only", false, [](const std::filesystem::path&) { return CommitMode::createOnly(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto target = dir / "a.msg";
        if (c.exists) {
            WriteBytes(target, "the original\r\n");
        }
        const auto before = Contents(dir.path());
        AtomicFile file(target, c.mode(target));
        file.write(std::string(100000, 'x'));
        {
            // The flush fails with EIO only while this object lives, so the block keeps the fault
            // to the commit.
            const detail::FailingFlush failing(EIO);
            try {
                file.commit();
                ADD_FAILURE() << "expected an error";
            } catch (const Error& error) {
                EXPECT_EQ(std::string(error.what()),
                          "cannot write \"" + target.string() + "\": " + std::strerror(EIO));
            }
        }
        // The AtomicFile is still alive here, so a temporary name that only its destructor would
        // remove shows up as a difference.
        EXPECT_EQ(Contents(dir.path()), before);
    }
}

TEST(AtomicFileTest, WritesOfEverySizeReachTheFileInTheOrderMade) {
    // Pieces below, at and above the size of the file's buffer, so that some are buffered and some go
    // out at once; a copied file between them too.
    constexpr std::size_t kBuffer = std::size_t{64} * 1024;
    // The sizes aim at the edges. 65535 + 1 fills the buffer exactly and the next byte starts it
    // again; 2 + 65534 does the same after a piece of full size; 7 followed by 65545 brings an
    // oversized piece while bytes are waiting.
    const std::vector<std::vector<std::size_t>> cases = {
        {5, kBuffer, 3}, {kBuffer - 1, 1, 1}, {7, kBuffer + 9, kBuffer}, {kBuffer, 2, kBuffer - 2}};
    for (const bool named : {false, true}) {
        for (const std::vector<std::size_t>& sizes : cases) {
            SCOPED_TRACE(std::string(named ? "named" : "unnamed") + " temporary file, first piece " +
                         std::to_string(sizes.front()));
            TempDir dir;
            WriteBytes(dir / "copied.msg", "{copied}{}{}\r\n");
            // An optional lets the switch be set in half the rounds and still last for the whole
            // round. Declared before the AtomicFile, it is in force when that is made and outlives
            // it.
            std::optional<detail::NamedTemporaryFilesOnly> namedOnly;
            if (named) {
                namedOnly.emplace();
            }
            AtomicFile file(dir / "a.msg");
            std::string expected;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                // Each piece has its own letter, so swapped pieces change the result.
                const std::string piece(sizes[i], static_cast<char>('a' + i));
                file.write(piece);
                expected += piece;
            }
            FileReader copied(dir / "copied.msg");
            // Bytes still buffered must go out ahead of the copied file, and "tail" must follow
            // it.
            file.copyFrom(copied);
            file.write("tail");
            file.commit();
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, often over
            // 100 KiB each, on a failure.
            EXPECT_TRUE(ReadBytes(dir / "a.msg") == expected + "{copied}{}{}\r\ntail");
        }
    }
}

}  // namespace
}  // namespace lexmeld
