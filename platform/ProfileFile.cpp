#include "ProfileFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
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
    timespec ctime{};

    static FileId Of(const struct stat& st) {
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool Matches(const struct stat& st) const {
        return exists && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
    // Matches, and no change of the file's mode or owner either: a file that was unreadable may
    // have been made readable by a chmod, which changes only this time.
    bool MatchesWholly(const struct stat& st) const {
        return Matches(st) && ctime.tv_sec == st.st_ctim.tv_sec &&
               ctime.tv_nsec == st.st_ctim.tv_nsec;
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

// How long a writer waits for the lock while its holder is stopped, or, when the holder cannot
// be told, while the file the lock guards does not change.
constexpr auto kLockWait = std::chrono::seconds(2);

// What a waiting writer watches of the target when it cannot tell who holds the lock.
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

// The process that holds the flock of the open file `fd`, from the kernel's table of locks
// (/proc/locks, "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE 0 EOF"), or 0 when none is listed
// there (another kind of file system, a process of another PID namespace).
pid_t LockHolderOf(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return 0;
    pid_t holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks)) {
        char kind[16];
        char mode[16];
        char access[16];
        int pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long inode = 0;
        // A waiter's line ("N: -> FLOCK ...") does not scan: it holds nothing.
        if (std::sscanf(line, "%*d: %15s %15s %15s %d %x:%x:%llu", kind, mode, access, &pid, &major,
                        &minor, &inode) == 7 &&
            std::string_view(kind) == "FLOCK" && inode == st.st_ino && major == major(st.st_dev) &&
            minor == minor(st.st_dev) && pid > 0)
            holder = pid;
    }
    std::fclose(locks);
    return holder;
}

enum class HolderState { kUnknown, kRunning, kStopped, kGone };

// From /proc/PID/stat: the state letter follows the last ")" of the command's name.
HolderState StateOf(pid_t pid) {
    if (pid <= 0) return HolderState::kUnknown;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file) return errno == ENOENT ? HolderState::kGone : HolderState::kUnknown;
    char buffer[512];
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    const std::string_view stat(buffer, n);
    const size_t paren = stat.rfind(')');
    if (paren == std::string_view::npos || paren + 2 >= stat.size()) return HolderState::kUnknown;
    switch (stat[paren + 2]) {
        case 'T':
        case 't':
            return HolderState::kStopped;
        case 'Z':
        case 'X':
            return HolderState::kGone;
        default:
            return HolderState::kRunning;
    }
}

// Takes the writers' lock on the open lock file. A holder that runs is waited for, however long
// its work (a slow disk's fsync) takes. One that is stopped (Ctrl-Z on a reset, a debugger) must
// not hold up every other writer for ever: after kLockWait stopped, the wait fails, and at once
// for the holder this object already gave up on while it is still stopped. A holder that cannot
// be told (gone while its lock lives on in another process, or not listed) is waited for while
// the target keeps changing, as a working writer changes it.
ProfileWriteFailure LockWithin(int fd, const std::string& target, pid_t& stoppedHolder) {
    TargetState seen = TargetState::Of(target);
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    pid_t watched = 0;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return ProfileWriteFailure::kNone;
        if (errno != EWOULDBLOCK && errno != EINTR) return ProfileWriteFailure::kFailed;
        const auto now = std::chrono::steady_clock::now();
        const pid_t holder = LockHolderOf(fd);
        const HolderState state = StateOf(holder);
        if (holder != watched) {
            watched = holder;
            deadline = now + kLockWait;
        }
        if (state == HolderState::kRunning) {
            deadline = now + kLockWait;
        } else if (state == HolderState::kStopped) {
            if (holder == stoppedHolder || now >= deadline) {
                stoppedHolder = holder;
                return ProfileWriteFailure::kStoppedWriter;
            }
        } else {
            const TargetState current = TargetState::Of(target);
            if (!(current == seen)) {
                seen = current;
                deadline = now + kLockWait;
            } else if (now >= deadline) {
                return ProfileWriteFailure::kStoppedWriter;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Why a new file cannot be made beside `target`: its directory refuses it, or something else.
ProfileWriteFailure CreateFailure(int error) {
    return error == EACCES || error == EPERM || error == EROFS ? ProfileWriteFailure::kDirectory
                                                               : ProfileWriteFailure::kFailed;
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
    ProfileWriteFailure lastFailure = ProfileWriteFailure::kNone;
    pid_t stoppedHolder = 0;  // the stopped lock holder the last write gave up on
    int keeps = 0;            // the KeepReadings that last
    ProfileGap gap = ProfileGap::kNone;
    FileId gapSeen;  // what the path showed when the gap began (nothing, for a missing file)
    uint64_t gapsMet = 0;

    void Load(bool keep);
    void Refresh(bool keep);
    void RefreshForRead();
    bool KeepsWhatItHas();
    void Adopt(std::string newText, const Fd& fd);
    ProfileWriteFailure Replace(std::string newText, const std::string& target);
};

// Reads the file. With `keep` (a KeepReading lasts), a file found missing, empty or unreadable
// after a reading with text leaves that reading in place and opens a gap instead.
void ProfileFile::State::Load(bool keep) {
    bool nowUnreadable = false;
    FileId nowId;
    std::string text;
    // O_NONBLOCK: opening a FIFO put at the path must not hang the program.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.Get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR && stat(path.c_str(), &st) == 0) {
            nowUnreadable = true;
            nowId = FileId::Of(st);
        }
    } else if (fstat(fd.Get(), &st) != 0) {
        nowUnreadable = true;  // nothing known of the file: the next call looks again
    } else if (!S_ISREG(st.st_mode) || !ReadAll(fd.Get(), text)) {
        nowUnreadable = true;
        nowId = FileId::Of(st);
        text.clear();
    } else {
        nowId = FileId::Of(st);
        // A file growing while read: the next check sees a size other than what was read.
        nowId.size = static_cast<off_t>(text.size());
    }

    if (keep && loaded && !ini.Text().empty() && (nowUnreadable || text.empty())) {
        const ProfileGap now = nowUnreadable  ? ProfileGap::kUnreadable
                               : nowId.exists ? ProfileGap::kEmpty
                                              : ProfileGap::kMissing;
        if (gap == ProfileGap::kNone) ++gapsMet;
        gap = now;
        gapSeen = nowId;
        return;
    }
    loaded = true;
    unreadable = nowUnreadable;
    orphaned = false;
    id = nowId;
    gap = ProfileGap::kNone;
    ini.Reset(std::move(text));
    ++version;
}

// Compares the file the path leads to now (device, inode, size, modification time) with the
// one the text was read from, and reads it again when they differ: a file renamed over the
// profile, a file put back after the profile was moved away, an edit in place, or an edit
// through another hard link or a symbolic link are all seen. In a gap, what the path showed
// when it began stands for the file; without `keep` (a write) the gap ends in a true reading.
void ProfileFile::State::Refresh(bool keep) {
    if (!loaded || (!keep && gap != ProfileGap::kNone)) return Load(keep);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (gap == ProfileGap::kNone ? id.Matches(st) : gapSeen.MatchesWholly(st)) return;
        if (gap != ProfileGap::kNone && id.Matches(st)) {
            gap = ProfileGap::kNone;  // the file read last is back
            return;
        }
        Load(keep);
    } else if (gap != ProfileGap::kMissing && id.exists && !KeepsWhatItHas()) {
        Load(keep);
    }
}

// Under a hold only the first read looks at the file; an object that no longer knows what is on
// disk (a failed write) always looks.
void ProfileFile::State::RefreshForRead() {
    if (holds > 0 && checkedInHold && loaded) return;
    Refresh(keeps > 0);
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
    gap = ProfileGap::kNone;
}

// Writes the text to a new file in the target's directory and renames it over the target, so
// the profile is always either the old text or the new one. The caller holds the lock.
ProfileWriteFailure ProfileFile::State::Replace(std::string newText, const std::string& target) {
    const std::string dir = ParentDirectory(target);
    const Fd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0) return CreateFailure(errno);

    PendingFile pending;
    const Fd out(pending.Create(target, PendingName::kNumbered));
    if (out.Get() < 0) return CreateFailure(errno);

    // The old file's permission bits, as they are now.
    struct stat old;
    const bool keepMode = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const bool written = (!keepMode || fchmod(out.Get(), old.st_mode & 07777) == 0) &&
                         WriteAll(out.Get(), newText) && fsync(out.Get()) == 0 && pending.Commit();
    if (!written) return ProfileWriteFailure::kFailed;  // the pending file goes
    // The new file is in place whatever the directory's flush says; only its durability is in
    // doubt.
    const bool durable = fsync(dirFd.Get()) == 0;
    Adopt(std::move(newText), out);
    return durable ? ProfileWriteFailure::kNone : ProfileWriteFailure::kFailed;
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
    const ProfileWriteFailure stored = WriteStorable(section, storable);
    m_state->lastFailure = stored == ProfileWriteFailure::kNone && storable.size() < entries.size()
                               ? ProfileWriteFailure::kNotStorable
                               : stored;
    return m_state->lastFailure == ProfileWriteFailure::kNone;
}

ProfileWriteFailure ProfileFile::WriteStorable(std::string_view section,
                                               const std::vector<Entry>& storable) {
    if (storable.empty()) return ProfileWriteFailure::kNotStorable;
    State& st = *m_state;
    // Before the directory is made again: a profile whose directory vanished is written back.
    st.Refresh(false);
    const std::string target = RealTarget(st.path);
    const std::string dir = ParentDirectory(target);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return CreateFailure(ec.value());

    // Writers of every process take this lock, beside the file that is really written whatever
    // link led to it, so each applies its change to the text the previous writer left. flock
    // needs no right to write: a lock file left by another user (root, through sudo) serves.
    const Fd lock(open((target + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666));
    if (lock.Get() < 0) return CreateFailure(errno);
    if (const ProfileWriteFailure locked = LockWithin(lock.Get(), target, st.stoppedHolder);
        locked != ProfileWriteFailure::kNone)
        return locked;
    st.stoppedHolder = 0;

    st.Refresh(false);
    if (st.unreadable) return ProfileWriteFailure::kUnreadable;
    // A file without its owner's write bit is read-only, for root as well: it is never replaced.
    struct stat now;
    if (stat(target.c_str(), &now) == 0 && (now.st_mode & S_IWUSR) == 0)
        return ProfileWriteFailure::kReadOnly;
    RemoveLeftovers(target);
    std::string newText = st.ini.Edited(section, storable);
    if (newText == st.ini.Text() && !st.orphaned) return ProfileWriteFailure::kNone;
    return st.Replace(std::move(newText), target);
}  // closing the lock file releases the lock

ProfileWriteFailure ProfileFile::LastWriteFailure() const { return m_state->lastFailure; }

// The reading kept through a gap is one made after the first guard began: its first look reads
// the file as it is.
ProfileFile::KeepReading::KeepReading(ProfileFile& file) : m_file(file) {
    if (m_file.m_state->keeps++ == 0) m_file.m_state->Refresh(false);
}

ProfileFile::KeepReading::~KeepReading() {
    if (--m_file.m_state->keeps == 0) m_file.m_state->gap = ProfileGap::kNone;
}

ProfileGap ProfileFile::Gap() const { return m_state->gap; }

uint64_t ProfileFile::GapsMet() const { return m_state->gapsMet; }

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
