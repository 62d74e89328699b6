// lexmeld-cli under the same hostile conditions as the file layer: odd things named as output or
// input, an output that is a source, hard links, folders it cannot enter, odd file names, a standard
// output that cannot take the report, and Ctrl-C in the middle of a batch.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/FileReader.h"
#include "tests/support/BoundSocket.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CliRun.h"
#include "tests/support/JsonText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::BoundSocket;
using testing::CliFolderTest;
using testing::CliRun;
using testing::FinishProgram;
using testing::kHelloLineDos866;
using testing::kHelloLineWin1251;
using testing::ProgramOutput;
using testing::ReadBytes;
using testing::RunCliWith;
using testing::RunProgram;
using testing::RussianMessages;
using testing::SplitLines;
using testing::StartProgram;
using testing::TempDir;
using testing::WriteBytes;

// Gives lexmeld-cli awkward inputs and outputs and checks its exit status, what it printed and
// what is left on disk. The first fixture puts en.msg and ru.msg into a temporary folder, and its
// tests run commands through RunCliWith. The second builds on it and starts the program as a
// process, so that its standard output can be full or closed and a signal can reach it.
// StartProgram and FinishProgram split such a run in two, which lets a test act while the program
// is at work.
const std::string kEnglish = "{1}{}{Hello}\r\n{2}{}{Bye}\r\n";
// What combining kEnglish with kHelloLineWin1251 gives (key 2 has no translation: an empty line).
const std::string kCombined = "#{1}{}{Hello}\r\n" + kHelloLineWin1251 + "#{2}{}{Bye}\r\n\r\n";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool IsRoot() {
    return ::geteuid() == 0;
}

class CommandLineHostileTest : public CliFolderTest {
protected:
    // Both files are there in each test of the two fixtures, so a count of what the folder holds,
    // such as the one after a stopped batch, must include them.
    void SetUp() override {
        write("en.msg", kEnglish);
        write("ru.msg", kHelloLineWin1251);
    }
};

// Everything a result may be written to, as combine and msg2po meet it.
TEST_F(CommandLineHostileTest, ResultsGoIntoStreamsAndNeverReplaceWhatIsNotAFile) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    std::filesystem::create_directories(path("folder"));
    const BoundSocket socket(m_dir / "socket");
    ASSERT_TRUE(socket.bound());
    write("read-only.msg", "old\r\n");
    std::filesystem::permissions(path("read-only.msg"), std::filesystem::perms::owner_read);
    write("target.msg", "old\r\n");
    std::filesystem::create_symlink("target.msg", path("link.msg"));

    struct Case {
        const char* output;
        int status;
        const char* failure;  // a part of the failure line; empty for none
        const char* written;  // the file that gets kCombined; empty for none
    };
    const Case cases[] = {
        {"-", 0, "", ""},
        {"pipe", 0, "", ""},
        {"/dev/null", 0, "", ""},
        {"link.msg", 0, "", "target.msg"},
        {"folder", 1, "it is a folder", ""},
        {"socket", 1, "it is a socket", ""},
        {"read-only.msg", 1, "is read-only", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // "-" and /dev/null go to the command as they stand; the other names are taken inside the
        // test's folder.
        const std::string output = c.output[0] == '/' || c.output[0] == '-' ? c.output : path(c.output);
        std::string piped;
        std::thread reader;
        // The reader starts before the command, since opening a pipe waits for its other end.
        // `piped` belongs to the thread until join, so it is compared only after that.
        if (std::string(c.output) == "pipe") {
            reader = std::thread([&] { piped = ReadBytes(path("pipe")); });
        }
        const CliRun run = RunCliWith({"combine", path("en.msg"), path("ru.msg"), "-o", output});
        if (reader.joinable()) {
            reader.join();
            EXPECT_EQ(piped, kCombined);
        }
        EXPECT_EQ(run.status, c.status) << run.err;
        // With "-" the combined file is the whole of the output. With any other output in the
        // table, refused or not, nothing may be printed there.
        EXPECT_EQ(run.out, std::string(c.output) == "-" ? kCombined : "");
        if (*c.failure != '\0') {
            EXPECT_TRUE(Contains(run.err, c.failure)) << run.err;
        }
        if (*c.written != '\0') {
            EXPECT_EQ(read(c.written), kCombined);
        }
    }
    // Each thing is still what it was.
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
    // A refused write must not leave a temporary file in the folder either.
    EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
    EXPECT_TRUE(std::filesystem::is_socket(path("socket")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.msg")));
    EXPECT_EQ(read("read-only.msg"), "old\r\n");

    // msg2po's PO file on the standard output is the whole file.
    const CliRun po = RunCliWith({"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", "-"});
    EXPECT_EQ(po.status, 0) << po.err;
    // The key becomes msgctxt, and the Windows-1251 bytes of ru.msg come out as UTF-8.
    EXPECT_TRUE(Contains(po.out, "msgctxt \"1\"\nmsgid \"Hello\"\nmsgstr \"Привет\"\n")) << po.out;
}

TEST_F(CommandLineHostileTest, AnOutputThatIsASourceIsRefusedAndTheSourcesStay) {
    std::filesystem::create_hard_link(path("en.msg"), path("en-again.msg"));
    std::filesystem::create_symlink("ru.msg", path("ru-link.msg"));
    std::filesystem::create_directories(path("en-folder"));
    write("en-folder/a.msg", kEnglish);
    std::filesystem::create_directories(path("ru-folder"));
    write("ru-folder/a.msg", kHelloLineWin1251);
    write("old.po", "");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string source;  // named in the message
    };
    // The output is matched by file, not by spelling: a hard link, a symbolic link and a path
    // through "." are each recognised. The message names the source as it was given, so -o
    // en-again.msg is answered with en.msg. combine ends with status 2 here, msg2po and po2msg
    // with status 1.
    const std::vector<Case> cases = {
        {{"combine", path("en.msg"), path("ru.msg"), "-o", path("en.msg")}, 2, path("en.msg")},
        {{"combine", path("en.msg"), path("ru.msg"), "-o", path("ru.msg")}, 2, path("ru.msg")},
        {{"combine", path("en.msg"), "-o", path("en.msg")}, 2, path("en.msg")},
        {{"combine", path("en.msg"), path("ru.msg"), "-o", path("en-again.msg")}, 2, path("en.msg")},
        {{"combine", path("en.msg"), path("ru.msg"), "-o", path("ru-link.msg")}, 2, path("ru.msg")},
        {{"combine", path("en.msg"), path("ru.msg"), "-o", path(".") + "/en.msg"}, 2, path("en.msg")},
        {{"combine", path("en-folder"), path("ru-folder"), "-o", path("ru-folder")}, 2, path("ru-folder")},
        {{"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("ru.msg")}, 1, path("ru.msg")},
        {{"po2msg", "-t", path("en.msg"), path("old.po"), "-o", path("en-again.msg")}, 1, path("en.msg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliRun run = RunCliWith(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(Contains(run.err, "is the source \"" + c.source + "\"")) << run.err;
        // Looked at after each case, so that damage shows at the command that did it.
        EXPECT_EQ(read("en.msg"), kEnglish);
        EXPECT_EQ(read("ru.msg"), kHelloLineWin1251);
        EXPECT_EQ(read("en-folder/a.msg"), kEnglish);
        EXPECT_EQ(read("ru-folder/a.msg"), kHelloLineWin1251);
    }
}

TEST_F(CommandLineHostileTest, AFileWithOtherNamesIsReplacedUnderOneAndTheNoteSaysSo) {
    const std::string note = "has other names (hard links)";
    struct Case {
        const char* what;
        std::vector<std::string> args;  // the file "x.msg" is written
        std::string result;
    };
    const std::vector<Case> cases = {
        {"in place", {"preprocess", "--convert", "dos866-win1251", path("x.msg")}, kHelloLineWin1251},
        {"with a backup",
         {"preprocess", "--convert", "dos866-win1251", "--backup", path("x.msg")},
         kHelloLineWin1251},
        {"as output",
         {"preprocess", "--convert", "dos866-win1251", path("in.msg"), "-o", path("x.msg")},
         kHelloLineWin1251},
        {"as combined file", {"combine", path("en.msg"), path("ru.msg"), "-o", path("x.msg")}, kCombined},
    };
    write("in.msg", kHelloLineDos866);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts afresh with DOS text in x.msg. The second name must go before it is
        // made again, because create_hard_link fails on a name that exists; remove does nothing if
        // there is no such file, as in the first case.
        write("x.msg", kHelloLineDos866);
        std::filesystem::remove(path("x.msg.bak"));
        std::filesystem::remove(path("other-name.msg"));
        std::filesystem::create_hard_link(path("x.msg"), path("other-name.msg"));
        const CliRun run = RunCliWith(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.err, "lexmeld-cli: note: " + path("x.msg") + " " + note)) << run.err;
        EXPECT_EQ(read("x.msg"), c.result);
        // The result is a new file put in place of x.msg, so the second name keeps the old file
        // with its old bytes, and x.msg has a link count of 1. Writing into the old file would
        // have changed both names.
        EXPECT_EQ(read("other-name.msg"), kHelloLineDos866);
        EXPECT_EQ(std::filesystem::hard_link_count(path("x.msg")), 1u);
    }
    // A file of one name gets no note.
    const CliRun single = RunCliWith({"preprocess", "--convert", "win1251-dos866", path("x.msg")});
    EXPECT_EQ(single.status, 0);
    EXPECT_FALSE(Contains(single.err, note)) << single.err;
}

// A folder chain whose deepest file's path is longer than PATH_MAX: made and removed relative to open
// folders, as no call that takes the whole path can reach it.
class DeepFolder {
public:
    // `root` has to exist. A failed open leaves a negative descriptor, which makes the calls after
    // it fail too, so m_made alone tells whether the deepest file was made.
    DeepFolder(const std::filesystem::path& root, const std::string& fileName) : m_root(root) {
        const std::string name(200, 'd');
        int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
        // Each level adds 201 bytes, the name and a slash. With a PATH_MAX of 4096 and a root of
        // 30 bytes, 20 levels come to 4050, so a 21st is made and the length grows to 4251.
        for (std::size_t length = root.native().size(); length <= PATH_MAX; length += name.size() + 1) {
            ::mkdirat(folder, name.c_str(), 0755);
            // The inner folder is opened through the outer one before that is closed, so at most
            // two of the chain's descriptors are open at a time.
            const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(folder);
            folder = inner;
            ++m_depth;
        }
        const int file = ::openat(folder, fileName.c_str(), O_WRONLY | O_CREAT, 0644);
        // The text is 10 bytes with its two-byte line end; a shorter write counts as not made.
        m_made = file >= 0 && ::write(file, "{1}{}{a}\r\n", 10) == 10;
        ::close(file);
        ::close(folder);
    }
    // The object is local to the test's body and goes before the fixture does, so the temporary
    // folder is by then free of paths too long to delete by name.
    ~DeepFolder() { Remove(::open(m_root.c_str(), O_RDONLY | O_DIRECTORY)); }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool made() const { return m_made; }

private:
    // Removes everything in the open folder `folder`, and closes it.
    static void Remove(int folder) {
        // Must be the name the constructor used. The file name "deep.msg" below is fixed too,
        // although the constructor takes it as an argument, so the two have to be kept alike.
        const std::string name(200, 'd');
        const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        // At the deepest level there is no inner folder and the recursion ends. On the way back
        // each inner folder is already empty, which AT_REMOVEDIR requires. One descriptor per
        // level stays open meanwhile.
        if (inner >= 0) {
            Remove(inner);
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        }
        ::unlinkat(folder, "deep.msg", 0);
        ::close(folder);
    }

    std::filesystem::path m_root;
    int m_depth = 0;
    bool m_made = false;
};

TEST_F(CommandLineHostileTest, AnEntryAFolderWalkCannotReachIsAFailedFile) {
    std::filesystem::create_directories(path("deep"));
    write("deep/near.msg", kHelloLineDos866);
    const DeepFolder deep(m_dir / "deep", "deep.msg");
    ASSERT_TRUE(deep.made());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"detect", path("deep")},
             {"check", path("deep")},
             {"combine", path("deep"), "-o", path("out")},
         }) {
        SCOPED_TRACE(args.front());
        const CliRun run = RunCliWith(args);
        // near.msg is within reach, yet the run must end with status 1 and name the entry that is
        // not: a part skipped in silence would look like a complete result.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "lexmeld-cli: " + path("deep") + "/ddd")) << run.err;
        EXPECT_TRUE(Contains(run.err, std::strerror(ENAMETOOLONG))) << run.err;
    }

    // A folder that may be listed but not entered: what is in it cannot be looked at.
    std::filesystem::create_directories(path("shut"));
    // Written before the mode is changed. Mode 0644 on a folder lets its names be read but,
    // without the execute bit, not the files behind them be reached.
    write("shut/a.msg", kHelloLineDos866);
    write("open.msg", kHelloLineDos866);
    ::chmod(path("shut").c_str(), 0644);
    ::chmod(m_dir.path().c_str(), 0755);
    std::string err;
    int status = -1;
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // Giving up root cannot be undone, so it happens in a child process. The group is changed
    // first, as after setuid the right to change it is gone. Statuses 3 and 4 tell a failed switch
    // from a failed write of the report.
    const testing::ChildEnd end = testing::RunInChild([&] {
        ::close(channel[0]);
        // Root may enter any folder; the walk runs as nobody there.
        if (IsRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 3;
        }
        const CliRun run = RunCliWith({"detect", path(".")});
        // Status and messages share the pipe, as in "1 lexmeld-cli: ...", and the parent splits
        // them at the first space. It reads only after RunInChild has returned, so the text has to
        // fit into the pipe's buffer.
        const std::string report = std::to_string(run.status) + " " + run.err;
        return ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 4;
    });
    ::close(channel[1]);
    char block[4096];
    // The loop ends when read gives 0, which happens only once no write end is open; that is why
    // the parent closes its own channel[1] first.
    for (ssize_t got = 0; (got = ::read(channel[0], block, sizeof block)) > 0;) {
        err.append(block, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    ::chmod(path("shut").c_str(), 0755);
    ASSERT_EQ(end.status, 0);
    status = std::stoi(err.substr(0, err.find(' ')));
    EXPECT_EQ(status, 1) << err;
    // The listing gave the name a.msg, but the file could not be reached. The "./" in the message
    // comes from the argument.
    EXPECT_TRUE(Contains(err, "lexmeld-cli: " + path("./shut/a.msg") + ": cannot read it: ")) << err;
}

TEST_F(CommandLineHostileTest, PathsInReportsSayWhatTheNamesAre) {
    // A Cyrillic folder name in UTF-8 comes out as its letters.
    write("en/тексты/a.msg", kEnglish);
    write("ru/тексты/a.msg", kHelloLineWin1251);
    const CliRun cyrillic = RunCliWith({"check", path("en"), path("ru"), "--format", "json"});
    const nlohmann::json parsed = testing::ParseJson(cyrillic.out);
    EXPECT_EQ(parsed["files"][0]["path"], path("en") + "/тексты/a.msg");
    EXPECT_EQ(parsed["pairs"][0]["second"], path("ru") + "/тексты/a.msg");

    // A name whose byte 0xE9 is no UTF-8 (Latin-1 "é") keeps that byte apart from the characters.
    write("en/caf\xE9.msg", kEnglish);
    const CliRun run = RunCliWith({"check", path("en"), path("ru"), "--format", "json"});
    // The raw report is searched here, to see the escapes themselves: the six letters of the
    // folder's name become six of them.
    EXPECT_TRUE(Contains(run.out, "\"" + path("en") + "/\\u0442\\u0435\\u043a\\u0441\\u0442\\u044b/a.msg\""))
        << run.out;
    // A byte that is not UTF-8 is written as 0xDC00 plus its value, so 0xE9 gives U+DCE9, a lone
    // surrogate that no valid UTF-8 name can produce.
    EXPECT_TRUE(Contains(run.out, "\"" + path("en") + "/caf\\udce9.msg\"")) << run.out;

    // Python, reading file names as it does (surrogateescape), gets every byte of every path back.
    const std::string json = path("report.json");
    WriteBytes(json, run.out);
    // Three paths are expected: a.msg under each of the two folders, and the name with the byte
    // 0xE9. os.fsencode turns U+DCE9 back into that byte, so the file is found only if the report
    // kept the name whole.
    const std::string script =
        "import json, os, sys\n"
        "r = json.load(open(sys.argv[1]))\n"
        "paths = [f['path'] for f in r['files']]\n"
        "sys.exit(0 if len(paths) == 3 and all(os.path.exists(os.fsencode(p)) for p in paths) else 1)\n";
    WriteBytes(path("read.py"), script);
    if (std::system("command -v python3 > /dev/null") != 0) {
        GTEST_SKIP() << "python3 is missing; the report is not read by it";
    }
    // The locale makes Python take file names as UTF-8, whatever locale the tests run in.
    EXPECT_EQ(std::system(("LC_ALL=C.UTF-8 python3 " + path("read.py") + " " + json).c_str()), 0);

    // detect gives one line of three fields per file, whatever the name holds.
    write("odd/line\nbreak.msg", kHelloLineDos866);
    write("odd/tab\there.msg", kHelloLineDos866);
    write("odd/back\\slash.msg", kHelloLineDos866);
    write("odd/carriage\rreturn.msg", kHelloLineDos866);
    const CliRun detect = RunCliWith({"detect", path("odd")});
    EXPECT_EQ(detect.status, 0);
    // A raw line break or tab in a name would add a line or a field. The backslash is doubled, so
    // a name with a backslash and an n cannot be taken for one with a line break.
    EXPECT_EQ(SplitLines(detect.out), (std::vector<std::string>{
                                          path("odd") + "/back\\\\slash.msg\tDOS866\t1.00",
                                          path("odd") + "/carriage\\rreturn.msg\tDOS866\t1.00",
                                          path("odd") + "/line\\nbreak.msg\tDOS866\t1.00",
                                          path("odd") + "/tab\\there.msg\tDOS866\t1.00",
                                      }));
}

TEST_F(CommandLineHostileTest, APipeOrDeviceGivenToReadIsRefusedAtOnce) {
    // Nothing opens this pipe for writing, so a command that opened it in the ordinary way would
    // wait without end, and /dev/zero has no end to read to. That the test finishes at all is part
    // of what it checks.
    ASSERT_EQ(::mkfifo(path("pipe.msg").c_str(), 0644), 0);
    for (const std::string& input : {path("pipe.msg"), std::string("/dev/zero")}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"detect", input},
                 {"check", input},
                 {"check", path("en.msg"), input},
                 {"combine", input, path("ru.msg"), "-o", path("out.msg")},
                 {"combine", path("en.msg"), input, "-o", path("out.msg")},
                 {"msg2po", input, "-o", path("out.po")},
             }) {
            SCOPED_TRACE(args.front() + " " + input);
            const CliRun run = RunCliWith(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(Contains(run.err, "not a regular file")) << run.err;
            EXPECT_FALSE(std::filesystem::exists(path("out.msg")));
            EXPECT_FALSE(std::filesystem::exists(path("out.po")));
        }
    }
}

// The whole program, as a shell starts it.
class ProgramHostileTest : public CommandLineHostileTest {};

TEST_F(ProgramHostileTest, AReportTheStandardOutputDoesNotTakeIsAFailure) {
    for (int i = 0; i < 30; ++i) {
        write("many/" + std::to_string(i) + ".msg", kHelloLineDos866);
    }
    struct Case {
        std::vector<std::string> args;
        ProgramOutput output;
        const char* reason;
    };
    // The cases keep pointers into these two strings, so both must outlive `cases` and stay
    // unchanged. The copies are also needed because strerror may reuse its buffer at the next
    // call.
    const std::string full = std::strerror(ENOSPC);
    const std::string closed = std::strerror(EBADF);
    const std::vector<Case> cases = {
        {{"check", path("en.msg")}, ProgramOutput::Full, full.c_str()},
        {{"check", path("en.msg"), path("ru.msg"), "--format", "json"}, ProgramOutput::Full, full.c_str()},
        {{"detect", path("many")}, ProgramOutput::Full, full.c_str()},
        {{"detect", path("en.msg")}, ProgramOutput::Closed, closed.c_str()},
        {{"combine", path("en.msg"), path("ru.msg"), "-o", "-"}, ProgramOutput::Full, full.c_str()},
        {{"--help"}, ProgramOutput::Full, full.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const CliRun run = RunProgram(m_dir, c.args, {"LC_ALL=C.UTF-8"}, c.output);
        EXPECT_EQ(run.status, 1);
        // One line, however many files were to be reported.
        EXPECT_EQ(run.err, std::string("lexmeld-cli: cannot write the standard output: ") + c.reason + "\n");
    }
    // What does fit arrives, with status 0.
    const CliRun fits = RunProgram(m_dir, {"detect", path("many")});
    EXPECT_EQ(fits.status, 0);
    EXPECT_EQ(SplitLines(fits.out).size(), 30u);
}

// A batch large enough that a signal sent once its first file is done comes before its last.
std::vector<std::string> WriteBatch(const TempDir& dir, std::size_t files) {
    // At least 512 KiB a file, so a batch of 80 comes to 40 MiB or more.
    std::string text;
    while (text.size() < 512 * 1024) {
        text += kHelloLineDos866;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < files; ++i) {
        char name[32];
        // Three digits with leading zeros make the order of the names that of the numbers, which
        // the line-by-line check of the report relies on.
        std::snprintf(name, sizeof name, "batch/%03zu.msg", i);
        std::filesystem::create_directories((dir / name).parent_path());
        WriteBytes(dir / name, text);
        paths.push_back((dir / name).string());
    }
    return paths;
}

TEST_F(ProgramHostileTest, CtrlCStopsABatchBetweenFilesAndTellsWhichAreDone) {
    struct Case {
        const char* what;
        int signal;
        bool combine;
    };
    const Case cases[] = {
        {"preprocess, SIGINT", SIGINT, false},
        {"preprocess, SIGTERM", SIGTERM, false},
        {"combine, SIGINT", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path("batch"));
        std::filesystem::remove_all(path("out"));
        const std::vector<std::string> files = WriteBatch(m_dir, 80);
        // WriteBatch gives each file the same text, so one copy serves to check the whole batch.
        const std::string original = read("batch/000.msg");
        const std::filesystem::path first = c.combine ? m_dir / "out" / "000.msg" : m_dir / "batch" / "000.msg";
        const pid_t pid = StartProgram(
            m_dir, c.combine ? std::vector<std::string>{"combine", path("batch"), "-o", path("out")}
                             : std::vector<std::string>{"preprocess", "--convert", "dos866-win1251", path("batch")});
        // This also guards the kill below: a pid of -1 would send the signal to every process this
        // user may signal.
        ASSERT_GT(pid, 0);
        // Once the first file is done.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // combine's output is missing until it is done, so its existence is the sign; preprocess
        // works in place, so there the sign is changed content. After the deadline the signal is
        // sent all the same, and the checks below decide.
        while ((c.combine ? !std::filesystem::exists(first) : ReadBytes(first) == original) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid, c.signal);
        const CliRun run = FinishProgram(m_dir, pid);
        // SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143, as a shell reports them.
        ASSERT_EQ(run.status, 128 + c.signal) << "the batch ended before the signal came: " << run.err;

        const std::vector<std::string> lines = SplitLines(run.err);
        ASSERT_FALSE(lines.empty());
        std::size_t done = 0;
        std::size_t notDone = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& line = lines.at(1 + i);
            // The last 7 characters are the bare name: "batch/012.msg" gives "012.msg".
            const std::filesystem::path output = c.combine ? m_dir / "out" / files[i].substr(files[i].size() - 7)
                                                           : std::filesystem::path(files[i]);
            if (line == "lexmeld-cli: done: " + files[i]) {
                ++done;
                EXPECT_NE(ReadBytes(output), original) << line;
            } else {
                ASSERT_EQ(line, "lexmeld-cli: not done: " + files[i]);
                ++notDone;
                // If the output is missing, `original` is compared with itself and passes. That
                // suits only combine, whose check below demands that it be missing; a preprocess
                // file must still hold its old text.
                EXPECT_EQ(std::filesystem::exists(output) ? ReadBytes(output) : original, original) << line;
                if (c.combine) {
                    EXPECT_FALSE(std::filesystem::exists(output)) << line;
                }
            }
        }
        EXPECT_EQ(lines.front(), "lexmeld-cli: stopped by " + std::string(c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                     ": " + std::to_string(done) + " of 80 files done");
        EXPECT_GE(done, 1u);
        EXPECT_GE(notDone, 1u);
        EXPECT_EQ(lines.size(), 1 + files.size());
        // Only the files themselves: no temporary file is left anywhere.
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
            entries += entry.is_regular_file() ? 1 : 0;
        }
        // After preprocess this is 80 + 2 = 82; after combine with 5 files done it is 80 + 5 + 2 =
        // 87.
        EXPECT_EQ(entries, files.size() + (c.combine ? done : 0) + 2);  // and en.msg, ru.msg
    }
}

// The obvious way on after Ctrl-C is the same command again: it converts the files not done and
// leaves the converted ones as they are.
TEST_F(ProgramHostileTest, TheSameCommandAfterCtrlCConvertsOnlyTheFilesNotDone) {
    std::string dos;
    std::string win;
    // Both texts grow by the same messages in each round, so `win` is what a single conversion of
    // `dos` must give, and a file converted twice would not equal it.
    while (dos.size() < 512 * 1024) {
        dos += RussianMessages(CodePage::Dos866);
        win += RussianMessages(CodePage::Win1251);
    }
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "batch/%02d.msg", i);
        write(name, dos);
        files.push_back(path(name));
    }
    const std::vector<std::string> command = {"preprocess", "--convert", "dos866-win1251", path("batch")};
    const pid_t pid = StartProgram(m_dir, command);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadBytes(files.front()) == dos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGINT);
    const CliRun stopped = FinishProgram(m_dir, pid);
    ASSERT_EQ(stopped.status, 128 + SIGINT) << "the batch ended before the signal came: " << stopped.err;
    std::size_t done = 0;
    for (const std::string& file : files) {
        done += ReadBytes(file) == win ? 1 : 0;
    }
    // The second run needs both kinds: at least one file it must leave alone and at least one
    // still to convert.
    ASSERT_GE(done, 1u);
    ASSERT_LT(done, files.size());

    const CliRun again = RunProgram(m_dir, command);
    // A file left as it was counts as a failure, so the status is 1 although the rest is
    // converted.
    EXPECT_EQ(again.status, 1) << again.err;
    // One line for each file the first run did, and nothing else.
    const std::vector<std::string> lines = SplitLines(again.err);
    EXPECT_EQ(lines.size(), done) << again.err;
    // Matching lines[i] with files[i] relies on the first run having taken the files in name
    // order, so that it finished the first `done` of them. The bounds keep a wrong count from
    // reading past either vector.
    for (std::size_t i = 0; i < lines.size() && i < files.size(); ++i) {
        EXPECT_EQ(lines[i],
                  "lexmeld-cli: " + files[i] +
                      ": it reads as WIN1251, not DOS866: already converted? It was left as it was; "
                      "--force converts it all the same");
    }
    for (const std::string& file : files) {
        // EXPECT_TRUE keeps half a megabyte of text out of the failure message.
        EXPECT_TRUE(ReadBytes(file) == win) << file << " is not the text converted once";
    }
}

TEST_F(ProgramHostileTest, TheBackupIsTakenUnderThePassesLock) {
    write("a.msg", kHelloLineDos866);
    // The byte 0x8F is the letter П in code page 866, and 0xCF is the same letter in Windows-1251,
    // which the last check expects.
    const std::string changed = "{1}{}{\x8F}\r\n";
    pid_t pid = -1;
    {
        // Another Lexmeld run holds the file.
        FileReader other(path("a.msg"), FileAccess::ReadWrite);
        other.lockExclusive();
        pid = StartProgram(m_dir, {"preprocess", "--convert", "dos866-win1251", "--backup", path("a.msg")});
        ASSERT_GT(pid, 0);
        // Gives the program time to start and come to the lock, where it has to wait without
        // having made a backup.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(std::filesystem::exists(path("a.msg.bak")));
        // That run leaves another content.
        std::ofstream(path("a.msg"), std::ios::binary | std::ios::trunc) << changed;
    }
    const CliRun run = FinishProgram(m_dir, pid);
    EXPECT_EQ(run.status, 0) << run.err;
    // The backup holds the text written while the lock was held, not the one there when the
    // program started, so it was taken after the wait. The stream that wrote this text closes at
    // the end of its statement, before `other` goes out of scope and lets the program on.
    EXPECT_EQ(read("a.msg.bak"), changed);
    EXPECT_EQ(read("a.msg"), "{1}{}{\xCF}\r\n");
}

}  // namespace
}  // namespace lexmeld
