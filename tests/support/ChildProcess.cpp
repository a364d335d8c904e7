#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

ChildResult runInChild(const std::function<int(std::string& answer)>& body) {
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
        if (!answer.empty() && write(fds[1], answer.data(), answer.size()) < 0) {
            _exit(125);
        }
        _exit(status);
    }
    close(fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) {
        result.answer.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

ChildResult runUnderFileLimit(rlim_t limit, const std::function<int()>& body) {
    return runInChild([&](std::string&) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit cap = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0) {
            return 124;
        }
        return body();
    });
}
