/*
 * Puts profile failures into words for the end of an error message. One function maps the cause of
 * a failed write to a phrase; the other opens the profile and tries to read it, and reports why
 * that fails. They share no state, and neither changes the profile.
 */
#include "ProfileReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmara {

std::string WhyNotWritten(ProfileWriteFailure why, const std::string& profilePath) {
    switch (why) {
        case ProfileWriteFailure::kNotStorable:
            return "the profile's format cannot hold the value";
        case ProfileWriteFailure::kUnreadable:
            return "the profile cannot be read, so it is not replaced";
        case ProfileWriteFailure::kReadOnly:
            return "the profile is read-only";
        case ProfileWriteFailure::kDirectory: {
            // "/etc/app.ini" gives "/etc" and a bare "app.ini" gives ".". "/app.ini" needs its own
            // case, because cutting at position 0 would leave an empty name.
            const size_t slash = profilePath.rfind('/');
            const std::string dir = slash == std::string::npos ? "."
                                    : slash == 0               ? "/"
                                                               : profilePath.substr(0, slash);
            return "the directory " + dir +
                   " cannot be written (the profile is saved by writing a new file there and "
                   "renaming it over the old one, so a writable profile is not enough)";
        }
        case ProfileWriteFailure::kStoppedWriter:
            return "another writer holds the profile's lock and is stopped";
        case ProfileWriteFailure::kNone:
        case ProfileWriteFailure::kFailed:
            break;
    }
    // Reached by kNone and kFailed, and by a new enumerator that is given no case above.
    return "the write failed (a full disk, say)";
}

// `reason` is written only when the result is true.
bool ProfileUnreadable(const std::string& path, std::string& reason) {
    // O_NONBLOCK: a FIFO at the path must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;  // missing: reported apart
        reason = std::strerror(errno);
        return true;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // next.
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte is enough for the test: an empty profile returns 0 and counts as readable, only -1
    // is a failure.
    char byte;
    // A directory opens for reading on Linux; reading it fails.
    const bool readable = regular && read(fd, &byte, 1) >= 0;
    close(fd);
    if (readable) return false;
    reason = regular ? std::strerror(errno) : "not a regular file";
    return true;
}

}  // namespace velmara
