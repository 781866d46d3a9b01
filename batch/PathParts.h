#pragma once
// Taking a path apart at "/" and at the extension's dot. Neither "/" (0x2F) nor "." (0x2E) can be
// the second byte of a Shift-JIS character (second bytes are 0x40 and above), so the last "/" and
// the last "." are found by plain search, which also keeps UTF-8 names whole. A 0x5C second byte
// (a backslash) is an ordinary byte here: only "/" separates.

#include <string>
#include <string_view>

namespace velmara {

// The part after the last "/"; the whole path if it has no "/".
std::string_view FileNameOf(std::string_view path);

// The part up to and including the last "/"; "" if there is none. Not upper-cased: on a file
// system that keeps case, the result must name the existing directory.
std::string DirectoryWithSlashOf(std::string_view path);

// The text after the last "." of FileNameOf(path), upper-cased; "" when the name has no dot or
// begins with one.
std::string ExtensionOf(std::string_view path);

// `path` with the part after its last "/" upper-cased: the form of every output path, whose
// directories exist already or mirror existing ones while the file name is the run's own.
std::string WithUpperFileName(std::string_view path);

// `path` without its trailing "/" (the root "/" stays as it is).
std::string_view WithoutTrailingSlash(std::string_view path);

}  // namespace velmara
