/*
 * Tests the lock on a folder by trying it from several sides: a second object in this process, a
 * child process, and a holder that is killed or starts another program. Children report the
 * outcome as their status, and pipes tell the parent when a child has reached the state to be
 * checked. The later tests put other kinds of node at the lock's name, or give no usable folder,
 * and check the outcome and the errno.
 */
#include "platform/FolderLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A fresh folder of the test's own, with the trailing "/" the support folder has.
std::string freshFolder(const std::string& name) {
    const std::string folder = scratchPath(name);
    ::mkdir(folder.c_str(), 0700);
    // The slash matters: the lock's path is this text with ".lock" straight after it, so
    // "one-holder/" gives "one-holder/.lock".
    return folder + "/";
}

// What a FolderLock of another process finds on folder.
FolderLock::Outcome outcomeInChild(const std::string& folder) {
    const ChildResult result = runInChildWithin(10000, [&folder](std::string&) {
        const FolderLock lock(String(folder.c_str()));
        return static_cast<int>(lock.outcome());
    });
    // An EXPECT, as the ASSERT macros return void and cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(result.exited) << "the child did not end by itself";
    return static_cast<FolderLock::Outcome>(result.status);
}

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    const std::string folder = freshFolder("one-holder");
    {
        FolderLock first(String(folder.c_str()));
        ASSERT_EQ(first.outcome(), FolderLock::Outcome::Held) << std::strerror(first.error());
        EXPECT_EQ(std::string(first.path().c_str()), folder + ".lock");
        // Another process, and another open in this one, both find it taken.
        EXPECT_EQ(outcomeInChild(folder), FolderLock::Outcome::Taken);
        const FolderLock second(String(folder.c_str()));
        EXPECT_EQ(second.outcome(), FolderLock::Outcome::Taken);
        // The object second is still alive here, so the next check also shows that a failed try
        // holds nothing itself.
        first.release();
        EXPECT_EQ(outcomeInChild(folder), FolderLock::Outcome::Held);
    }
    // A holder killed outright leaves nothing behind.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Empties the stdio buffers, so the child has no copy of pending output that it could write a
    // second time.
    std::fflush(nullptr);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FolderLock lock(String(folder.c_str()));
        // A byte is sent in either case, so the parent learns of a failed lock at once and does
        // not wait for it.
        const char held = lock.outcome() == FolderLock::Outcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried the lock, so the checks below cannot run ahead of it. As
    // the parent has closed its write end, a child that dies early gives 0 bytes here, not a hang.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(String(folder.c_str())).outcome(), FolderLock::Outcome::Taken);
    ::kill(holder, SIGKILL);
    // The signal alone does not wait. Once the holder is reaped its descriptors are closed, so the
    // next try cannot meet a holder still on its way out.
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(FolderLock(String(folder.c_str())).outcome(), FolderLock::Outcome::Held);
}

TEST(FolderLock, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    // The game starts a browser and may quit long before it: the browser must not hold the
    // player's folder shut. The program here waits on a pipe the test closes at the end.
    const std::string folder = freshFolder("exec");
    FolderLock lock(String(folder.c_str()));
    ASSERT_EQ(lock.outcome(), FolderLock::Outcome::Held);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    // Closed on exec: its end of file says the helper runs.
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    // The helper must close its own copy of the input's write end, or its read would never see the
    // end of file that the parent makes at the end.
    if (helper == 0) {
        ::dup2(input[0], 0);
        ::close(input[0]);
        ::close(input[1]);
        ::close(started[0]);
        ::execl("/bin/sh", "sh", "-c", "read line", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(input[0]);
    ::close(started[1]);
    char none;
    // Waits for the exec: until then the child has copies of all the parent's descriptors,
    // close-on-exec ones too, and an early check could find the lock taken. A failed exec also
    // gives 0 here, as _exit closes the pipe; the 127 check tells them apart.
    ASSERT_EQ(::read(started[0], &none, 1), 0);
    ::close(started[0]);
    // The helper is still blocked in its read now. Had it ended, all it inherited would be closed
    // and the check would prove nothing.
    lock.release();
    EXPECT_EQ(outcomeInChild(folder), FolderLock::Outcome::Held)
        << "the started program kept the lock";
    ::close(input[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    // The shell's read fails at end of file, so a nonzero status is normal; 127 is the one the
    // child gives when execl returns.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 127) << "the helper did not start";
}

TEST(FolderLock, OnlyARegularFileAtTheLocksNameIsOpened) {
    const struct {
        const char* what;
        const char* make; // what stands at ".lock" before the try
        FolderLock::Outcome outcome;
        int error;
    } cases[] = {
        {"nothing yet", "none", FolderLock::Outcome::Held, 0},
        {"a read-only file", "read-only", FolderLock::Outcome::Held, 0},
        {"a folder", "folder", FolderLock::Outcome::Unavailable, EISDIR},
        {"a FIFO (an open would block)", "fifo", FolderLock::Outcome::Unavailable, EEXIST},
        {"a socket", "socket", FolderLock::Outcome::Unavailable, EEXIST},
        {"a link to a file", "link", FolderLock::Outcome::Unavailable, EEXIST},
        {"a dangling link", "dangling", FolderLock::Outcome::Unavailable, EEXIST},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, node-0 to node-6, so none meets the node of the case
        // before. The make value "none" matches no branch and leaves the folder empty.
        const std::string folder = freshFolder("node-" + std::to_string(round++));
        const std::string lockPath = folder + ".lock";
        const std::string target = folder + "target";
        const std::string make = c.make;
        if (make == "read-only") {
            std::ofstream(lockPath) << "";
            ASSERT_EQ(::chmod(lockPath.c_str(), 0400), 0);
        } else if (make == "folder") {
            ASSERT_EQ(::mkdir(lockPath.c_str(), 0700), 0);
        } else if (make == "fifo") {
            ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0);
        } else if (make == "socket") {
            // Bound by its name within the folder, as the whole path may be longer than a
            // socket's address holds; the working folder changes in a child only.
            const ChildResult bound = runInChild([&folder](std::string&) {
                // The descriptor need not outlive the child: the name that bind makes stays in the
                // folder after the socket is closed.
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::strcpy(address.sun_path, ".lock");
                const bool ok =
                    ::chdir(folder.c_str()) == 0 &&
                    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                return ok ? 0 : 1;
            });
            ASSERT_TRUE(bound.exited && bound.status == 0) << "no socket at " << lockPath;
        } else if (make == "link" || make == "dangling") {
            if (make == "link") {
                std::ofstream(target) << "theirs";
            }
            ASSERT_EQ(::symlink(target.c_str(), lockPath.c_str()), 0);
        }
        // In a child with a bound: a FIFO that was opened would hang the try.
        const ChildResult result = runInChildWithin(10000, [&folder](std::string& answer) {
            const FolderLock lock(String(folder.c_str()));
            // The status already carries the outcome, so the errno goes back as text.
            answer = std::to_string(lock.error());
            return static_cast<int>(lock.outcome());
        });
        ASSERT_TRUE(result.exited) << "the try did not return";
        EXPECT_EQ(static_cast<FolderLock::Outcome>(result.status), c.outcome);
        EXPECT_EQ(result.answer, std::to_string(c.error))
            << std::strerror(std::stoi(result.answer));
        struct stat info;
        if (make == "link") {
            std::ifstream in(target);
            std::string text;
            in >> text;
            EXPECT_EQ(text, "theirs") << "the link's file was touched";
        }
        // An open that creates files would follow the link and make its target, so the target must
        // still be absent.
        if (make == "dangling") {
            EXPECT_NE(::lstat(target.c_str(), &info), 0) << "the link's target was made";
        }
    }
}

TEST(FolderLock, NoFolderMeansNoLock) {
    // Braces, because with parentheses this line would declare a function named none.
    const FolderLock none{String()};
    EXPECT_EQ(none.outcome(), FolderLock::Outcome::Unavailable);
    EXPECT_TRUE(none.path().empty());
    const std::string missing = scratchPath("missing") + "/below/";
    const FolderLock below(String(missing.c_str()));
    EXPECT_EQ(below.outcome(), FolderLock::Outcome::Unavailable);
    // The lock reports the missing folder and does not make it.
    EXPECT_EQ(below.error(), ENOENT);
}

} // namespace
