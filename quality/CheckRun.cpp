#include "quality/CheckRun.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

/// A piece of work: it hands what it finds to the sink it is given.
using Piece = std::function<void(const FindingSink&)>;

constexpr std::size_t kMostThreads = 8;

/// The cores this process may run on.
std::size_t CoresAvailable() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
#endif
    return std::thread::hardware_concurrency();
}

std::size_t ThreadsFor(const CheckRunShape& shape) {
    if (shape.threads != CheckRunShape::kByCores) {
        return shape.threads;
    }
    const std::size_t cores = CoresAvailable();
    return std::min(cores > 1 ? cores - 1 : 0, kMostThreads);
}

/// Runs the pieces on `threads` threads and the calling thread and hands their findings to `sink` on the
/// calling thread, piece after piece in their order, each as soon as it and those before it are done. A few
/// pieces at most are done ahead of the one the sink is at, so that what waits to be handed on stays small.
/// The first failure, of a piece or of the sink, ends the run once the threads have stopped.
class OrderedPieces {
public:
    OrderedPieces(const std::vector<Piece>& pieces, std::size_t threads)
        : m_pieces(pieces), m_slots(pieces.size()), m_ahead(threads + 2) {
        m_workers.reserve(threads);
        try {
            for (std::size_t i = 0; i < threads; ++i) {
                m_workers.emplace_back([this] { work(); });
            }
        } catch (const std::system_error&) {
            // The threads there are do the work; with none, the calling thread does it all.
        }
    }
    ~OrderedPieces() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
    }
    OrderedPieces(const OrderedPieces&) = delete;
    OrderedPieces& operator=(const OrderedPieces&) = delete;

    void deliver(const FindingSink& sink, const Progress& progress) {
        int shown = -1;
        for (std::size_t piece = 0; piece < m_pieces.size(); ++piece) {
            Slot slot = take(piece);
            if (slot.failure) {
                std::rethrow_exception(slot.failure);
            }
            for (Finding& finding : slot.findings) {
                sink(std::move(finding));
            }
            {
                const std::lock_guard lock(m_mutex);
                m_delivered = piece + 1;
            }
            m_changed.notify_all();
            const auto percent = static_cast<int>((piece + 1) * 100 / m_pieces.size());
            if (progress && percent != shown) {
                shown = percent;
                progress(percent);
            }
        }
    }

private:
    struct Slot {
        std::vector<Finding> findings;
        std::exception_ptr failure;
        bool done = false;
    };

    Slot run(std::size_t piece) const {
        Slot slot;
        try {
            m_pieces[piece]([&slot](Finding&& finding) { slot.findings.push_back(std::move(finding)); });
        } catch (...) {
            slot.failure = std::current_exception();
        }
        slot.done = true;
        return slot;
    }

    void work() {
        for (;;) {
            std::size_t piece = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_next == m_pieces.size() || mayStart(); });
                if (m_stop || m_next == m_pieces.size()) {
                    return;
                }
                piece = m_next++;
            }
            Slot slot = run(piece);
            {
                const std::lock_guard lock(m_mutex);
                m_slots[piece] = std::move(slot);
            }
            m_changed.notify_all();
        }
    }

    /// The slot of `piece` once it is done; meanwhile the calling thread does pieces too.
    Slot take(std::size_t piece) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_slots[piece].done) {
                return std::move(m_slots[piece]);
            }
            if (mayStart()) {
                const std::size_t mine = m_next++;
                lock.unlock();
                Slot slot = run(mine);
                lock.lock();
                m_slots[mine] = std::move(slot);
                continue;
            }
            m_changed.wait(lock, [this, piece] { return m_slots[piece].done || mayStart(); });
        }
    }

    /// Whether another piece may be started now; the caller holds the lock.
    bool mayStart() const { return m_next < m_pieces.size() && m_next < m_delivered + m_ahead; }

    const std::vector<Piece>& m_pieces;
    std::vector<Slot> m_slots;
    const std::size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::size_t m_delivered = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

/// Pieces of about `size` lines of a file, each beginning where a message line does.
void AddLinePieces(const StructureRun& run, std::size_t size, std::vector<Piece>& pieces) {
    for (std::size_t from = 0; from < run.lineCount();) {
        const std::size_t to = run.pieceStart(std::min(from + size, run.lineCount()));
        pieces.emplace_back([&run, from, to](const FindingSink& sink) { run.checkLines(from, to, sink); });
        from = to;
    }
}

}  // namespace

KeyReport CheckTextPair(const CheckedText& first, const CheckedText& second, const CheckSet& checks,
                        const FindingSink& sink, const Progress& progress, const CheckRunShape& shape) {
    if (progress) {
        progress(0);
    }
    const std::size_t threads = ThreadsFor(shape);
    const std::size_t pieceSize = std::max<std::size_t>(shape.piece, 1);

    // The keys of the pair, then the lines of each file side by side: the keys take the most memory
    // while they are merged, and the lines are not made before that memory is free again.
    KeyReport keys = BuildKeyReport(first.lines, second.lines);
    std::optional<StructureRun> firstRun;
    std::optional<StructureRun> secondRun;
    {
        std::exception_ptr failure;
        std::optional<std::thread> helper;
        try {
            if (threads > 0) {
                helper.emplace([&] {
                    try {
                        secondRun.emplace(second.bytes, second.codePage, checks, Side::Second);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                });
            }
        } catch (const std::system_error&) {
            helper.reset();
        }
        if (!helper) {
            secondRun.emplace(second.bytes, second.codePage, checks, Side::Second);
        }
        try {
            firstRun.emplace(first.bytes, first.codePage, checks, Side::First);
        } catch (...) {
            if (helper) {
                helper->join();
            }
            throw;
        }
        if (helper) {
            helper->join();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    const PairSide original{first.lines, first.codePage.codePage};
    const PairSide translation{second.lines, second.codePage.codePage};
    const PairRun pairRun(original, translation, keys, checks);
    std::vector<Piece> pieces;
    for (const StructureRun* run : {&*firstRun, &*secondRun}) {
        AddLinePieces(*run, pieceSize, pieces);
        pieces.emplace_back([run, &keys](const FindingSink& to) { run->checkFile(&keys, to); });
    }
    pieces.emplace_back([&pairRun](const FindingSink& to) { pairRun.checkLoneKeys(to); });
    for (std::size_t from = 0; from < pairRun.sharedCount(); from += pieceSize) {
        const std::size_t to = std::min(from + pieceSize, pairRun.sharedCount());
        pieces.emplace_back(
            [&pairRun, from, to](const FindingSink& out) { pairRun.checkShared(from, to, out); });
    }
    OrderedPieces(pieces, threads).deliver(sink, progress);
    return keys;
}

}  // namespace lexmeld
