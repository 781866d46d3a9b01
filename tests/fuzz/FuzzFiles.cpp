/*
 * Gives the process a scratch directory and moves whole files in and out of it with POSIX calls.
 * The first request for a path creates the directory and registers its removal at exit. A failure
 * to create, read or write aborts.
 */
#include "FuzzFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace velmara::fuzz {

namespace {

std::string MakeScratchDir() {
    struct stat st;
    const char* base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/velmara-fuzz-" + std::to_string(getpid());
    // An aborted process skips its exit handlers; a directory left under a process id that is
    // later reused would make mkdir fail.
    std::filesystem::remove_all(dir);
    if (mkdir(dir.c_str(), 0700) != 0) {
        std::perror(dir.c_str());
        std::abort();
    }
    return dir;
}

void RemoveScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::string& ScratchDir() {
    static const std::string dir = MakeScratchDir();
    // Registered after dir is built, so the handler runs before dir is destroyed.
    static const bool registered = std::atexit(RemoveScratchDir) == 0;
    (void)registered;
    return dir;
}

std::string ScratchPath(std::string_view name) { return ScratchDir() + "/" + std::string(name); }

void PutFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    while (ok && !bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        ok = n > 0;
        if (ok) bytes.remove_prefix(static_cast<size_t>(n));
    }
    // close stands first so that a failed write still releases the descriptor.
    if (fd >= 0) ok = close(fd) == 0 && ok;
    if (!ok) {
        std::perror(path.c_str());
        std::abort();
    }
}

std::string GetFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    close(fd);
    if (n < 0) std::abort();
    return bytes;
}

}  // namespace velmara::fuzz
