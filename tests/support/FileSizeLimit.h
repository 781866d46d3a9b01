#pragma once
// A full disk for one test: while it lives, writing past `bytes` into any file of the process
// fails with EFBIG (the file-size limit, with its signal ignored).

#include <sys/resource.h>

#include <csignal>

namespace velmara::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_before;
    struct sigaction m_signalBefore;
};

}  // namespace velmara::test
