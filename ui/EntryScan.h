#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

namespace lexmeld::ui {

class SessionEntries;

/// Works through the entries of a session on a thread of its own, a slice of entries at a time while
/// holding the session's lock (see SessionEntries::ScanSlice), so that the window's thread waits for
/// one slice at most and never for the whole.
class EntryScan : public QObject {
    Q_OBJECT

public:
    /// The work on entries [begin, end), on the scan's thread, holding the lock.
    using Slice = std::function<void(std::size_t begin, std::size_t end)>;
    /// Called on the scan's thread every so often and after the last slice, without the lock: what the
    /// window's thread is to do with the work done since the last call (may be empty).
    using Deliver = std::function<std::function<void()>()>;

    explicit EntryScan(QObject* parent = nullptr);
    ~EntryScan() override;
    EntryScan(const EntryScan&) = delete;
    EntryScan& operator=(const EntryScan&) = delete;

    /// Stops a scan that runs, then starts one over `count` entries.
    void start(const SessionEntries& entries, std::size_t count, Slice slice, Deliver deliver = {});
    /// Stops the scan after the slice at hand; nothing it has not delivered yet arrives any more.
    void stop();
    /// True from start() until finished() has been emitted or the scan is stopped.
    bool running() const { return m_running; }

signals:
    /// `done` of `count` entries are through, delivered on the window's thread.
    void progressed(std::size_t done, std::size_t count);
    void finished();

private:
    void run(const SessionEntries& entries, std::size_t count, const Slice& slice, const Deliver& deliver,
             std::uint64_t generation);
    void post(std::uint64_t generation, std::function<void()> action);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::uint64_t m_generation = 0;
    bool m_running = false;
};

}  // namespace lexmeld::ui
