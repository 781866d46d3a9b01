/*
 * Creates a file under a temporary or final name, then renames it into place or unlinks it. A
 * non-empty m_written marks the file as still pending: Create() sets it only on success, and a
 * successful Commit() or a Discard() clears it. Create() and move assignment discard an earlier
 * pending file first.
 */
#include "PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace velmara {

namespace {

// What a new file gets, as open() with 0666 would give it.
mode_t NewFileMode() {
    // The umask can be read only by setting it, so it is swapped and restored once, then kept; 022
    // gives 0644.
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

}  // namespace

// Emptying the source's m_written keeps its destructor from unlinking the file that now belongs
// here.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_name(std::move(other.m_name)), m_written(std::exchange(other.m_written, {})) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        m_name = std::move(other.m_name);
        m_written = std::exchange(other.m_written, {});
    }
    return *this;
}

int PendingFile::Create(const std::string& name, PendingName naming) {
    Discard();
    m_name = name;
    std::string written;
    int fd = -1;
    switch (naming) {
        case PendingName::kAtName:
            written = name;
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            break;
        case PendingName::kHidden: {
            const size_t slash = name.rfind('/');
            written = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) +
                      ".velmara-XXXXXX";
            fd = ::mkostemp(written.data(), O_CLOEXEC);
            if (fd >= 0 && ::fchmod(fd, NewFileMode()) != 0) {
                const int failure = errno;
                ::close(fd);
                ::unlink(written.c_str());
                // close and unlink may change errno, which must still tell why fchmod failed.
                errno = failure;
                return -1;
            }
            break;
        }
        case PendingName::kNumbered:
            // A name left behind by a crash is skipped.
            for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
                written =
                    name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
                fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                // Only a taken name leads to the next number; after 100 of them the result is -1.
                if (fd < 0 && errno != EEXIST) return -1;
            }
            break;
    }
    if (fd >= 0) m_written = std::move(written);
    return fd;
}

bool PendingFile::Commit() {
    // Equal names come from kAtName and need no rename.
    if (m_written != m_name && ::rename(m_written.c_str(), m_name.c_str()) != 0) return false;
    m_written.clear();
    return true;
}

void PendingFile::Discard() {
    if (m_written.empty()) return;
    ::unlink(m_written.c_str());
    m_written.clear();
}

}  // namespace velmara
