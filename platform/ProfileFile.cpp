#include "ProfileFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "SjisText.h"

namespace velmara {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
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

struct ValueSpan {
    size_t begin;
    size_t end;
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

Index BuildIndex(const std::string& text) {
    Index index;
    const size_t firstLf = text.find('\n');
    if (firstLf != std::string::npos && firstLf > 0 && text[firstLf - 1] == '\r')
        index.lineEnd = "\r\n";

    SectionIndex* current = nullptr;  // null before the first section and in a repeated one
    for (size_t pos = 0; pos < text.size();) {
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
                current->keys.try_emplace(key, ValueSpan{pos + eq + 1, contentEnd});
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

// The text with the key set to the value: an existing value is replaced in place, a new key
// follows the section's last key, a new section goes at the end.
std::string Edited(const std::string& text, const Index& index, std::string_view section,
                   std::string_view key, std::string_view value) {
    std::string out = text;
    const std::string eol(index.lineEnd);
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto s = index.sections.find(section);
    if (s == index.sections.end()) {
        out.append(LastLineEnd(out, eol));
        out.append("[").append(section).append("]").append(eol).append(keyLine).append(eol);
        return out;
    }
    const auto k = s->second.keys.find(key);
    if (k != s->second.keys.end()) {
        out.replace(k->second.begin, k->second.end - k->second.begin, value);
        return out;
    }
    const size_t at = s->second.lastLineEnd;
    out.insert(at,
               std::string(LastLineEnd(std::string_view(text).substr(0, at), eol)) + keyLine + eol);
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

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a symbolic link at the path leads to, so that a rewrite replaces that file and keeps
// the link; the path itself when it is no link or leads nowhere.
std::string ReplacedFile(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* target = realpath(path.c_str(), nullptr);
    if (!target) return path;
    std::string resolved(target);
    free(target);
    return resolved;
}

}  // namespace

struct ProfileFile::State {
    std::string path;
    bool loaded = false;
    // The file exists but cannot be read (no permission, not a regular file): reads give
    // nothing, and writes are refused so that they cannot replace what they did not see.
    bool unreadable = false;
    Fd file;  // the loaded file, held open to notice that it was replaced
    FileId id;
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
    void Adopt(std::string newText, Fd fd);
    bool Replace(std::string newText);
};

void ProfileFile::State::Load() {
    loaded = true;
    unreadable = false;
    orphaned = false;
    file.Reset();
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
        file = std::move(fd);
    }
    index = BuildIndex(text);
    ++version;
}

void ProfileFile::State::Refresh() {
    if (!loaded) return Load();
    struct stat st;
    if (file.Get() >= 0) {
        // A link count of 0: another writer renamed a new file over this one, or it was deleted.
        if ((fstat(file.Get(), &st) != 0 || st.st_nlink == 0 || !id.Matches(st)) &&
            !KeepsWhatItHas())
            Load();
    } else if (stat(path.c_str(), &st) == 0 ? !id.Matches(st) : id.exists) {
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
            stat(DirectoryOf(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    return orphaned;
}

void ProfileFile::State::Adopt(std::string newText, Fd fd) {
    struct stat st;
    if (fstat(fd.Get(), &st) != 0) {
        loaded = false;  // cannot tell what is on disk: read it again next time
        return;
    }
    text = std::move(newText);
    index = BuildIndex(text);
    ++version;
    id = FileId::Of(st);
    file = std::move(fd);
    orphaned = false;
}

// Writes the text to a new file in the same directory and renames it over the profile, so the
// profile is always either the old text or the new one. The caller holds the lock.
bool ProfileFile::State::Replace(std::string newText) {
    const std::string target = ReplacedFile(path);
    const std::string dir = DirectoryOf(target);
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
    const bool keepMode = file.Get() >= 0 && fstat(file.Get(), &old) == 0;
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
    Adopt(std::move(newText), std::move(out));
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
    if (!CanStore(section, key, value)) return false;
    State& st = *m_state;
    // Before the directory is made again: a profile whose directory vanished is written back.
    st.Refresh();
    std::error_code ec;
    std::filesystem::create_directories(DirectoryOf(st.path), ec);
    if (ec) return false;

    // Writers of every process take this lock, so each applies its change to the text the
    // previous writer left.
    const Fd lock(open((st.path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (lock.Get() < 0) return false;
    int locked;
    while ((locked = flock(lock.Get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) return false;

    st.Refresh();
    if (st.unreadable) return false;
    std::string newText = Edited(st.text, st.index, section, key, value);
    if (newText == st.text && !st.orphaned) return true;  // already stored
    return st.Replace(std::move(newText));
}  // closing the lock file releases the lock

bool ProfileFile::CanStore(std::string_view section, std::string_view key, std::string_view value) {
    auto hasBlankEdge = [](std::string_view s) { return IsBlank(s.front()) || IsBlank(s.back()); };
    return !section.empty() && FindClosingBracket(section) == std::string_view::npos &&
           section.find_first_of("\r\n") == std::string_view::npos && !hasBlankEdge(section) &&
           !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos &&
           !hasBlankEdge(key) && key.front() != '[' && key.front() != ';' &&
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
