#include "OutputFiles.h"

#include <sys/stat.h>

#include "PathParts.h"

namespace velmara {

bool OutputExists(const std::string& candidate) {
    struct stat st;
    return lstat(candidate.c_str(), &st) == 0;
}

int MakeDirectories(const std::string& path) {
    if (path.empty() || path == "/") return 0;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return 1;
    MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(path))));
    mkdir(path.c_str(), 0777);
    return 1;
}

}  // namespace velmara
