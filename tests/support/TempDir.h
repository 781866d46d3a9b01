#pragma once
// A real temporary directory for file tests, removed with everything in it when the test ends.

#include <string>
#include <string_view>
#include <vector>

namespace velmara::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing slash.
    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string operator/(std::string_view relative) const;

private:
    std::string m_path;
};

// Whole-file helpers that fail the current test on an I/O error.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names in `dir`, sorted, "." and ".." left out: temporary files left behind show here. None
// when the directory cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& dir);

}  // namespace velmara::test
