#pragma once
// The mount points that the window offers in place of drive letters.
//
// A mount point is offered when it is a directory and its file system holds ordinary files: a
// type that the kernel marks as needing no device ("nodev" in /proc/filesystems: proc, sysfs,
// tmpfs, cgroup, ...) is virtual and left out, except the network and union file systems that
// are nodev but hold files (nfs, cifs, overlay, 9p, virtiofs, ...). A type the kernel does not
// list (fuse.sshfs and the like) is offered. Paths are the file system's bytes.

#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// The mount points of the real file systems of this process, each once, sorted as the system's
// list boxes sort (without regard to ASCII case).
std::vector<std::string> RealMountPoints();

// The same from the contents of /proc/self/mounts and /proc/filesystems.
std::vector<std::string> ParseRealMountPoints(std::string_view mounts,
                                              std::string_view filesystems);

// Every mount point of this process, real or virtual, each once, in the order of the table.
std::vector<std::string> AllMountPoints();
std::vector<std::string> ParseMountPoints(std::string_view mounts);

// The entry of `mountPoints` that holds `path` (the longest one that is `path` or one of its
// parent directories), or "" when none does. A trailing "/" of `path` does not matter.
std::string MountPointHolding(const std::vector<std::string>& mountPoints, std::string_view path);

}  // namespace velmara
