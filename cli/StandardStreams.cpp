/*
 * Keeps descriptors 0 to 2 occupied from the start and writes standard output straight through
 * write(), outside stdio's buffer. HoldStandardStreams records in a static flag whether descriptor
 * 2 was closed, so StandardErrorClosed answers false until it has run.
 */
#include "StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace velmara {

namespace {

bool g_standardErrorClosed = false;

}  // namespace

void HoldStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // open() takes the lowest free number, which is `fd`: the lower ones are open by now.
        const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
        if (held >= 0 && held != fd) close(held);
        if (fd == STDERR_FILENO) g_standardErrorClosed = true;
    }
    signal(SIGXFSZ, SIG_IGN);
}

bool StandardErrorClosed() { return g_standardErrorClosed; }

int WriteStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write() may take only a part: if 4 of 10 bytes went out, the other 6 go round again.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace velmara
