// A report on the standard output is written whole or fails: a full disk, /dev/full or a closed
// standard output never passes for success.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "common/Error.h"
#include "common/StandardOutput.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;

// Runs `report` in a child whose standard output `prepare` set up, and tells where the report failed:
// "write: <message>", "finish: <message>", or "ok". `opened` receives the descriptor of a file the
// child opens once the output exists.
std::string ReportIn(const std::function<void()>& prepare, const std::string& report, int* opened = nullptr) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    RunInChild([&] {
        ::close(channel[0]);
        prepare();
        std::string outcome = "ok";
        StandardOutput out;
        const int file = ::open("/dev/zero", O_RDONLY);
        const std::string fd = std::to_string(file);
        try {
            out.stream() << report;
            try {
                out.finish();
            } catch (const Error& error) {
                outcome = std::string("finish: ") + error.what();
            }
        } catch (const Error& error) {
            outcome = std::string("write: ") + error.what();
        }
        outcome = fd + " " + outcome;
        return ::write(channel[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size())
                   ? 0
                   : 1;
    });
    ::close(channel[1]);
    std::string outcome;
    char block[512];
    ssize_t got = 0;
    while ((got = ::read(channel[0], block, sizeof block)) > 0) {
        outcome.append(block, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    const std::size_t space = outcome.find(' ');
    if (opened != nullptr && space != std::string::npos) {
        *opened = std::stoi(outcome.substr(0, space));
    }
    return space == std::string::npos ? outcome : outcome.substr(space + 1);
}

void RedirectOutputTo(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
}

TEST(StandardOutputTest, AReportThatCannotBeWrittenWholeFails) {
    const std::string full = std::string("cannot write the standard output: ") + std::strerror(ENOSPC);
    const std::string closed = std::string("cannot write the standard output: ") + std::strerror(EBADF);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string report;
        std::string outcome;
    };
    const Case cases[] = {
        {"a short report to /dev/full fails when it is flushed at the end",
         [] { RedirectOutputTo("/dev/full"); }, "{1}{}{x}\n", "finish: " + full},
        {"a long report to /dev/full fails while it is written", [] { RedirectOutputTo("/dev/full"); },
         std::string(300 * 1024, 'x'), "write: " + full},
        {"any report to a closed output fails", [] { ::close(STDOUT_FILENO); }, "{1}{}{x}\n",
         "write: " + closed},
        {"no report at all to a closed output loses nothing", [] { ::close(STDOUT_FILENO); }, "", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int opened = -1;
        EXPECT_EQ(ReportIn(c.prepare, c.report, &opened), c.outcome);
        // No file opened later takes the closed output's place.
        EXPECT_NE(opened, STDOUT_FILENO);
    }
}

TEST(StandardOutputTest, AReportThatFitsArrivesWhole) {
    TempDir dir;
    const std::filesystem::path file = dir / "report.txt";
    std::string report;
    for (int line = 0; report.size() < 200 * 1024; ++line) {
        report += "line " + std::to_string(line) + "\n";
    }
    EXPECT_EQ(ReportIn([&file] { RedirectOutputTo(file.c_str()); }, report), "ok");
    EXPECT_TRUE(ReadBytes(file) == report);
}

}  // namespace
}  // namespace lexmeld
