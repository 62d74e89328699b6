/*
 * Checks replacing a file while keeping its former content in a backup beside it.
 * ReplaceKeepingBackup takes the file and a function that writes the new content into a sink, and
 * returns the backup's path. The tests cover the plain case and those that must end in an error: a
 * backup already there, a writer that throws, and no file to begin with. After each error the
 * folder must look as it did before.
 */
#include "common/Backup.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/OutputSink.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(BackupTest, TheBackupLiesBesideTheFileWithBakAdded) {
    // The suffix is added to the whole name and replaces no extension, so a backup of a backup
    // ends in .bak.bak and a name without a dot works as well.
    const struct {
        const char* file;
        const char* backup;
    } cases[] = {
        {"a.msg", "a.msg.bak"},
        {"texts/ru/a.msg", "texts/ru/a.msg.bak"},
        {"README", "README.bak"},
        {"a.msg.bak", "a.msg.bak.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(BackupName(c.file), std::filesystem::path(c.backup));
    }
}

// The returned function holds a view and not a copy, so the bytes must outlive it. The callers
// pass string literals, which last for the whole program.
std::function<void(OutputSink&)> Writing(std::string_view bytes) {
    return [bytes](OutputSink& sink) { sink.write(bytes); };
}

TEST(BackupTest, ReplacesTheFileAndKeepsWhatItHeldWithItsPermissions) {
    TempDir dir;
    WriteBytes(dir / "ru.msg", "{1}{}{old}\r\n");
    ::chmod((dir / "ru.msg").c_str(), 0640);

    // The returned path is checked too, as a caller has no other word of where the old text went.
    EXPECT_EQ(ReplaceKeepingBackup(dir / "ru.msg", Writing("{1}{}{new}\r\n")), dir / "ru.msg.bak");

    EXPECT_EQ(ReadBytes(dir / "ru.msg"), "{1}{}{new}\r\n");
    EXPECT_EQ(ReadBytes(dir / "ru.msg.bak"), "{1}{}{old}\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "ru.msg.bak").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Exactly two names: no temporary file from either the backup or the replacement remains.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ru.msg", "ru.msg.bak"}));
}

// A backup made by an earlier run may be the only copy of an older text.
TEST(BackupTest, AnExistingBackupIsNeverReplacedAndTheFileStaysAsItWas) {
    TempDir dir;
    WriteBytes(dir / "ru.msg", "{1}{}{old}\r\n");
    WriteBytes(dir / "ru.msg.bak", "{1}{}{older}\r\n");
    try {
        ReplaceKeepingBackup(dir / "ru.msg", Writing("{1}{}{new}\r\n"));
        FAIL() << "an existing backup was replaced";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("ru.msg.bak\" already exists"), std::string::npos)
            << error.what();
    }
    // A refused backup has to stop the replacement too, or the old text would be lost.
    EXPECT_EQ(ReadBytes(dir / "ru.msg"), "{1}{}{old}\r\n");
    EXPECT_EQ(ReadBytes(dir / "ru.msg.bak"), "{1}{}{older}\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ru.msg", "ru.msg.bak"}));
}

TEST(BackupTest, AFailedWriteLeavesTheFileAndNoBackup) {
    TempDir dir;
    WriteBytes(dir / "ru.msg", "{1}{}{old}\r\n");
    // The writer throws after part of the text is out, so neither the half-written text nor a
    // backup made for it may remain.
    EXPECT_THROW(ReplaceKeepingBackup(dir / "ru.msg",
                                      [](OutputSink& sink) {
                                          sink.write("{1}{}{half");
                                          throw Error("the disk is full");
                                      }),
                 Error);
    EXPECT_EQ(ReadBytes(dir / "ru.msg"), "{1}{}{old}\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ru.msg"});
}

// The link stays a link to the file it named, and the backup is named after the name given.
TEST(BackupTest, ThroughALinkTheLinkedFileIsReplacedAndTheBackupNamedAfterTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "texts");
    WriteBytes(dir / "texts" / "ru.msg", "{1}{}{old}\r\n");
    std::filesystem::create_symlink("texts/ru.msg", dir / "link.msg");

    EXPECT_EQ(ReplaceKeepingBackup(dir / "link.msg", Writing("{1}{}{new}\r\n")), dir / "link.msg.bak");

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.msg"));
    EXPECT_EQ(ReadBytes(dir / "texts" / "ru.msg"), "{1}{}{new}\r\n");
    // The backup holds the bytes of the linked file and is a file of its own. As a link to the
    // same target it would show the new text.
    EXPECT_EQ(ReadBytes(dir / "link.msg.bak"), "{1}{}{old}\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.msg.bak"));
}

TEST(BackupTest, AMissingFileIsRefusedWithoutABackup) {
    TempDir dir;
    EXPECT_THROW(ReplaceKeepingBackup(dir / "ru.msg", Writing("{1}{}{new}\r\n")), Error);
    // The missing file must not be created either, so the folder stays empty.
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace lexmeld
