#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExitStatus.h"
#include "common/Progress.h"

namespace lexmeld::cli {

/// Where a command's results, failures, notes and progress go, and whether any file failed.
///
/// Failures and notes are one line each on the error stream. The progress bar is drawn on the error
/// stream only when it is a terminal, the command is not quiet, and the batch has more than one file
/// or a file of kLargeFileBytes or more; it is rubbed out before any other line is written there.
class Console {
public:
    static constexpr std::uintmax_t kLargeFileBytes = std::uintmax_t{16} * 1024 * 1024;

    Console(std::ostream& out, std::ostream& err, bool errIsTerminal, bool quiet);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// The stream for results; the progress bar is rubbed out first, as both may share a terminal.
    std::ostream& out() {
        rubOut();
        return m_out;
    }

    /// "lexmeld-cli: PATH: REASON" on one line; the command will exit with status 1.
    void fail(const std::filesystem::path& path, std::string_view reason);
    /// "lexmeld-cli: note: TEXT", unless quiet.
    void note(std::string_view text);
    /// Once a run stopped at a signal: "lexmeld-cli: stopped by SIGNAL: D of N files done" and a line
    /// "done: PATH" or "not done: PATH" for each file of the batch, whether quiet or not.
    void stopped(int signal, const std::vector<std::filesystem::path>& done,
                 const std::vector<std::filesystem::path>& notDone);
    /// True once a write of a result to the stream for results failed.
    bool outputFailed() const { return m_out.bad(); }
    bool anyFailed() const { return m_failures > 0; }
    /// How many times fail() was called.
    std::size_t failures() const { return m_failures; }
    /// kExitFailure when any file failed, otherwise kExitSuccess.
    int exitCode() const { return m_failures > 0 ? kExitFailure : kExitSuccess; }

    /// Starts a batch of `files` files, the largest of `largestBytes` bytes.
    void beginBatch(std::size_t files, std::uintmax_t largestBytes);
    /// The progress callback for the file with the 0-based `index`; empty when no bar is drawn.
    Progress progressFor(std::size_t index);
    /// Moves the bar past the file with the 0-based `index`.
    void fileDone(std::size_t index);
    /// Rubs the bar out.
    void endBatch();

private:
    void show(std::size_t index, int percent);
    void rubOut();

    std::ostream& m_out;
    std::ostream& m_err;
    bool m_errIsTerminal;
    bool m_quiet;
    std::size_t m_failures = 0;
    bool m_barWanted = false;
    std::size_t m_files = 0;
    long m_position = 0;  // in hundredths of a file
    std::size_t m_shownIndex = 0;
    int m_shownPercent = -1;
    std::size_t m_drawnWidth = 0;  // of the bar on the terminal now; 0 when none is there
};

/// One line of `text`: line breaks and tabs become blanks.
std::string OneLine(std::string_view text);

}  // namespace lexmeld::cli
