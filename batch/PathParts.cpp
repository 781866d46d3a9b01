/*
 * Splits a path at one index, the start of its file name, which every public function but
 * WithoutTrailingSlash takes from NameStart. The views returned point into the caller's bytes, so
 * they last only as long as those do.
 */
#include "PathParts.h"

#include "SjisText.h"

namespace velmara {

namespace {

size_t NameStart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) { return path.substr(NameStart(path)); }

std::string DirectoryWithSlashOf(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtensionOf(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    const size_t dot = name.rfind('.');
    // An empty name has no dot, so front() is reached only when there is a character to read;
    // "a.tar.gz" gives "GZ".
    if (dot == std::string_view::npos || name.front() == '.') return {};
    return AnsiUpper(name.substr(dot + 1));
}

std::string WithUpperFileName(std::string_view path) {
    const size_t start = NameStart(path);
    return std::string(path.substr(0, start)) + AnsiUpper(path.substr(start));
}

std::string_view WithoutTrailingSlash(std::string_view path) {
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace velmara
