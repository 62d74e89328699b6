#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace lexmeld::testing {

/// How a child process ended: its exit status, or the signal that ended it.
struct ChildEnd {
    int status = -1;
    int signal = 0;
};

/// Starts `body` in a child process, which exits with what `body` returns. For what a test may not do
/// to itself: change users, end by a signal, close its standard output.
inline pid_t StartChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    return child;
}

/// Waits for the child `child` to end; one that is still running after `limit` is killed (and then
/// reported as ended by SIGKILL), so that a test that waits in vain fails instead of hanging.
inline ChildEnd WaitForChild(pid_t child, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

/// Runs `body` in a child process and waits for it to end.
inline ChildEnd RunInChild(const std::function<int()>& body) {
    return WaitForChild(StartChild(body));
}

}  // namespace lexmeld::testing
