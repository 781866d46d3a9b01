#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "SjisText.h"

namespace velmara {

namespace {

// One character of a name: a Shift-JIS lead byte and its second byte count as one.
size_t CharLength(std::string_view text, size_t at) {
    return IsSjisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

bool SameChar(std::string_view a, size_t ai, size_t alen, std::string_view b, size_t bi,
              size_t blen) {
    if (alen != blen) return false;
    if (alen == 1) return AsciiUpper(a[ai]) == AsciiUpper(b[bi]);
    return a.substr(ai, alen) == b.substr(bi, blen);
}

// Wildcard match with backtracking to the last "*" seen.
bool GlobMatch(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        const size_t nlen = CharLength(name, n);
        if (p < pattern.size()) {
            const size_t plen = CharLength(pattern, p);
            if ((plen == 1 && pattern[p] == '?') || SameChar(name, n, nlen, pattern, p, plen)) {
                n += nlen;
                p += plen;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        p = starP;
        starN += CharLength(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsDotOrDotDot(std::string_view name) { return name == "." || name == ".."; }

// A directory is 0x10 alone: a mode without the owner's write bit (a tree copied from a CD-ROM)
// is not the read-only bit of FAT, and a leading "." is not its hidden bit; with either set, the
// listing rules would take the directory for a file.
unsigned char ByteFromMode(const struct stat& st, std::string_view name) {
    if (S_ISDIR(st.st_mode)) return kAttrDirectory;
    unsigned char attributes = 0;
    if (!S_ISREG(st.st_mode)) attributes |= kAttrSystem;
    if (!(st.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
    if (!name.empty() && name.front() == '.') attributes |= kAttrHidden;
    return attributes;
}

bool OnFat(int dirFd) {
    struct statfs fs;
    return fstatfs(dirFd, &fs) == 0 && fs.f_type == MSDOS_SUPER_MAGIC;
}

// The FAT driver's own attribute byte of the entry, if the kernel gives it.
bool FatByte(int dirFd, const char* name, unsigned char& attributes) {
    const int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::uint32_t value = 0;
    const bool ok = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value) == 0;
    close(fd);
    if (ok) attributes = static_cast<unsigned char>(value);
    return ok;
}

// The attribute byte of `name` inside the open directory; false when there is no such entry
// or it cannot be examined (errno tells which).
bool EntryAttributes(int dirFd, bool fat, const struct stat& dirStat, const char* name,
                     unsigned char& attributes) {
    struct stat st;
    if (fstatat(dirFd, name, &st, 0) != 0) {
        // A link whose target is missing still is an entry: neither file nor directory.
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        attributes = kAttrSystem;
        return true;
    }
    attributes = ByteFromMode(st, name);
    // Entries of the FAT file system itself carry the real byte; "." and ".." and mount points
    // below it keep the derived one.
    if (fat && st.st_dev == dirStat.st_dev && !IsDotOrDotDot(name))
        FatByte(dirFd, name, attributes);
    return true;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (GlobMatch(name, pattern)) return true;
    // "NAME.*" also matches NAME without any extension.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return GlobMatch(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::vector<DirEntry> ListDirectory(std::string_view pathPattern, int* error) {
    const size_t slash = pathPattern.rfind('/');
    const std::string dir =
        slash == std::string_view::npos ? "." : std::string(pathPattern.substr(0, slash + 1));
    const std::string_view pattern =
        slash == std::string_view::npos ? pathPattern : pathPattern.substr(slash + 1);

    int failure = 0;
    std::vector<DirEntry> entries;
    std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
    struct stat dirStat, parentStat;
    if (!d || fstat(dirfd(d.get()), &dirStat) != 0) {
        if (error) *error = errno;
        return entries;
    }
    const int fd = dirfd(d.get());
    // At the root ".." is the directory itself and is not listed.
    const bool isRoot = fstatat(fd, "..", &parentStat, 0) == 0 &&
                        parentStat.st_dev == dirStat.st_dev && parentStat.st_ino == dirStat.st_ino;
    const bool fat = OnFat(fd);
    while (const dirent* e = readdir(d.get())) {
        const std::string_view name = e->d_name;
        if (isRoot && name == "..") continue;
        if (!MatchesPattern(name, pattern)) continue;
        unsigned char attributes = 0;
        if (!EntryAttributes(fd, fat, dirStat, e->d_name, attributes)) {
            if (errno != ENOENT && failure == 0) failure = errno;
            continue;
        }
        entries.push_back({std::string(name), attributes});
    }
    if (error) *error = failure;
    return entries;
}

bool CanListDirectory(const std::string& directory) {
    return std::unique_ptr<DIR, DirCloser>(opendir(directory.c_str())) != nullptr;
}

bool AttributesOf(const std::string& path, unsigned char& attributes) {
    std::string_view p = path;
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);  // "dir/" names dir itself
    const size_t slash = p.rfind('/');
    const std::string dir =
        slash == std::string_view::npos ? "." : std::string(p.substr(0, slash + 1));
    std::string name =
        slash == std::string_view::npos ? std::string(p) : std::string(p.substr(slash + 1));
    if (name.empty()) name = ".";  // the root
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat dirStat;
    const bool found = fstat(fd, &dirStat) == 0 &&
                       EntryAttributes(fd, OnFat(fd), dirStat, name.c_str(), attributes);
    close(fd);
    return found;
}

}  // namespace velmara
