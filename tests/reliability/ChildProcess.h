#pragma once
// Runs part of a test in a forked child, for what must not happen to the test process itself:
// giving up root rights (root may write anywhere, so a read-only directory means nothing to it),
// a file-size limit, a mount namespace of its own. The child's GoogleTest failures are printed
// as usual and make it exit with 1.

#include <functional>

namespace velmara::test {

// The child calls this to say that the test cannot run here (no right to mount, say).
[[noreturn]] void SkipInChild();

struct ChildResult {
    bool passed = false;
    bool skipped = false;
};

// Runs `body` in a child; with `asNobody` the child first becomes user and group 65534.
ChildResult InChild(const std::function<void()>& body, bool asNobody = false);

}  // namespace velmara::test

// Fails the test unless the child passed; skips it when the child could not run.
#define EXPECT_CHILD_PASSES(result)                                           \
    do {                                                                      \
        const ::velmara::test::ChildResult child_ = (result);                 \
        if (child_.skipped) GTEST_SKIP() << "not possible on this machine";   \
        EXPECT_TRUE(child_.passed) << "the child process failed (see above)"; \
    } while (0)
