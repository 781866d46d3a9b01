/*
 * Turns the kernel's mount table into lists of directories and finds which entry of such a list
 * holds a path. The text is cut into lines and then into fields, which are views into it, and only
 * the mount point's field is decoded into a string of its own. The parsers take the tables as
 * text, and the functions without arguments feed them from /proc. Nothing is cached, so each call
 * of those reads the tables afresh.
 */
#include "MountPoints.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "SjisText.h"

namespace velmara {

namespace {

// Nodev file systems that nevertheless hold a user's files.
const std::set<std::string, std::less<>> kFileHoldingNodev = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "overlay", "9p", "virtiofs", "ceph"};

// A file that cannot be opened gives "", which the parsers take as a table without entries.
std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// /proc/self/mounts writes a blank, tab, line feed and backslash of a path as \ooo (octal).
std::string Unescape(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal digits
        // after it is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) &&
            isOctal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Runs of blanks give no empty fields. Lines must be split before Unescape, or a decoded blank
// would cut a path in two.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        const size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
        if (pos > start) fields.push_back(line.substr(start, pos - start));
    }
    return fields;
}

template <typename F>
void ForEachLine(std::string_view text, F f) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        f(text.substr(0, end));
        // Without this stop, end + 1 would wrap to 0 and the last line would repeat for ever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> ParseRealMountPoints(std::string_view mounts,
                                              std::string_view filesystems) {
    std::set<std::string, std::less<>> nodev;
    ForEachLine(filesystems, [&](std::string_view line) {
        const auto fields = Fields(line);
        // "nodev", tab, "proc" gives two fields; a line with only a tab and "ext4" gives one and
        // is passed over.
        if (fields.size() == 2 && fields[0] == "nodev") nodev.emplace(fields[1]);
    });

    // A later mount on the same point hides the earlier one, so the last entry decides.
    std::vector<std::pair<std::string, bool>> points;
    ForEachLine(mounts, [&](std::string_view line) {
        const auto fields = Fields(line);
        if (fields.size() < 3) return;
        const std::string point = Unescape(fields[1]);
        const std::string_view type = fields[2];
        const bool real = !nodev.contains(type) || kFileHoldingNodev.contains(type);
        // Virtual entries are kept here too, so that a tmpfs mounted over an ext4 directory hides
        // it.
        std::erase_if(points, [&](const auto& p) { return p.first == point; });
        points.emplace_back(point, real);
    });

    std::vector<std::string> result;
    for (const auto& [point, real] : points)
        if (real && IsDirectory(point)) result.push_back(point);
    std::stable_sort(result.begin(), result.end(), [](const std::string& a, const std::string& b) {
        return CompareNoCase(a, b) < 0;
    });
    return result;
}

std::vector<std::string> ParseMountPoints(std::string_view mounts) {
    std::vector<std::string> points;
    ForEachLine(mounts, [&](std::string_view line) {
        const auto fields = Fields(line);
        if (fields.size() < 3) return;
        std::string point = Unescape(fields[1]);
        // Here a repeated point keeps its first place.
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(std::move(point));
    });
    return points;
}

std::vector<std::string> AllMountPoints() {
    return ParseMountPoints(ReadWholeFile("/proc/self/mounts"));
}

std::vector<std::string> RealMountPoints() {
    return ParseRealMountPoints(ReadWholeFile("/proc/self/mounts"),
                                ReadWholeFile("/proc/filesystems"));
}

std::string MountPointHolding(const std::vector<std::string>& mountPoints, std::string_view path) {
    std::string best;
    size_t bestLength = 0;
    for (const std::string& point : mountPoints) {
        std::string_view p = point;
        while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
        // "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab", where the next byte is "b". The root is a
        // case apart because its own slash is already the separator.
        const bool holds =
            p == "/" ? path.starts_with('/')
                     : path.starts_with(p) && (path.size() == p.size() || path[p.size()] == '/');
        // Lengths are compared without trailing slashes, but the entry is returned as the list
        // spells it; of equals, the first wins.
        if (holds && (best.empty() || p.size() > bestLength)) {
            best = point;
            bestLength = p.size();
        }
    }
    return best;
}

}  // namespace velmara
