/*
 * Lowers the process's soft file-size limit and ignores SIGXFSZ while an object lives, then puts
 * both back.
 */
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

namespace velmara::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &m_signalBefore), 0);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_before), 0);
    struct rlimit limit = m_before;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes back before the signal action, so no write can meet the low limit with
    // SIGXFSZ's former action in force.
    setrlimit(RLIMIT_FSIZE, &m_before);
    sigaction(SIGXFSZ, &m_signalBefore, nullptr);
}

}  // namespace velmara::test
