/*
 * Runs a test body in a forked child and turns the way it ends into a ChildResult: exit status 0
 * is passed, 77 is skipped, and anything else, death by a signal included, is neither.
 */
#include "ChildProcess.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace velmara::test {

namespace {

constexpr int kSkipStatus = 77;

}  // namespace

void SkipInChild() {
    std::fflush(nullptr);
    _exit(kSkipStatus);
}

ChildResult InChild(const std::function<void()>& body, bool asNobody) {
    // Text still buffered here would be copied by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (pid == 0) {
        // The user changes last: without root rights the group calls would fail.
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return {};
    if (!WIFEXITED(status)) return {};
    return {WEXITSTATUS(status) == 0, WEXITSTATUS(status) == kSkipStatus};
}

}  // namespace velmara::test
