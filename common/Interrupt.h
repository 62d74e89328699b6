#pragma once

namespace lexmeld {

/// What SIGINT and SIGTERM do while an InterruptHandling object exists.
enum class InterruptMode {
    /// The process ends at once, as it would by default, once the named new files of every
    /// uncommitted AtomicFile are removed.
    EndAtOnce,
    /// The signal is only recorded: Interrupted() turns true, and from then on every write, commit and
    /// wait of the file layer fails with lexmeld::Error (so the file at hand is left as it was and its
    /// new file removed), letting a batch stop between files. A second signal ends the process at once
    /// as EndAtOnce does.
    StopBetweenFiles,
};

/// Handles SIGINT and SIGTERM as `mode` says for as long as it exists, then puts back what was there
/// before. One at a time in a process; blocking waits of the file layer are cut short by the signal.
class InterruptHandling {
public:
    explicit InterruptHandling(InterruptMode mode);
    ~InterruptHandling();
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;
};

/// True once SIGINT or SIGTERM arrived under InterruptMode::StopBetweenFiles.
bool Interrupted();
/// The signal that made Interrupted() true (SIGINT or SIGTERM); 0 while it is false.
int InterruptSignal();

}  // namespace lexmeld
