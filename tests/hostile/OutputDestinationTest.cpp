// What a result does to whatever is found at the path it is meant for.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FaultInjection.h"
#include "common/FileStatus.h"
#include "common/OutputTarget.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/BoundSocket.h"
#include "tests/support/PassOptions.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::BoundSocket;
using testing::ConvertOptions;
using testing::kHelloLineDos866;
using testing::kHelloLineWin1251;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Runs conversions and atomic writes against real files, links, pipes, sockets, devices and
// folders in a temporary folder. Describe turns what stands at a path into one line of text, so a
// test can compare it before and after a run; ErrorOf does the same for a refusal's message.
// ClassifyOutput and PreProcessFileTo are tried on the same paths and must agree: a file is
// replaced, a stream is written into, anything else is refused by both with one text. The last
// test checks that SameFile goes by identity, not by name or content.
const PreprocessOptions kToWin1251 = ConvertOptions(CodePageConversion::Dos866ToWin1251);

bool IsRoot() {
    return ::geteuid() == 0;
}

// What is at `path`, links not followed: kind, permissions, device number or link target, content.
std::string Describe(const std::filesystem::path& path) {
    // The permissions come out in decimal, as std::to_string has no octal form: 0644 reads as 420,
    // 0640 as 416 and 0600 as 384. The tests expect these decimal forms.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    const std::string mode = std::to_string(info.st_mode & 07777);
    if (S_ISLNK(info.st_mode)) {
        return "link to " + std::filesystem::read_symlink(path).string();
    }
    if (S_ISFIFO(info.st_mode)) {
        return "named pipe " + mode;
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return std::string(S_ISCHR(info.st_mode) ? "character" : "block") + " device " +
               std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev)) + " " + mode;
    }
    if (S_ISSOCK(info.st_mode)) {
        return "socket " + mode;
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder " + mode;
    }
    // Content is read only after pipes, sockets and devices have returned above: opening a pipe
    // that has no writer would wait, and a device may have no end.
    return "file " + mode + " \"" + ReadBytes(path) + "\"";
}

// Only Error is caught; another exception goes on and fails the test. A run that throws nothing
// gives "no error", which matches no expected refusal.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(OutputDestinationTest, ARegularFileOrAMissingNameGetsANewFileAndALinkIsFollowed) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        // Compared as a whole vector, so the entries must stand in the order of dir.names(), and a
        // temporary file left behind fails the test as an extra entry.
        std::vector<std::pair<std::string, std::string>> after;
    };
    // The second case sets 0640 because a newly made file gets 0644 under the umask used below;
    // 416 after the run therefore shows that the old file's permissions were carried over.
    const Case cases[] = {
        {"a missing name is created",
         [](const TempDir&) {},
         {{"in.msg", "file 420 \"" + kHelloLineDos866 + "\""},
          {"out.msg", "file 420 \"" + kHelloLineWin1251 + "\""}}},
        {"a regular file is replaced and keeps its permissions",
         [](const TempDir& dir) {
             WriteBytes(dir / "out.msg", "older result");
             ::chmod((dir / "out.msg").c_str(), 0640);
         },
         {{"in.msg", "file 420 \"" + kHelloLineDos866 + "\""},
          {"out.msg", "file 416 \"" + kHelloLineWin1251 + "\""}}},
        {"a link is followed and stays a link",
         [](const TempDir& dir) {
             WriteBytes(dir / "real.msg", "older result");
             std::filesystem::create_symlink("real.msg", dir / "out.msg");
         },
         {{"in.msg", "file 420 \"" + kHelloLineDos866 + "\""},
          {"out.msg", "link to real.msg"},
          {"real.msg", "file 420 \"" + kHelloLineWin1251 + "\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "in.msg", kHelloLineDos866);
        ::chmod((dir / "in.msg").c_str(), 0644);
        c.prepare(dir);
        if (!std::filesystem::exists(dir / "out.msg")) {
            // A new file's permissions come from the umask; make them known.
            const mode_t mask = ::umask(022);
            PreProcessFileTo(dir / "in.msg", dir / "out.msg", kToWin1251);
            ::umask(mask);
        } else {
            EXPECT_EQ(ClassifyOutput(dir / "out.msg"), OutputKind::File);
            PreProcessFileTo(dir / "in.msg", dir / "out.msg", kToWin1251);
        }
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& name : dir.names()) {
            found.emplace_back(name, Describe(dir / name));
        }
        EXPECT_EQ(found, c.after);
    }
}

// Every byte that arrives at the named pipe `pipe` until its writer closes it; an empty future value
// and a failed test when nothing opens it for writing within a few seconds.
std::future<std::string> ReadPipe(const std::filesystem::path& pipe) {
    // Opening a pipe for reading waits until it is opened for writing, so the reader needs a
    // thread of its own. launch::async ensures that; a deferred call would start only when the
    // future is asked.
    return std::async(std::launch::async, [pipe] {
        std::string bytes;
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
        char block[4096];
        ssize_t got = 0;
        // read gives 0 once the writer has closed its end, and that ends the loop. If the open
        // failed, fd is negative and the result stays empty.
        while (fd >= 0 && (got = ::read(fd, block, sizeof block)) > 0) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return bytes;
    });
}

TEST(OutputDestinationTest, NamedPipesAndCharacterDevicesAreWrittenIntoAndStay) {
    TempDir dir;
    WriteBytes(dir / "in.msg", kHelloLineDos866);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", dir / "link-to-pipe");

    for (const char* name : {"pipe", "link-to-pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ClassifyOutput(dir / name), OutputKind::Stream);
        // The reader must be started before the pass, which writes in this thread: neither end of
        // a pipe gets on without the other.
        std::future<std::string> received = ReadPipe(dir / "pipe");
        PreProcessFileTo(dir / "in.msg", dir / name, kToWin1251);
        ASSERT_EQ(received.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(received.get(), kHelloLineWin1251);
    }
    EXPECT_EQ(Describe(dir / "pipe"), "named pipe 384");
    EXPECT_EQ(Describe(dir / "link-to-pipe"), "link to pipe");

    // A device node of /dev/null's numbers, as root may make one, or /dev/null itself, which only root
    // could replace.
    std::filesystem::path device = "/dev/null";
    if (IsRoot()) {
        // In the temporary folder a mistaken replacement would hit this node and not the system's
        // own /dev/null.
        device = dir / "null";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const std::string before = Describe(device);
    EXPECT_EQ(ClassifyOutput(device), OutputKind::Stream);
    PreProcessFileTo(dir / "in.msg", device, kToWin1251);
    EXPECT_EQ(Describe(device), before);
    // rfind from position 0 tests for a prefix. The permissions that follow are left out, as the
    // umask cuts those given to mknod.
    EXPECT_EQ(before.rfind("character device 1,3", 0), 0u) << before;
    EXPECT_EQ(ReadBytes(dir / "in.msg"), kHelloLineDos866);
}

TEST(OutputDestinationTest, WhatNoResultMayReplaceIsRefusedAndStays) {
    TempDir dir;
    WriteBytes(dir / "in.msg", kHelloLineDos866);
    std::filesystem::create_directory(dir / "folder");
    const BoundSocket socket(dir / "socket");
    ASSERT_TRUE(socket.bound());
    std::filesystem::create_symlink("socket", dir / "link-to-socket");
    WriteBytes(dir / "read-only.msg", "older result");
    ::chmod((dir / "read-only.msg").c_str(), 0444);
    // Even root may be refused, as in a container without the right to make devices, so the disk
    // case is added only if mknod succeeded.
    const bool blockDevice =
        IsRoot() && ::mknod((dir / "disk").c_str(), S_IFBLK | 0600, makedev(7, 250)) == 0;

    struct Case {
        const char* name;
        std::string reason;
        // A plain AtomicFile, as a window's save makes, refuses it too.
        bool atomicFileRefuses;
    };
    const std::string notAStream = ", not a regular file, a named pipe or a character device";
    // P stands for the path and is filled in for each case. The link is refused for what it leads
    // to, but the message names the link. The read-only file must be refused for root too, whom
    // the permission bits alone would not stop.
    std::vector<Case> cases = {
        {"folder", "cannot write \"P\": it is a folder" + notAStream, true},
        {"socket", "cannot write \"P\": it is a socket" + notAStream, true},
        {"link-to-socket", "cannot write \"P\": it is a socket" + notAStream, true},
        {"read-only.msg", "\"P\" is read-only; make it writable to replace it", false},
    };
    if (blockDevice) {
        cases.push_back({"disk", "cannot write \"P\": it is a block device" + notAStream, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / c.name;
        std::string reason = c.reason;
        // The first P is looked for before the path goes in, so a P in the folder's own name does
        // no harm.
        reason.replace(reason.find('P'), 1, path.string());
        const std::string before = Describe(path);

        EXPECT_EQ(ErrorOf([&] { ClassifyOutput(path); }), reason);
        EXPECT_EQ(ErrorOf([&] { PreProcessFileTo(dir / "in.msg", path, kToWin1251); }), reason);
        if (c.atomicFileRefuses) {
            EXPECT_NE(ErrorOf([&] { WriteFileAtomically(path, "x"); }).find("not a regular file"),
                      std::string::npos);
        }
        EXPECT_EQ(Describe(path), before);
    }
    std::vector<std::string> names = {"folder", "in.msg", "link-to-socket", "read-only.msg", "socket"};
    if (blockDevice) {
        names.insert(names.begin(), "disk");
    }
    EXPECT_EQ(dir.names(), names);
}

TEST(OutputDestinationTest, NoTemporaryNameIsLongerThanTheFolderAllows) {
    std::string cyrillic;
    // 125 letters of two bytes make 250, and ".msg" brings the name to 254. With 26 bytes more it
    // would be too long, and 255 - 26 = 229 is odd, so a cut counted in bytes alone would fall
    // inside a letter.
    while (cyrillic.size() < 250) {
        cyrillic += "\xd0\xb6";  // two bytes a letter: a shortened name must not end in half a letter
    }
    // Names of 250, 255 (the most most file systems take) and 254 bytes; a temporary name adds 26.
    const std::string names[] = {std::string(246, 'b') + ".msg", std::string(251, 'a') + ".msg",
                                 cyrillic + ".msg"};
    for (const bool named : {false, true}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(named ? "named" : "unnamed") + " temporary file, a name of " +
                         std::to_string(name.size()) + " bytes");
            TempDir dir;
            WriteBytes(dir / name, kHelloLineDos866);
            // As long as the first name: four bytes go and four come. In the Cyrillic name those
            // four are two whole letters, so the rest stays valid UTF-8.
            const std::string created = "new-" + name.substr(4);
            std::optional<detail::NamedTemporaryFilesOnly> namedOnly;
            if (named) {
                namedOnly.emplace();
            }

            PreProcessFile(dir / name, kToWin1251);
            AtomicFile file(dir / created, CommitMode::createOnly());
            file.write(kHelloLineDos866);
            file.commit();

            EXPECT_EQ(ReadBytes(dir / name), kHelloLineWin1251);
            EXPECT_EQ(ReadBytes(dir / created), kHelloLineDos866);
            // One name for the converted file and one for the created one; a third would be a
            // temporary file left behind.
            EXPECT_EQ(dir.names().size(), 2u);
        }
    }
}

TEST(SameFileTest, TellsTheSameFileUnderAnyName) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    WriteBytes(dir / "en.msg", "{1}{}{x}\r\n");
    // The same bytes as en.msg but a file of its own, so a comparison of content would give the
    // wrong answer.
    WriteBytes(dir / "copy.msg", "{1}{}{x}\r\n");
    std::filesystem::create_hard_link(dir / "en.msg", dir / "sub" / "hard.msg");
    std::filesystem::create_symlink("../en.msg", dir / "sub" / "soft.msg");

    struct Case {
        std::filesystem::path a;
        std::filesystem::path b;
        bool same;
    };
    // A missing file is not the same as itself: the answer is true only for files that exist.
    const Case cases[] = {
        {dir / "en.msg", dir / "en.msg", true},
        {dir / "en.msg", dir / "sub" / ".." / "en.msg", true},
        {dir / "en.msg", dir / "sub" / "hard.msg", true},
        {dir / "sub" / "soft.msg", dir / "en.msg", true},
        {dir / "en.msg", dir / "copy.msg", false},
        {dir / "en.msg", dir / "missing.msg", false},
        {dir / "missing.msg", dir / "missing.msg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.string() + " and " + c.b.string());
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
    }
    // en.msg and sub/hard.msg are the two; the symbolic link and the copy do not count.
    EXPECT_EQ(RegularFileStatus(dir / "en.msg").links, 2u);
}

}  // namespace
}  // namespace lexmeld
