#pragma once
// The recursive gathering of a run: depth-first, a subdirectory's files entering the list at the
// point where the walk meets it, in the order the file system lists the entries.
//
// Links are followed: a link to a file is gathered as that file, a link to a directory is walked
// like the directory. Every directory is walked at most once per walk (known by device and
// inode), so a link back into the tree, or two ways to one directory, end the walk and gather
// nothing twice. Dangling links count as system entries and are passed over.

#include <set>
#include <string>
#include <utility>

#include "ExcludeList.h"
#include "PathList.h"
#include "RunScreen.h"
#include "SettingsStore.h"

namespace velmara {

class DirectoryWalk {
public:
    DirectoryWalk(SettingsStore& settings, RunScreen& screen, const CExcludeList& excludes,
                  PathList& fileList);

    // Adds the file `path`, or every file below it when `attribute` is exactly the directory
    // attribute (a directory with any other bit, such as read-only, is taken as a file). An
    // excluded file is left out, or asked about when "Binary" is 1.
    void WalkDirectory(const std::string& path, unsigned char attribute);

    // Walks the entries of the directory `dir` (no trailing "/"; "" is the root): every entry
    // but hidden and system ones and names beginning with ".", pumping one message per entry.
    // A directory that cannot be listed, wholly or in part, is reported to the screen.
    void WalkEntries(const std::string& dir);

private:
    SettingsStore& m_settings;
    RunScreen& m_screen;
    const CExcludeList& m_excludes;
    PathList& m_fileList;
    std::set<std::pair<unsigned long long, unsigned long long>> m_walked;
};

}  // namespace velmara
