#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/Progress.h"

namespace lexmeld {

/// Threads to run work on beside the calling one: one fewer than the cores this process may run on,
/// and at most a few.
std::size_t WorkerThreads();

/// Runs `a` on a thread of its own beside `b` on the calling one when `withThread` and a thread can be
/// started, else one after the other; the first failure of either is thrown once both are done.
template <typename A, typename B>
void BesideEachOther(bool withThread, A&& a, B&& b) {
    std::optional<std::thread> helper;
    std::exception_ptr failure;
    if (withThread) {
        try {
            helper.emplace([&a, &failure] {
                try {
                    a();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
            // Without a thread to spare, one after the other.
        }
    }
    if (!helper) {
        a();
    }
    try {
        b();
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

/// Runs pieces of work on `threads` threads and the calling thread, and hands what they make to a sink on
/// the calling thread, piece after piece in their order, each as soon as it and those before it are done:
/// the same items in the same order as the pieces would give one after the other. A few pieces at most
/// are done ahead of the one the sink is at, so that what waits to be handed on stays small. The first
/// failure, of a piece or of the sink, ends the run once the threads have stopped.
template <typename Item>
class OrderedPieces {
public:
    using Sink = std::function<void(Item&&)>;
    /// A piece of work: it hands what it makes to the sink it is given.
    using Piece = std::function<void(const Sink&)>;

    /// Starts `threads` threads, or fewer where there are fewer pieces for them beside the calling thread.
    OrderedPieces(const std::vector<Piece>& pieces, std::size_t threads)
        : m_pieces(pieces), m_slots(pieces.size()), m_ahead(threads + 2) {
        const std::size_t started = std::min(threads, pieces.empty() ? 0 : pieces.size() - 1);
        m_workers.reserve(started);
        try {
            for (std::size_t i = 0; i < started; ++i) {
                m_workers.emplace_back([this] { work(); });
            }
        } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
            // The threads there are do the work; with none, the calling thread does it all.
        }
    }
    ~OrderedPieces() {
        {
            const std::scoped_lock lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
    }
    OrderedPieces(const OrderedPieces&) = delete;
    OrderedPieces& operator=(const OrderedPieces&) = delete;

    /// Hands every item to `sink`; progress, when given, goes from 0 to 100 as the pieces are handed on.
    void deliver(const Sink& sink, const Progress& progress = {}) {
        int shown = -1;
        for (std::size_t piece = 0; piece < m_pieces.size(); ++piece) {
            Slot slot = take(piece);
            if (slot.failure) {
                std::rethrow_exception(slot.failure);
            }
            for (Item& item : slot.items) {
                sink(std::move(item));
            }
            {
                const std::scoped_lock lock(m_mutex);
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
        std::vector<Item> items;
        std::exception_ptr failure;
        bool done = false;
    };

    Slot run(std::size_t piece) const {
        Slot slot;
        try {
            m_pieces[piece]([&slot](Item&& item) { slot.items.push_back(std::move(item)); });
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
                const std::scoped_lock lock(m_mutex);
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

}  // namespace lexmeld
