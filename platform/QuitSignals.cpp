#include "platform/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_requested = 0;
// The pipe a signal handler writes to: only write(2) and an atomic flag are safe there.
int g_pipe[2] = {-1, -1};

void onQuitSignal(int) {
    const int saved = errno;
    g_requested = 1;
    if (g_pipe[1] >= 0) {
        const char byte = 'q';
        // Full (a storm of signals): a byte is there already, which is all a waiter needs.
        (void)!::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

bool openPipe() {
    if (g_pipe[0] >= 0) {
        return true;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    g_pipe[0] = ends[0];
    g_pipe[1] = ends[1];
    return true;
}

} // namespace

void installQuitSignals() {
    openPipe();
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Calls cut short by the signal go on: only the loop and the waits act on it.
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : kQuitSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

bool quitRequested() {
    return g_requested != 0;
}

int quitSignalFd() {
    return g_pipe[0];
}
