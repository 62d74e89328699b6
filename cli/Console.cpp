/*
 * Keeps a progress bar and lines of text from running into each other on one terminal.
 * m_drawnWidth says how much of the line the bar covers, and everything that writes text calls
 * rubOut() first. A batch runs from beginBatch() through progressFor() and fileDone() for its
 * files to endBatch(), all of which lead to show() or rubOut(). Failures are counted apart from
 * the bar and decide the exit status.
 */
#include "cli/Console.h"

#include <algorithm>
#include <csignal>

#include "cli/Messages.h"

namespace lexmeld::cli {
namespace {

constexpr int kBarCells = 30;

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "signal " + std::to_string(signal);
    }
}

}  // namespace

std::string OneLine(std::string_view text) {
    std::string line(text);
    // Characters are replaced one for one, so the length stays the same and a CR LF becomes two
    // blanks.
    std::replace_if(
        line.begin(), line.end(), [](char ch) { return ch == '\n' || ch == '\r' || ch == '\t'; }, ' ');
    return line;
}

Console::Console(std::ostream& out, std::ostream& err, bool errIsTerminal, bool quiet)
    : m_out(out), m_err(err), m_errIsTerminal(errIsTerminal), m_quiet(quiet) {}

Console::~Console() {
    // Clears a bar still on the line if a batch was left without endBatch(). The error stream must
    // therefore outlive the console.
    rubOut();
}

void Console::fail(const std::filesystem::path& path, std::string_view reason) {
    // Neither the count nor the line depends on m_quiet: failures are reported even when notes are
    // not.
    ++m_failures;
    rubOut();
    m_err << "lexmeld-cli: " << OneLine(path.string()) << ": " << OneLine(reason) << '\n' << std::flush;
}

void Console::note(std::string_view text) {
    if (m_quiet) {
        return;
    }
    rubOut();
    m_err << "lexmeld-cli: " << Fill(Tr("note: %1"), {OneLine(text)}) << '\n' << std::flush;
}

void Console::stopped(int signal, const std::vector<std::filesystem::path>& done,
                      const std::vector<std::filesystem::path>& notDone) {
    rubOut();
    m_err << "lexmeld-cli: "
          << Fill(Tr("stopped by %1: %2 of %3 files done"),
                  {SignalName(signal), std::to_string(done.size()), std::to_string(done.size() + notDone.size())})
          << '\n';
    for (const std::filesystem::path& path : done) {
        m_err << "lexmeld-cli: " << Fill(Tr("done: %1"), {OneLine(path.string())}) << '\n';
    }
    for (const std::filesystem::path& path : notDone) {
        m_err << "lexmeld-cli: " << Fill(Tr("not done: %1"), {OneLine(path.string())}) << '\n';
    }
    m_err << std::flush;
}

void Console::beginBatch(std::size_t files, std::uintmax_t largestBytes) {
    m_files = files;
    // Several files get a bar whatever their size, a single one only from kLargeFileBytes up, and
    // an empty batch gets none.
    m_barWanted =
        m_errIsTerminal && !m_quiet && (files > 1 || (files == 1 && largestBytes >= kLargeFileBytes));
    m_position = 0;
}

Progress Console::progressFor(std::size_t index) {
    if (!m_barWanted) {
        return {};
    }
    // Draws the bar at once, before the file's first report. The callback returned below holds
    // this console and must not outlive it.
    show(index, 0);
    return [this, index](int percent) { show(index, percent); };
}

void Console::fileDone(std::size_t index) {
    if (m_barWanted) {
        show(index, 100);
    }
}

void Console::endBatch() {
    rubOut();
    m_barWanted = false;
}

void Console::show(std::size_t index, int percent) {
    if (!m_barWanted || m_files == 0) {
        return;
    }
    // The library sets a file's progress back to 0 when the file is done; the bar never moves back.
    const long position = static_cast<long>(index) * 100 + std::clamp(percent, 0, 100);
    // With file index 2 at 50 percent the position is 250; a reset to 0 percent would give 200 and
    // is dropped.
    if (position < m_position) {
        return;
    }
    m_position = position;
    // Of 4 files, position 250 gives 250 * 100 / 400 = 62 percent, which fills 62 * 30 / 100 = 18
    // cells and leaves 12 dots, followed by "3/4".
    const int overall = static_cast<int>(position * 100 / (static_cast<long>(m_files) * 100));
    // Skips a redraw that would change nothing. The width is tested too, because a bar that was
    // rubbed out has to be drawn again even at the same percentage.
    if (m_drawnWidth > 0 && overall == m_shownPercent && index == m_shownIndex) {
        return;
    }
    m_shownPercent = overall;
    m_shownIndex = index;
    const int filled = overall * kBarCells / 100;
    std::string bar = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kBarCells - filled), '.') + "] " +
                      std::to_string(overall) + "% " + std::to_string(std::min(index + 1, m_files)) + "/" +
                      std::to_string(m_files);
    // The leading carriage return takes up no column.
    const std::size_t width = bar.size() - 1;
    // Blanks cover what a longer bar left at the end of the line.
    if (width < m_drawnWidth) {
        bar += std::string(m_drawnWidth - width, ' ');
    }
    m_drawnWidth = width;
    m_err << bar << std::flush;
}

void Console::rubOut() {
    if (m_drawnWidth > 0) {
        m_err << '\r' << std::string(m_drawnWidth, ' ') << '\r' << std::flush;
        m_drawnWidth = 0;
    }
}

}  // namespace lexmeld::cli
