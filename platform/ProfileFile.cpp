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
#include <unordered_map>
#include <utility>
#include <vector>

#include "SjisText.h"

namespace velmara {
namespace {

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpaceOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpaceOrTab(s.back())) s.remove_suffix(1);
    return s;
}

// Names match without regard to ASCII case; the second byte of a two-byte character is compared
// as it is, because its codes include those of ASCII letters. The hash folds every byte, second
// bytes too: names that match still hash alike, and the rare two that differ only in the case of
// a second byte share a bucket, where NameEqual tells them apart.
struct NameHash {
    size_t operator()(std::string_view s) const {
        size_t h = 14695981039346656037ull;
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
        return h;
    }
};

struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
                if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
                ++i;
            } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
                return false;
            }
        }
        return true;
    }
};

// Where a key's value is: what a read answers (blanks around it and one pair of matching quotes
// taken off) and what a write replaces (from the first non-blank after "=" to the line end).
struct ValueSpan {
    size_t begin;
    size_t end;
    size_t replaceBegin;
    size_t replaceEnd;
};

struct SectionIndex {
    std::unordered_map<std::string_view, ValueSpan, NameHash, NameEqual> keys;
    size_t lastLineEnd;  // the end of the header or the last key line: where a new key goes
};

// Where every section and key of the text is; the views point into the text.
struct Index {
    std::unordered_map<std::string_view, SectionIndex, NameHash, NameEqual> sections;
    std::string_view lineEnd = "\n";  // the style of new lines

    // The section of that name, or null. The last one found is remembered, so that a run of
    // reads from one section (the entity decoder's) hashes only the keys.
    const SectionIndex* FindSection(std::string_view name) {
        if (lastSection && name == lastSectionName) return lastSection;
        const auto s = sections.find(name);
        if (s == sections.end()) return nullptr;
        lastSectionName.assign(name);
        lastSection = &s->second;
        return lastSection;
    }

private:
    std::string lastSectionName;
    const SectionIndex* lastSection = nullptr;
};

// The first "]" of a section line that is a character of its own: in a Japanese group name the
// byte 0x5D may be the second byte of a two-byte character (as in "ゾ", 0x83 0x5D).
size_t FindClosingBracket(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ']') return i;
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string_view::npos;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The value of a key line as the platform's reader takes it: blanks trimmed, then one pair of
// matching quotes around the rest removed.
ValueSpan ValueOf(std::string_view text, size_t begin, size_t end) {
    while (begin < end && IsSpaceOrTab(text[begin])) ++begin;
    const size_t replaceBegin = begin;
    const size_t replaceEnd = end;
    while (end > begin && IsSpaceOrTab(text[end - 1])) --end;
    if (end - begin >= 2 && IsQuote(text[begin]) && text[end - 1] == text[begin]) ++begin, --end;
    return {begin, end, replaceBegin, replaceEnd};
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

Index BuildIndex(const std::string& text) {
    Index index;
    const size_t firstLf = text.find('\n');
    if (firstLf != std::string::npos && firstLf > 0 && text[firstLf - 1] == '\r')
        index.lineEnd = "\r\n";

    SectionIndex* current = nullptr;  // null before the first section and in a repeated one
    // A UTF-8 byte-order mark at the start is no part of the first line (and stays in the file).
    const size_t start = std::string_view(text).substr(0, 3) == kUtf8Mark ? 3 : 0;
    for (size_t pos = start; pos < text.size();) {
        const size_t lf = text.find('\n', pos);
        const size_t lineEnd = lf == std::string::npos ? text.size() : lf + 1;
        // A CR before the LF, or a CR that ends the file, belongs to the line end.
        size_t contentEnd = lf == std::string::npos ? text.size() : lf;
        if (contentEnd > pos && text[contentEnd - 1] == '\r') --contentEnd;
        const std::string_view line(text.data() + pos, contentEnd - pos);
        const size_t first = line.find_first_not_of(" \t");

        if (first != std::string_view::npos && line[first] == '[') {
            const std::string_view rest = line.substr(first + 1);
            const auto [it, added] =
                index.sections.try_emplace(Trim(rest.substr(0, FindClosingBracket(rest))));
            current = added ? &it->second : nullptr;
            if (current) current->lastLineEnd = lineEnd;
        } else if (first != std::string_view::npos && line[first] != ';' && current) {
            const size_t eq = line.find('=');
            const std::string_view key =
                eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
            if (!key.empty()) {
                current->keys.try_emplace(key, ValueOf(text, pos + eq + 1, contentEnd));
                current->lastLineEnd = lineEnd;
            }
        }
        pos = lineEnd;
    }
    return index;
}

// What completes the text's last line before a line is added after it: nothing after an LF,
// the LF of a CR LF after a CR (a CR alone would join the next line), else a line end.
std::string_view LastLineEnd(std::string_view text, std::string_view eol) {
    if (text.empty() || text.back() == '\n') return {};
    return text.back() == '\r' ? "\n" : eol;
}

// How a value is written so that the reader above gives it back: inside quotes when it has a
// blank at either end or is itself enclosed in a pair of matching quotes.
std::string Written(std::string_view value) {
    const bool quoted =
        !value.empty() &&
        (IsSpaceOrTab(value.front()) || IsSpaceOrTab(value.back()) ||
         (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    if (!quoted) return std::string(value);
    std::string out = "\"";
    (out += value) += '"';
    return out;
}

// The text with the keys of one section set to their values, as if each were written in turn:
// an existing value is replaced in place, a new key follows the section's last key, a new
// section goes at the end. A key given twice gets its last value.
std::string Edited(const std::string& text, const Index& index, std::string_view section,
                   const std::vector<ProfileFile::Entry>& entries) {
    // The keys once each, in the order first given, with their last value.
    std::vector<ProfileFile::Entry> keys;
    std::unordered_map<std::string_view, size_t, NameHash, NameEqual> seen;
    for (const ProfileFile::Entry& e : entries) {
        const auto [it, added] = seen.try_emplace(e.key, keys.size());
        if (added)
            keys.push_back(e);
        else
            keys[it->second].value = e.value;
    }

    const std::string eol(index.lineEnd);
    std::string newLines;
    const auto s = index.sections.find(section);
    if (s == index.sections.end()) {
        std::string out = text;
        out.append(LastLineEnd(out, eol));
        out.append("[").append(section).append("]").append(eol);
        for (const ProfileFile::Entry& e : keys)
            out.append(e.key).append("=").append(Written(e.value)).append(eol);
        return out;
    }
    struct Replacement {
        size_t begin;
        size_t end;
        std::string value;
    };
    std::vector<Replacement> replacements;
    for (const ProfileFile::Entry& e : keys) {
        const auto k = s->second.keys.find(e.key);
        if (k != s->second.keys.end())
            replacements.push_back(
                {k->second.replaceBegin, k->second.replaceEnd, Written(e.value)});
        else
            newLines.append(e.key).append("=").append(Written(e.value)).append(eol);
    }
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });

    const size_t at = s->second.lastLineEnd;
    if (!newLines.empty())
        newLines.insert(0, LastLineEnd(std::string_view(text).substr(0, at), eol));
    std::string out;
    out.reserve(text.size() + newLines.size());
    size_t copied = 0;
    bool inserted = newLines.empty();
    for (const Replacement& r : replacements) {
        if (!inserted && at <= r.begin) {
            out.append(text, copied, at - copied).append(newLines);
            copied = at;
            inserted = true;
        }
        out.append(text, copied, r.begin - copied).append(r.value);
        copied = r.end;
    }
    if (!inserted) {
        out.append(text, copied, at - copied).append(newLines);
        copied = at;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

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
    FileId id;  // the file the text was read from, as its path led to it
    std::string text;
    Index index;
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
    text.clear();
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
    index = BuildIndex(text);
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
    text = std::move(newText);
    index = BuildIndex(text);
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

    // Created with 0666 so that the umask and any default ACL of the directory apply, as to any
    // new file; a name left behind by a crash is skipped.
    std::string temp;
    Fd out;
    for (int attempt = 0; attempt < 100 && out.Get() < 0; ++attempt) {
        temp = target + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        out.Reset(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (out.Get() < 0 && errno != EEXIST) return false;
    }
    if (out.Get() < 0) return false;

    // The old file's permission bits, as they are now.
    struct stat old;
    const bool keepMode = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const bool written = (!keepMode || fchmod(out.Get(), old.st_mode & 07777) == 0) &&
                         WriteAll(out.Get(), newText) && fsync(out.Get()) == 0 &&
                         rename(temp.c_str(), target.c_str()) == 0;
    if (!written) {
        unlink(temp.c_str());
        return false;
    }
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
    const SectionIndex* s = m_state->index.FindSection(section);
    if (!s) return std::nullopt;
    const auto k = s->keys.find(key);
    if (k == s->keys.end()) return std::nullopt;
    return std::string_view(m_state->text).substr(k->second.begin, k->second.end - k->second.begin);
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
    std::string newText = Edited(st.text, st.index, section, storable);
    if (newText == st.text && !st.orphaned) return allStorable;  // already stored
    return st.Replace(std::move(newText), target) && allStorable;
}  // closing the lock file releases the lock

namespace {

// Whether the name ends in the first byte of a two-byte character with no second byte: the
// reader would take the byte after it ("]" or "=") as that second byte.
bool EndsInLoneLeadByte(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(s[i]))) continue;
        if (i + 1 == s.size()) return true;
        ++i;
    }
    return false;
}

}  // namespace

bool ProfileFile::CanStore(std::string_view section, std::string_view key, std::string_view value) {
    auto hasBlankEdge = [](std::string_view s) {
        return IsSpaceOrTab(s.front()) || IsSpaceOrTab(s.back());
    };
    return !section.empty() && FindClosingBracket(section) == std::string_view::npos &&
           section.find_first_of("\r\n") == std::string_view::npos && !hasBlankEdge(section) &&
           !EndsInLoneLeadByte(section) && !key.empty() &&
           key.find_first_of("=\r\n") == std::string_view::npos && !hasBlankEdge(key) &&
           key.front() != '[' && key.front() != ';' && !EndsInLoneLeadByte(key) &&
           value.find_first_of("\r\n") == std::string_view::npos;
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
