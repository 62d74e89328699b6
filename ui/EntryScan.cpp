/*
 * Runs a caller's work over numbered entries on a second thread and hands the results back through
 * the event queue. run() does each slice under the lock, then posts results and progress without
 * it. Posts carry the scan's generation, so those of a stopped scan are ignored.
 */
#include "ui/EntryScan.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

namespace {

// A slice takes about a millisecond of checks; a search goes through it in a tenth of that.
constexpr std::size_t kSlice = 256;
// How often the window hears of the progress and receives what was found.
constexpr std::chrono::milliseconds kDeliveryPeriod{40};

}  // namespace

EntryScan::EntryScan(QObject* parent) : QObject(parent) {}

// Joins the thread before the members it uses are destroyed.
EntryScan::~EntryScan() {
    stop();
}

// The entries are held by reference and must outlive the scan.
void EntryScan::start(const SessionEntries& entries, std::size_t count, Slice slice, Deliver deliver) {
    stop();
    m_stop = false;
    m_running = true;
    // Handed to the thread by value, so run() need not read m_generation, which is not atomic.
    const std::uint64_t generation = ++m_generation;
    m_thread = std::thread([this, &entries, count, slice = std::move(slice), deliver = std::move(deliver),
                            generation] { run(entries, count, slice, deliver, generation); });
}

void EntryScan::stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // What the stopped scan posted is dropped on arrival.
    ++m_generation;
    m_running = false;
}

void EntryScan::post(std::uint64_t generation, std::function<void()> action) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, action = std::move(action)] {
            if (generation == m_generation && action) {
                action();
            }
        },
        Qt::QueuedConnection);
}

void EntryScan::run(const SessionEntries& entries, std::size_t count, const Slice& slice,
                    const Deliver& deliver, std::uint64_t generation) {
    auto delivered = std::chrono::steady_clock::now();
    const auto deliverNow = [&](std::size_t done) {
        if (deliver) {
            post(generation, deliver());
        }
        post(generation, [this, done, count] { emit progressed(done, count); });
        delivered = std::chrono::steady_clock::now();
    };
    for (std::size_t begin = 0; begin < count; begin += kSlice) {
        if (m_stop) {
            return;
        }
        {
            // For 600 entries the slices are 0 to 256, 256 to 512 and 512 to 600. The inner block
            // frees the lock before anything is delivered.
            const SessionEntries::ScanSlice held(entries);
            slice(begin, std::min(count, begin + kSlice));
        }
        if (std::chrono::steady_clock::now() - delivered >= kDeliveryPeriod) {
            deliverNow(std::min(count, begin + kSlice));
        }
    }
    deliverNow(count);
    post(generation, [this] {
        // Cleared before the signal, so a slot of finished() already sees running() return false.
        m_running = false;
        emit finished();
    });
}

}  // namespace lexmeld::ui
