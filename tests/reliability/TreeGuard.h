#pragma once
// What a run must leave alone. A guard takes stock of every entry below a root, except inside
// the directories a run may write to, and watches those directories with inotify from then on.
// Changes() then names every entry whose type, size, content, mode, link target, inode, link
// count or modification or change time differs, every entry that appeared or vanished, and
// every file that was opened for writing in the meantime, even if nothing was written. (A
// directory that holds an allowed path itself may change its times and size.)
// It works by directory descriptors, so paths beyond PATH_MAX are taken stock of too.

#include <map>
#include <string>
#include <vector>

namespace velmara::test {

class TreeGuard {
public:
    // `allowed`: paths (without a trailing "/") below which anything may happen.
    TreeGuard(std::string root, std::vector<std::string> allowed);
    ~TreeGuard();
    TreeGuard(const TreeGuard&) = delete;
    TreeGuard& operator=(const TreeGuard&) = delete;

    // One line per change, such as "written: PATH" or "vanished: PATH"; empty when none.
    std::vector<std::string> Changes();

    struct Entry {
        unsigned mode = 0;
        long long size = 0, inode = 0, links = 0, mtime = 0, ctime = 0;
        std::string content;  // a regular file's bytes' hash, or a link's target
        bool operator==(const Entry&) const = default;
    };

private:
    bool Allowed(const std::string& path) const;
    // Whether the directory `dir` itself holds an allowed path.
    bool HoldsAllowed(const std::string& dir) const;
    void Scan(int dirFd, const std::string& path, std::map<std::string, Entry>& into, bool watch);

    std::string m_root;
    std::vector<std::string> m_allowed;
    std::map<std::string, Entry> m_before;
    int m_inotify;
    std::map<int, std::string> m_watched;  // watch descriptor to directory path
};

// Makes the directories `names` one inside the other below `parent`, however long the path
// grows; returns the path of the innermost one.
std::string MakeNestedDirectories(const std::string& parent, const std::vector<std::string>& names);
// Writes a file at `path`, which may be longer than PATH_MAX.
void WriteFileAt(const std::string& path, const std::string& bytes);
// Every regular file below `path` with its bytes, by path, however deep.
std::map<std::string, std::string> FilesBelow(const std::string& path);
// Removes `path` and everything below it, however deep.
void RemoveTree(const std::string& path);

}  // namespace velmara::test
