#include "common/Interrupt.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/Error.h"
#include "common/PendingNames.h"

namespace lexmeld {
namespace {

// One entry of the list of pending names. A signal handler reads it while other threads may change
// it, so its state is a lock-free atomic and the path is only read in state kHeld.
constexpr int kFree = 0;
constexpr int kFilling = 1;
constexpr int kHeld = 2;
constexpr int kRemoving = 3;

constexpr std::size_t kPathCapacity = 4096;

struct PendingEntry {
    std::atomic<int> state{kFree};
    std::array<char, kPathCapacity> path{};
};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<PendingEntry, 32> g_pending;

std::atomic<int> g_mode{-1};  // an InterruptMode while handling is installed, else -1
volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_previousInterrupt {};
struct sigaction g_previousTerminate {};

void EndNow(int signal) {
    detail::RemovePendingNames();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // The signal is blocked while its handler runs: it ends the process as soon as the handler returns.
    ::raise(signal);
}

extern "C" void OnInterrupt(int signal) {
    const int saved = errno;
    if (g_mode.load() == static_cast<int>(InterruptMode::EndAtOnce) || g_signal != 0) {
        EndNow(signal);
    } else {
        g_signal = signal;
    }
    errno = saved;
}

}  // namespace

InterruptHandling::InterruptHandling(InterruptMode mode) {
    int none = -1;
    if (!g_mode.compare_exchange_strong(none, static_cast<int>(mode))) {
        throw Error("signals are already handled");
    }
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // No SA_RESTART: a wait for a lock or a reader ends with EINTR, so the signal is seen at once.
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, &g_previousInterrupt);
    ::sigaction(SIGTERM, &action, &g_previousTerminate);
}

InterruptHandling::~InterruptHandling() {
    ::sigaction(SIGINT, &g_previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerminate, nullptr);
    g_signal = 0;
    g_mode.store(-1);
}

bool Interrupted() {
    return g_signal != 0;
}

int InterruptSignal() {
    return static_cast<int>(g_signal);
}

namespace detail {

int AddPendingName(const std::filesystem::path& path) noexcept {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error || absolute.native().size() >= kPathCapacity) {
        return -1;
    }
    for (std::size_t i = 0; i < g_pending.size(); ++i) {
        PendingEntry& entry = g_pending[i];
        int expected = kFree;
        if (entry.state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(entry.path.data(), absolute.c_str(), absolute.native().size() + 1);
            entry.state.store(kHeld);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DropPendingName(int entry) noexcept {
    if (entry < 0) {
        return;
    }
    // An entry that a handler is removing stays taken: the process ends with that handler anyway.
    int expected = kHeld;
    g_pending[static_cast<std::size_t>(entry)].state.compare_exchange_strong(expected, kFree);
}

void RemovePendingNames() noexcept {
    for (PendingEntry& entry : g_pending) {
        int expected = kHeld;
        if (entry.state.compare_exchange_strong(expected, kRemoving)) {
            ::unlink(entry.path.data());
        }
    }
}

}  // namespace detail
}  // namespace lexmeld
