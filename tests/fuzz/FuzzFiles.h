#pragma once
// For the fuzz targets that read and write the profile, which lives in a file: one scratch
// directory per process, in memory (/dev/shm) where there is one, so that every input costs no
// disk writes, removed when the process exits. The targets that convert do it in memory.

#include <string>
#include <string_view>

namespace velmara::fuzz {

// The process's scratch directory, without a trailing slash; made on the first call.
const std::string& ScratchDir();
// ScratchDir() + "/" + name.
std::string ScratchPath(std::string_view name);

// Whole-file helpers; an I/O error aborts, since it is no finding of the code under test.
void PutFile(const std::string& path, std::string_view bytes);
std::string GetFile(const std::string& path);

}  // namespace velmara::fuzz
