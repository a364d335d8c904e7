#pragma once
// Runs a piece of a test in a forked child, for what changes the process for
// good (the environment, the signal table, resource limits) or must be seen
// to end it, or what might never return. The child's body writes its answer
// into a string and returns the exit status; the parent gets both back once
// the child has ended.

#include <sys/resource.h>

#include <functional>
#include <string>

struct ChildResult {
    // False when the child was killed by a signal (or could not be started).
    bool exited = false;
    // Set when the child was still running at its time limit and was killed.
    bool timedOut = false;
    int status = -1;
    std::string answer;
};

// Output buffers are flushed first, so nothing the parent wrote is printed twice.
ChildResult runInChild(const std::function<int(std::string& answer)>& body);
// As runInChild, but a child still running after limitMs milliseconds is
// killed: code that never returns fails its test instead of hanging the suite.
ChildResult runInChildWithin(int limitMs, const std::function<int(std::string& answer)>& body);

// body runs in a child whose files may not grow beyond limit bytes, with
// SIGXFSZ ignored so that a write past it fails with EFBIG; the child prints
// nothing (its output may be a file under the same limit).
ChildResult runUnderFileLimit(rlim_t limit, const std::function<int()>& body);
