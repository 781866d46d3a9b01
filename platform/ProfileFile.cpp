#include "ProfileFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "IniText.h"
#include "PendingFile.h"
#include "SjisText.h"

namespace velmara {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.Release()) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1) {
        if (m_fd >= 0) close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// What was last seen of the file, to notice a change made by another process.
struct FileId {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};

    static FileId Of(const struct stat& st) {
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    }
    bool Matches(const struct stat& st) const {
        return exists && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
};

bool ReadAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        out.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The directory that holds `path`, without a final slash: "." for a bare name, "/" at the root.
std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a write replaces: the path itself, or, for a symbolic link, the file the link names
// (also when it does not exist yet), so that the link stays. A link that loops gives the path.
std::string RealTarget(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = readlink(at.c_str(), target.data(), target.size());
        if (n <= 0) return path;
        target.resize(static_cast<size_t>(n));
        at = target.front() == '/' ? target : ParentDirectory(at) + "/" + target;
    }
    return path;
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// How long a writer waits for another writer's lock while the file does not change.
constexpr auto kLockWait = std::chrono::seconds(2);

// What a waiting writer watches of the target to tell a working writer from a stopped one.
struct TargetState {
    bool exists = false;
    ino_t ino = 0;
    timespec mtime{};

    static TargetState Of(const std::string& target) {
        struct stat st;
        if (stat(target.c_str(), &st) != 0) return {};
        return {true, st.st_ino, st.st_mtim};
    }
    bool operator==(const TargetState& o) const {
        return exists == o.exists && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// Takes the writers' lock on the open lock file. A writer that holds it and keeps writing the
// target is waited for; one that was stopped while holding it (no change of the target for
// kLockWait) must not hold up every other writer for ever, so the wait then fails.
bool LockWithin(int fd, const std::string& target) {
    TargetState seen = TargetState::Of(target);
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto now = std::chrono::steady_clock::now();
        const TargetState state = TargetState::Of(target);
        if (!(state == seen)) {
            seen = state;
            deadline = now + kLockWait;
        } else if (now >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The process id in a temporary file's name "NAME.PID-N.tmp", or 0 when the name is no such.
pid_t WriterOf(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base ||
        name[base.size()] != '.' || name.size() < 4 || name.substr(name.size() - 4) != ".tmp")
        return 0;
    const std::string_view middle = name.substr(base.size() + 1, name.size() - base.size() - 5);
    const size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < middle.size(); ++i) {
        if (i == dash) continue;
        if (middle[i] < '0' || middle[i] > '9') return 0;
        if (i < dash) {
            if (pid > 100000000) return 0;
            pid = pid * 10 + (middle[i] - '0');
        }
    }
    return pid;
}

// Removes the temporary files that writers killed while writing left beside the target. Only
// files of processes that no longer run go: the caller holds the lock, and a live writer's
// file is not touched whatever it is doing.
void RemoveLeftovers(const std::string& target) {
    const std::string base = BaseName(target);
    DIR* dir = opendir(ParentDirectory(target).c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const pid_t pid = WriterOf(entry->d_name, base);
        if (pid <= 0 || pid == getpid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

struct ProfileFile::State {
    std::string path;
    bool loaded = false;
    // The file exists but cannot be read (no permission, not a regular file): reads give
    // nothing, and writes are refused so that they cannot replace what they did not see.
    bool unreadable = false;
    FileId id;    // the file the text was read from, as its path led to it
    IniText ini;  // the text read or written last
    // The loaded file went away with its directory: the text stays until a file is there again.
    bool orphaned = false;
    int holds = 0;  // the ReadHolds that last
    bool checkedInHold = false;
    uint64_t version = 0;  // counts the changes of `text`

    void Load();
    void Refresh();
    void RefreshForRead();
    bool KeepsWhatItHas();
    void Adopt(std::string newText, const Fd& fd);
    bool Replace(std::string newText, const std::string& target);
};

void ProfileFile::State::Load() {
    loaded = true;
    unreadable = false;
    orphaned = false;
    id = {};
    std::string text;
    // O_NONBLOCK: opening a FIFO put at the path must not hang the program.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.Get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR && stat(path.c_str(), &st) == 0) {
            unreadable = true;
            id = FileId::Of(st);
        }
    } else if (fstat(fd.Get(), &st) != 0) {
        unreadable = true;  // nothing known of the file: the next call looks again
    } else if (!S_ISREG(st.st_mode) || !ReadAll(fd.Get(), text)) {
        unreadable = true;
        id = FileId::Of(st);
        text.clear();
    } else {
        id = FileId::Of(st);
        // A file growing while read: the next check sees a size other than what was read.
        id.size = static_cast<off_t>(text.size());
    }
    ini.Reset(std::move(text));
    ++version;
}

// Compares the file the path leads to now (device, inode, size, modification time) with the
// one the text was read from, and reads it again when they differ: a file renamed over the
// profile, a file put back after the profile was moved away, an edit in place, or an edit
// through another hard link or a symbolic link are all seen.
void ProfileFile::State::Refresh() {
    if (!loaded) return Load();
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!id.Matches(st)) Load();
    } else if (id.exists && !KeepsWhatItHas()) {
        Load();
    }
}

// Under a hold only the first read looks at the file; an object that no longer knows what is on
// disk (a failed write) always looks.
void ProfileFile::State::RefreshForRead() {
    if (holds > 0 && checkedInHold && loaded) return;
    Refresh();
    checkedInHold = holds > 0;
}

// A profile whose directory is removed or moved away while the program runs leaves it working
// with the settings it has, and its next write puts them back in a new file. A file deleted
// from its directory is a reset to the defaults, which the next reader of the path would see.
bool ProfileFile::State::KeepsWhatItHas() {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return false;
    if (!orphaned) {
        orphaned =
            stat(ParentDirectory(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    return orphaned;
}

void ProfileFile::State::Adopt(std::string newText, const Fd& fd) {
    struct stat st;
    if (fstat(fd.Get(), &st) != 0) {
        loaded = false;  // cannot tell what is on disk: read it again next time
        return;
    }
    ini.Reset(std::move(newText));
    ++version;
    id = FileId::Of(st);
    orphaned = false;
}

// Writes the text to a new file in the target's directory and renames it over the target, so
// the profile is always either the old text or the new one. The caller holds the lock.
bool ProfileFile::State::Replace(std::string newText, const std::string& target) {
    const std::string dir = ParentDirectory(target);
    const Fd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0) return false;

    PendingFile pending;
    const Fd out(pending.Create(target, PendingName::kNumbered));
    if (out.Get() < 0) return false;

    // The old file's permission bits, as they are now.
    struct stat old;
    const bool keepMode = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const bool written = (!keepMode || fchmod(out.Get(), old.st_mode & 07777) == 0) &&
                         WriteAll(out.Get(), newText) && fsync(out.Get()) == 0 && pending.Commit();
    if (!written) return false;  // the pending file goes
    // The new file is in place whatever the directory's flush says; only its durability is in
    // doubt.
    const bool durable = fsync(dirFd.Get()) == 0;
    Adopt(std::move(newText), out);
    return durable;
}

ProfileFile::ProfileFile(std::string path) : m_state(std::make_unique<State>()) {
    m_state->path = std::move(path);
}

ProfileFile::~ProfileFile() = default;

const std::string& ProfileFile::Path() const { return m_state->path; }

std::optional<std::string> ProfileFile::Read(std::string_view section, std::string_view key) {
    const auto value = Find(section, key);
    if (!value) return std::nullopt;
    return std::string(*value);
}

uint64_t ProfileFile::Version() const { return m_state->version; }

std::optional<std::string_view> ProfileFile::Find(std::string_view section, std::string_view key) {
    m_state->RefreshForRead();
    return m_state->ini.Find(section, key);
}

size_t ProfileFile::KeyCount(std::string_view section) {
    m_state->RefreshForRead();
    return m_state->ini.KeyCount(section);
}

bool ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    return Write(section, {Entry{std::string(key), std::string(value)}});
}

bool ProfileFile::Write(std::string_view section, const std::vector<Entry>& entries) {
    std::vector<Entry> storable;
    for (const Entry& e : entries)
        if (CanStore(section, e.key, e.value)) storable.push_back(e);
    const bool allStorable = storable.size() == entries.size();
    if (storable.empty()) return false;

    State& st = *m_state;
    // Before the directory is made again: a profile whose directory vanished is written back.
    st.Refresh();
    const std::string target = RealTarget(st.path);
    std::error_code ec;
    std::filesystem::create_directories(ParentDirectory(target), ec);
    if (ec) return false;

    // Writers of every process take this lock, beside the file that is really written whatever
    // link led to it, so each applies its change to the text the previous writer left.
    const Fd lock(open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (lock.Get() < 0 || !LockWithin(lock.Get(), target)) return false;

    st.Refresh();
    if (st.unreadable) return false;
    // A file without its owner's write bit is read-only, for root as well: it is never replaced.
    struct stat now;
    if (stat(target.c_str(), &now) == 0 && (now.st_mode & S_IWUSR) == 0) return false;
    RemoveLeftovers(target);
    std::string newText = st.ini.Edited(section, storable);
    if (newText == st.ini.Text() && !st.orphaned) return allStorable;  // already stored
    return st.Replace(std::move(newText), target) && allStorable;
}  // closing the lock file releases the lock

bool ProfileFile::CanStore(std::string_view section, std::string_view key, std::string_view value) {
    return IniText::CanStore(section, key, value);
}

ProfileFile::ReadHold::ReadHold(ProfileFile& file) : m_file(file) {
    if (m_file.m_state->holds++ == 0) m_file.m_state->checkedInHold = false;
}

ProfileFile::ReadHold::~ReadHold() { --m_file.m_state->holds; }

std::string ProfileFileName(std::string_view programPath) {
    std::string_view name = programPath.substr(programPath.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return AnsiUpper(name) + ".INI";
}

std::string DefaultProfilePath() {
    const std::string file = "/velmara/" + ProfileFileName("velmara");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config + file;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir && *pw->pw_dir ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.config" + file;
}

}  // namespace velmara
