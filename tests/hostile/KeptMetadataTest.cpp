// What a replaced file keeps: its group where the writer may set it, its extended attributes and its
// access control list; and what happens where one of them cannot be kept.
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FaultInjection.h"
#include "common/FileReader.h"
#include "common/OutputTarget.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PassOptions.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

// Checks that group, mode, extended attributes and access control list are still there after a
// file is replaced or copied. The tests run the ways in kWays one after another and look at the
// path ResultOf names, which is the file itself or its backup. Attributes and ModeOf read back
// what the system holds, for comparison with the state before. The last test makes the copying of
// attributes fail, to tell errors that stop the write from the one that lets it go on.
const std::string kSource = "{1}{}{\x8F\xE0\xA8}\r\n";
// The same three letters in Windows-1251: 0x8F, 0xE0 and 0xA8 of code page 866 become 0xCF, 0xF0
// and 0xE8. The ways that replace without converting write this text as it stands, so one check
// fits them all.
const std::string kConverted = "{1}{}{\xCF\xF0\xE8}\r\n";
const char* const kAcl = "system.posix_acl_access";
// A folder's default list, which the system applies to files newly created in it.
const char* const kDefaultAcl = "system.posix_acl_default";

// The ways a file gets replaced or copied; each leaves the result at `result`.
struct Way {
    const char* what;
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& result)> run;
    // True if the result is a separate file with the source's bytes; false if it takes the file's
    // place with kConverted.
    bool resultIsACopy;
};

const Way kWays[] = {
    {"in-place pass",
     [](const auto& file, const auto&) {
         PreProcessFile(file, ConvertOptions(CodePageConversion::Dos866ToWin1251));
     },
     false},
    {"save over it", [](const auto& file, const auto&) { WriteFileAtomically(file, kConverted); }, false},
    {"result through OpenOutput",
     [](const auto& file, const auto&) {
         const auto output = OpenOutput(file);
         output->write(kConverted);
         output->commit();
     },
     false},
    {"backup copy",
     [](const auto& file, const auto& result) {
         FileReader original(file);
         AtomicFile copy(result, CommitMode::createOnly());
         // The backup is a new file with nothing of its own to keep, so it has to be told whose
         // metadata to take.
         copy.takeMetadataFrom(file);
         copy.copyFrom(original);
         copy.commit();
     },
     true},
};

std::filesystem::path ResultOf(const Way& way, const std::filesystem::path& file) {
    return way.resultIsACopy ? std::filesystem::path(file.string() + ".bak") : file;
}

// An access control list in the form the system keeps it: the owner may read and write, so may the
// user `other`, nobody else.
std::string AclGranting(std::uint32_t other) {
    // The value is a version of 4 bytes and then entries of 8 bytes each. Five entries make 44
    // bytes, and they have to stand in the order used below or the system refuses the list.
    std::string acl;
    auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // The lowest byte comes first: 65534 in four bytes becomes FE FF 00 00.
            acl += static_cast<char>((value >> (8 * i)) & 0xFFu);
        }
    };
    auto entry = [&put](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    };
    // The id of the entries that name no particular user or group.
    constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
    put(2, 4);              // version
    entry(0x01, 6, kNoId);  // owner
    entry(0x02, 6, other);  // the other user
    entry(0x04, 0, kNoId);  // the group
    // The mask limits what the other user gets, so it needs read and write as well. The system
    // shows it as the group bits of the mode, so a file of mode 0600 then reports 0660.
    entry(0x10, 6, kNoId);  // the mask
    entry(0x20, 0, kNoId);  // everybody else
    return acl;
}

// Every extended attribute of the file at `path` with its value.
std::map<std::string, std::string> Attributes(const std::filesystem::path& path) {
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t length = ::listxattr(path.c_str(), names, sizeof names);
    // The names stand back to back, each ended by a zero byte: after "user.origin" with its 11
    // characters the next begins at 12. On failure the length is -1, the loop does not run and the
    // map stays empty.
    for (ssize_t at = 0; at < length;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
        // An attribute whose value cannot be read keeps its place in the map under a question
        // mark.
        attributes[name] = size >= 0 ? std::string(value, static_cast<std::size_t>(size)) : "?";
    }
    return attributes;
}

bool SetAttribute(const std::filesystem::path& path, const char* name, const std::string& value) {
    // With the flags at 0 the attribute is created or replaced. On failure errno is left for the
    // caller's message.
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // Keeps the permission bits and the set-id and sticky bits, without the file type. A file that
    // cannot be read gives 0.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

TEST(KeptMetadataTest, AGroupMemberWhoRewritesASharedFileKeepsItsGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "acting as two users of one group needs root";
    }
    // The ids need no accounts, since the system compares numbers. The member differs from the
    // owner and reaches the file through the shared group alone.
    constexpr uid_t kOwner = 61000;
    constexpr uid_t kMember = 61001;
    constexpr gid_t kShared = 61010;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0711);
        const auto folder = dir / "shared";
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, kShared), 0);
        // The group may create and rename entries in the folder, which replacing a file needs.
        ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
        const auto file = folder / "a.msg";
        WriteBytes(file, kSource);
        ASSERT_EQ(::chown(file.c_str(), kOwner, kShared), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0660), 0);

        const testing::ChildEnd end = RunInChild([&] {
            const gid_t groups[] = {kShared};
            // setuid comes last, because it gives up the right to do the other two. The primary
            // group becomes 61001, so a new file would belong to that group unless the writer sets
            // kShared.
            if (::setgroups(1, groups) != 0 || ::setgid(kMember) != 0 || ::setuid(kMember) != 0) {
                return 90;
            }
            try {
                way.run(file, ResultOf(way, file));
            } catch (const Error&) {
                return 1;
            }
            return 0;
        });
        ASSERT_EQ(end.status, 0);

        struct stat info {};
        ASSERT_EQ(::stat(ResultOf(way, file).c_str(), &info), 0);
        // The owner is not compared: without root, the member cannot give a new file to another
        // user.
        EXPECT_EQ(info.st_gid, kShared);
        EXPECT_EQ(info.st_mode & 07777, 0660u);
        EXPECT_EQ(ReadBytes(ResultOf(way, file)), way.resultIsACopy ? kSource : kConverted);
    }
}

// A file of mode 0600 that an access control list opens to one more user, with an attribute of its own.
class AttributeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = m_dir / "a.msg";
        WriteBytes(m_file, kSource);
        ::chmod(m_file.c_str(), 0600);
        // The list is set after the mode, because a later chmod to 0600 would clear its mask and
        // with it the other user's access. A skip here also skips the body of the test.
        if (!SetAttribute(m_file, "user.origin", "from the team") ||
            !SetAttribute(m_file, kAcl, AclGranting(65534))) {
            GTEST_SKIP() << "this file system keeps no extended attributes: " << std::strerror(errno);
        }
    }

    TempDir m_dir;
    std::filesystem::path m_file;
};

TEST_F(AttributeFixture, EveryWayOfWritingKeepsTheAttributesAndTheAccessControlList) {
    const std::map<std::string, std::string> attributes = Attributes(m_file);
    ASSERT_EQ(attributes.size(), 2u);
    // Taken from the file, because the list's mask has raised it from 0600 to 0660.
    const unsigned mode = ModeOf(m_file);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        const auto result = ResultOf(way, m_file);
        // The backup is made with createOnly, which needs the name to be free. Removing a file
        // that is not there is no error.
        std::filesystem::remove(m_file.string() + ".bak");

        way.run(m_file, result);

        EXPECT_EQ(Attributes(result), attributes);
        EXPECT_EQ(ModeOf(result), mode);
    }
}

TEST_F(AttributeFixture, AnAccessControlListTheFolderWouldGiveANewFileIsNotAddedToAReplacedOne) {
    // Without the list, the mode still has the group bits its mask gave it, so it is set back to
    // 0600 afterwards.
    ASSERT_EQ(::removexattr(m_file.c_str(), kAcl), 0);
    ::chmod(m_file.c_str(), 0600);
    // From now on a file created in the folder, a temporary one included, starts with a list of
    // its own, which the result may not show.
    ASSERT_TRUE(SetAttribute(m_dir.path(), kDefaultAcl, AclGranting(65534)));
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        std::filesystem::remove(m_file.string() + ".bak");
        way.run(m_file, ResultOf(way, m_file));
        EXPECT_EQ(Attributes(ResultOf(way, m_file)),
                  (std::map<std::string, std::string>{{"user.origin", "from the team"}}));
        EXPECT_EQ(ModeOf(ResultOf(way, m_file)), 0600u);
    }
}

TEST_F(AttributeFixture, AnAttributeThatCannotBeKeptFailsTheWriteUnlessTheFileSystemLacksThem) {
    struct Case {
        const char* what;
        // The one attribute the file gets, so that the forced error strikes exactly this one.
        const char* onlyAttribute;
        int error;
        std::string message;  // empty: the write succeeds without the attribute
    };
    const Case cases[] = {
        {"access control list refused", kAcl, EPERM,
         "cannot keep the access control list of \"P\": " + std::string(std::strerror(EPERM))},
        {"user attribute refused", "user.origin", EACCES,
         "cannot keep the extended attribute \"user.origin\" of \"P\": " +
             std::string(std::strerror(EACCES))},
        {"no attributes on this file system", kAcl, EOPNOTSUPP, ""},
    };
    for (const Case& c : cases) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.what);
            TempDir dir;
            const auto file = dir / "a.msg";
            WriteBytes(file, kSource);
            ::chmod(file.c_str(), 0600);
            ASSERT_TRUE(SetAttribute(file, c.onlyAttribute,
                                     c.onlyAttribute == std::string(kAcl) ? AclGranting(65534) : "value"));
            const auto result = ResultOf(way, file);
            std::string message = c.message;
            if (!message.empty()) {
                // The first capital P in the text marks the place of the path. The message names
                // the result, which for the backup is a.msg.bak and not the source.
                message.replace(message.find('P'), 1, result.string());
            }

            std::string error;
            {
                // The block ends the forced failure before the checks begin.
                const detail::FailingAttributeCopy failing(c.error);
                try {
                    way.run(file, result);
                } catch (const Error& e) {
                    error = e.what();
                }
            }
            // A write that succeeds leaves `error` empty, which matches the empty message.
            EXPECT_EQ(error, message);
            // The bytes change just where a replacement succeeded. A backup or a failed write
            // leaves the source's own.
            EXPECT_EQ(ReadBytes(file), message.empty() && !way.resultIsACopy ? kConverted : kSource);
            // Two names are right for a backup that succeeded; otherwise a.msg stands alone.
            EXPECT_EQ(dir.names().size(), message.empty() && way.resultIsACopy ? 2u : 1u);
        }
    }
}

}  // namespace
}  // namespace lexmeld
