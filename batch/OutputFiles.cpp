/*
 * Answers from file status whether an output name is taken or up to date, and creates missing
 * output directories.
 */
#include "OutputFiles.h"

#include <sys/stat.h>

#include "PathParts.h"

namespace velmara {

bool OutputExists(const std::string& candidate) {
    struct stat st;
    return lstat(candidate.c_str(), &st) == 0;
}

bool OutputIsNewer(const std::string& output, const std::string& source) {
    struct stat out, src;
    if (stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode) || stat(source.c_str(), &src) != 0)
        return false;
    // Nanoseconds decide only within the same second, and equal times count as up to date.
    if (out.st_mtim.tv_sec != src.st_mtim.tv_sec) return out.st_mtim.tv_sec > src.st_mtim.tv_sec;
    return out.st_mtim.tv_nsec >= src.st_mtim.tv_nsec;
}

int MakeDirectories(const std::string& path) {
    if (path.empty() || path == "/") return 0;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return 1;
    // For "/a/b/c" this first ensures "/a/b"; the recursion stops at the first ancestor that
    // exists.
    MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(path))));
    mkdir(path.c_str(), 0777);
    return 1;
}

}  // namespace velmara
