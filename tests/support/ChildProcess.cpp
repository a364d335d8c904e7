/*
 * Forks a child that runs the body and sends its answer through a pipe, while the parent collects
 * the bytes until end of file or the deadline and then reaps the child. The three public functions
 * all go through runChild and differ in the limit or in what they wrap around the body.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// limitMs < 0: no limit.
ChildResult runChild(int limitMs, const std::function<int(std::string& answer)>& body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.answer = "pipe failed";
        return result;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        result.answer = "fork failed";
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        std::string answer;
        const int status = body(answer);
        // The answer is sent only after body returns, so a child killed midway delivers none of
        // it.
        if (!answer.empty() && write(fds[1], answer.data(), answer.size()) < 0) {
            _exit(125);
        }
        // Leaves without running exit handlers or flushing stdio buffers, which belong to the
        // parent's copy of the process.
        _exit(status);
    }
    // The parent must drop its own write end, or read would never report end of file.
    close(fds[1]);
    // The answer ends when the child does (its end of the pipe closes).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    char buffer[512];
    for (;;) {
        // Recomputed each round from the fixed deadline, so interruptions do not extend it: with a
        // limit of 500 and 200 ms gone, 300 remain. -1 lets poll wait forever.
        int wait = -1;
        if (limitMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd ready = {fds[0], POLLIN, 0};
        const int polled = poll(&ready, 1, wait);
        if (polled == 0) {
            kill(child, SIGKILL);
            result.timedOut = true;
            break;
        }
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        const ssize_t n = polled < 0 ? -1 : read(fds[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.answer.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Reaped only after the pipe is drained, since a child blocked on a full pipe could not exit.
    // Death by signal, the time limit's included, leaves exited false and status -1.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

} // namespace

ChildResult runInChild(const std::function<int(std::string& answer)>& body) {
    return runChild(-1, body);
}

ChildResult runInChildWithin(int limitMs, const std::function<int(std::string& answer)>& body) {
    return runChild(limitMs, body);
}

ChildResult runUnderFileLimit(rlim_t limit, const std::function<int()>& body) {
    return runInChild([&](std::string&) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit cap = {limit, limit};
        // The limit is set in the child, so the parent keeps its own; status 124 reports that it
        // could not be set.
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0) {
            return 124;
        }
        return body();
    });
}
