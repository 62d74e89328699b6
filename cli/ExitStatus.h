#pragma once

namespace lexmeld::cli {

/// What lexmeld-cli exits with. These are a promise to scripts: the help text, the manual page and
/// the tests say the same.
inline constexpr int kExitSuccess = 0;
/// A file failed (or, with check --strict, a finding was made); the others were done.
inline constexpr int kExitFailure = 1;
/// The command line was wrong; nothing was done.
inline constexpr int kExitUsage = 2;

/// The status after the signal `signal` stopped a run: 130 after Ctrl-C, 143 after SIGTERM.
constexpr int ExitAfterSignal(int signal) {
    return 128 + signal;
}

}  // namespace lexmeld::cli
