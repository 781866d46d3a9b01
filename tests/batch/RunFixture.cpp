/*
 * Gives batch tests a work directory that exists before the test body starts, a screen set to its
 * *.htm files, and helpers that build input and check output.
 */
#include "RunFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OutputFiles.h"
#include "PathParts.h"

namespace velmara::test {

RunFixture::RunFixture() {
    Dir(work);
    screen.switches.m_strDir = work;
    screen.switches.m_strFileName = "*.htm";
}

void RunFixture::Html(const std::string& path, const std::string& word) {
    MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(path))));
    WriteFile(path, "<html><body>\n<p>" + word + "</p>\n</body></html>\n");
}

void RunFixture::Dir(const std::string& path, unsigned mode) {
    MakeDirectories(std::string(WithoutTrailingSlash(path)));
    // The chmod gives exactly `mode` whatever the umask, even to a directory that already existed.
    chmod(std::string(WithoutTrailingSlash(path)).c_str(), mode);
}

bool RunFixture::Converted(const std::string& path, const std::string& word) {
    if (!FileExists(path)) return false;
    const std::string text = ReadFile(path);
    return text.find(word) != std::string::npos && text.find('<') == std::string::npos;
}

void RunFixture::OnPump(std::function<void()> pump) { screen.pump = std::move(pump); }

bool ReadErrorAvailable() {
    const int fd = open("/proc/self/mem", O_RDONLY);
    if (fd < 0) return false;
    // The read starts at offset 0, which is address 0 of this process and normally unmapped, so it
    // fails although the open succeeded.
    char byte;
    const bool fails = read(fd, &byte, 1) < 0;
    close(fd);
    return fails;
}

}  // namespace velmara::test
