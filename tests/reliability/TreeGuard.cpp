/*
 * Records the state of a directory tree, watches it with inotify and later reports what differs.
 * The constructor opens the root, and one Scan() both fills m_before and adds a watch for each
 * directory it enters; Changes() drains the queued events, scans again without watches and
 * compares the two maps. The free functions make, read and remove trees for tests. Directories are
 * reached through descriptors, one component per call, while the full path string is carried along
 * for map keys, allowed-path checks and messages.
 */
#include "TreeGuard.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace velmara::test {

namespace {

// Opening or reading a file is not among these events, so the guard's own scans leave nothing in
// the queue.
constexpr uint32_t kWatched = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

// The hash is comparable only within one process, which is enough because both scans run in it. A
// 3-byte file gives its hash followed by "/3"; "unreadable" has no slash and so cannot equal such
// a value.
std::string ContentHash(int dirFd, const char* name) {
    // The name may have changed hands since the caller's fstatat: O_NOFOLLOW refuses a link, and
    // O_NONBLOCK keeps a FIFO without a writer from blocking the test.
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "unreadable";
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    close(fd);
    return std::to_string(std::hash<std::string>{}(bytes)) + "/" + std::to_string(bytes.size());
}

std::string LinkTarget(int dirFd, const char* name) {
    char target[4096];
    // readlinkat writes no terminating NUL, so the string is built from the returned length.
    const ssize_t n = readlinkat(dirFd, name, target, sizeof target);
    return n < 0 ? "?" : std::string(target, static_cast<size_t>(n));
}

// Opens the directory `path` one component at a time, so that its whole length, which may be
// beyond PATH_MAX, never reaches a system call.
int OpenDirectoryAt(const std::string& path) {
    // "/a//b/" starts at "/", then opens "a" and "b"; the empty parts around extra slashes are
    // skipped. The caller owns the returned descriptor.
    int fd = open(path.starts_with("/") ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t pos = 0;
    while (fd >= 0 && pos < path.size()) {
        const size_t slash = path.find('/', pos);
        const std::string part = path.substr(pos, slash == std::string::npos ? slash : slash - pos);
        pos = slash == std::string::npos ? path.size() : slash + 1;
        if (part.empty()) continue;
        // A symbolic link at any component makes this fail, and the result is then -1. The parent
        // is closed only after the step, since the part is resolved against it.
        const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    return fd;
}

// "/t/out/a.htm" gives "/t/out" and "a.htm"; a bare "a.htm" gives "." and "a.htm". A trailing
// slash would leave the name empty, so paths are to be passed without one.
void SplitLast(const std::string& path, std::string& dir, std::string& name) {
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

void RemoveBelow(int dirFd) {
    // closedir also closes the descriptor given to fdopendir, so the stream gets a duplicate and
    // dirFd stays usable for the calls below.
    DIR* d = fdopendir(dup(dirFd));
    if (!d) return;
    // The names are collected before anything is removed, because what readdir returns while
    // entries disappear is unspecified.
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // A directory left without permissions could otherwise be neither listed nor emptied.
            fchmodat(dirFd, name.c_str(), 0700, 0);
            const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) {
                RemoveBelow(sub);
                close(sub);
            }
            // This succeeds only on an empty directory, hence after the recursion.
            unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

}  // namespace

TreeGuard::TreeGuard(std::string root, std::vector<std::string> allowed)
    : m_root(std::move(root)),
      m_allowed(std::move(allowed)),
      m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_inotify < 0) ADD_FAILURE() << "inotify_init1 failed";
    const int fd = OpenDirectoryAt(m_root);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << m_root;
        return;
    }
    // This scan sets the baseline and the watches, so a test's own setup has to be finished before
    // the guard is made.
    Scan(fd, m_root, m_before, true);
    close(fd);
}

// Closing the inotify descriptor also drops all its watches.
TreeGuard::~TreeGuard() {
    if (m_inotify >= 0) close(m_inotify);
}

// For "/t", the allowed path "/t/out" counts, but "/t/sub/out" does not, since another slash
// follows the prefix "/t/".
bool TreeGuard::HoldsAllowed(const std::string& dir) const {
    for (const std::string& a : m_allowed)
        if (a.starts_with(dir + "/") && a.find('/', dir.size() + 1) == std::string::npos)
            return true;
    return false;
}

// The slash test keeps "/t/outer" from passing as part of an allowed "/t/out".
bool TreeGuard::Allowed(const std::string& path) const {
    for (const std::string& a : m_allowed)
        if (path == a || (path.starts_with(a) && path[a.size()] == '/')) return true;
    return false;
}

// The root gets a watch but no entry of its own. An allowed path is skipped together with
// everything below it, so it is neither recorded nor watched.
void TreeGuard::Scan(int dirFd, const std::string& path, std::map<std::string, Entry>& into,
                     bool watch) {
    // The watch comes before the listing, so an entry made during the scan is caught by an event
    // if it is missed by the names.
    if (watch && m_inotify >= 0) {
        // This link leads to the open directory by a short path, whatever the length of the real
        // one.
        const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
        const int wd = inotify_add_watch(m_inotify, self.c_str(), kWatched);
        if (wd >= 0) m_watched[wd] = path;
    }
    DIR* d = fdopendir(dup(dirFd));
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    // Closed before the descent, so each level of recursion holds one descriptor rather than two.
    closedir(d);
    for (const std::string& name : names) {
        const std::string full = path + "/" + name;
        if (Allowed(full)) continue;
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        Entry& entry = into[full];
        entry = {st.st_mode,
                 st.st_size,
                 static_cast<long long>(st.st_ino),
                 static_cast<long long>(st.st_nlink),
                 Nanoseconds(st.st_mtim),
                 Nanoseconds(st.st_ctim),
                 {}};
        if (S_ISREG(st.st_mode)) entry.content = ContentHash(dirFd, name.c_str());
        if (S_ISLNK(st.st_mode)) entry.content = LinkTarget(dirFd, name.c_str());
        if (S_ISDIR(st.st_mode)) {
            const int sub =
                openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                Scan(sub, full, into, watch);
                close(sub);
            }
        }
    }
}

// Reading consumes the events while m_before stays as it was, so a second call repeats the
// differences between the scans but not the events. One action may give several lines: a new file
// is both "created" and "appeared".
std::vector<std::string> TreeGuard::Changes() {
    std::vector<std::string> changes;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[65536];
    ssize_t n;
    // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends.
    while (m_inotify >= 0 && (n = read(m_inotify, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + event->len;
            // This only tells that a watch has ended, as after its directory was deleted.
            if (event->mask & IN_IGNORED) continue;
            // A length of 0 means the event concerns the watched directory itself, so its path is
            // used alone.
            const std::string full =
                m_watched[event->wd] + (event->len ? "/" + std::string(event->name) : "");
            if (Allowed(full)) continue;
            if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) changes.push_back("written: " + full);
            if (event->mask & (IN_CREATE | IN_MOVED_TO)) changes.push_back("created: " + full);
            if (event->mask & (IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF))
                changes.push_back("removed: " + full);
        }
    }
    std::map<std::string, Entry> now;
    // If the root can no longer be opened, the map stays empty and every recorded entry is
    // reported as vanished.
    const int fd = OpenDirectoryAt(m_root);
    if (fd >= 0) {
        Scan(fd, m_root, now, false);
        close(fd);
    }
    for (const auto& [path, entry] : m_before) {
        const auto it = now.find(path);
        if (it == now.end()) {
            changes.push_back("vanished: " + path);
        } else if (!(it->second == entry)) {
            // A directory holding an allowed entry changes with it; only its identity counts.
            const bool parentOfAllowed = S_ISDIR(entry.mode) && HoldsAllowed(path);
            if (!parentOfAllowed || it->second.mode != entry.mode ||
                it->second.inode != entry.inode)
                changes.push_back("changed: " + path);
        }
    }
    for (const auto& [path, entry] : now)
        if (!m_before.count(path)) changes.push_back("appeared: " + path);
    return changes;
}

std::string MakeNestedDirectories(const std::string& parent,
                                  const std::vector<std::string>& names) {
    int fd = OpenDirectoryAt(parent);
    std::string path = parent;
    for (const std::string& name : names) {
        if (fd < 0) break;
        // The result is not checked: a directory that already exists is accepted, and the openat
        // below decides whether the step worked.
        mkdirat(fd, name.c_str(), 0755);
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
        path += "/" + name;
    }
    if (fd < 0)
        ADD_FAILURE() << "cannot make the directories below " << parent;
    else
        close(fd);
    return path;
}

void WriteFileAt(const std::string& path, const std::string& bytes) {
    std::string dir, name;
    SplitLast(path, dir, name);
    const int dirFd = OpenDirectoryAt(dir);
    const int fd =
        dirFd < 0 ? -1
                  : openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure too. The directory has to exist already, as only the file
    // is created.
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "cannot write " << path.size() << "-byte path";
    if (fd >= 0) close(fd);
    if (dirFd >= 0) close(dirFd);
}

namespace {

void ReadBelow(int dirFd, const std::string& path, std::map<std::string, std::string>& files) {
    DIR* d = fdopendir(dup(dirFd));
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const int fd = openat(dirFd, name.c_str(),
                              (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0) | O_RDONLY | O_NOFOLLOW |
                                  O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ReadBelow(fd, path + "/" + name, files);
        } else if (S_ISREG(st.st_mode)) {
            // Taking the reference creates the entry, so an empty file is listed as well, with no
            // bytes.
            std::string& bytes = files[path + "/" + name];
            char buffer[65536];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, static_cast<size_t>(n));
        }
        close(fd);
    }
}

}  // namespace

std::map<std::string, std::string> FilesBelow(const std::string& path) {
    std::map<std::string, std::string> files;
    const int fd = OpenDirectoryAt(path);
    if (fd >= 0) {
        ReadBelow(fd, path, files);
        close(fd);
    }
    return files;
}

void RemoveTree(const std::string& path) {
    std::string dir, name;
    SplitLast(path, dir, name);
    const int dirFd = OpenDirectoryAt(dir);
    if (dirFd < 0) return;
    // A link is not followed: the open fails, and the branch below removes the link itself, or a
    // plain file, instead of a tree it points to.
    const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        RemoveBelow(fd);
        close(fd);
        unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    } else {
        unlinkat(dirFd, name.c_str(), 0);
    }
    close(dirFd);
}

}  // namespace velmara::test
