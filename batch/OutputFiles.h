#pragma once
// The two file-system questions of output naming.

#include <string>

namespace velmara {

// Whether `candidate` is taken: any entry of that name counts, also a directory, a hidden or
// system entry and a link whose target is missing, because writing the output there would
// overwrite a hidden file, write through the link or fail.
bool OutputExists(const std::string& candidate);

// Whether `output` is a file modified no earlier than `source`: an update run passes the source
// over. A source that cannot be examined, or an output that is no file, is not passed over.
bool OutputIsNewer(const std::string& output, const std::string& source);

// Makes sure the directory `path` (no trailing "/") exists, creating missing parents first.
// Returns 0, doing nothing, for "" and "/" (there is nothing to make); else 1. A directory that
// cannot be created is not reported: the conversion then fails to create its output.
int MakeDirectories(const std::string& path);

}  // namespace velmara
