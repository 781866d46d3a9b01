#pragma once
// Directory listing with the FAT attribute byte of each entry, as the program's listing rules
// expect it. Paths are separated by "/".
//
// The byte: a directory is 0x10 alone, whatever its mode and name ("." and ".." too, as on
// FAT). Other entries: read-only 0x01 (the owner may not write); hidden 0x02 (the name begins
// with "."); system 0x04 (neither a regular file nor a directory: sockets, pipes, devices,
// dangling links); archive 0x20 is never set. A link counts as what it points to. On a FAT file
// system the kernel's own attribute byte is used instead, for directories too.

#include <string>
#include <string_view>
#include <vector>

namespace velmara {

inline constexpr unsigned char kAttrReadOnly = 0x01;
inline constexpr unsigned char kAttrHidden = 0x02;
inline constexpr unsigned char kAttrSystem = 0x04;
inline constexpr unsigned char kAttrDirectory = 0x10;
inline constexpr unsigned char kAttrArchive = 0x20;

struct DirEntry {
    std::string name;
    unsigned char attributes;
};

// Whether `name` matches the wildcard pattern (* and ?) as on Windows: without regard to ASCII
// case, and "*.*" matches every name, also names without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The entries of the directory named by `pathPattern` up to its last "/", whose names match the
// part after it; directories, hidden and system entries included, "." and ".." too (the root
// "/" has no ".."). In the order the file system returns them. A directory that cannot be read
// gives no entries, and an entry that cannot be examined is left out; `error`, when given,
// receives the errno value of such a failure, else 0 (an entry removed meanwhile is no failure).
std::vector<DirEntry> ListDirectory(std::string_view pathPattern, int* error = nullptr);

// Whether `directory` (ending in "/" or not) can be opened for listing: it exists, is a
// directory and may be read.
bool CanListDirectory(const std::string& directory);

// The attribute byte of one path (following a final link), or nothing when it does not exist.
bool AttributesOf(const std::string& path, unsigned char& attributes);

}  // namespace velmara
