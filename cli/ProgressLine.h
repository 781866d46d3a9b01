#pragma once
// The text of the one line a run shows on a terminal in place of its per-file lines: a counter
// while the files are gathered, then the files done of the total, the bytes read, the files per
// second and the time left.

#include <cstddef>
#include <string>

namespace velmara {

// Where a run stands, as the progress line shows it.
struct RunProgress {
    bool gathering = true;         // the files are still gathered; `gathered` counts them
    size_t gathered = 0;           // files in the run's list so far
    size_t done = 0;               // files through the conversion (converted, skipped or failed)
    size_t total = 0;              // files to convert
    unsigned long long bytes = 0;  // bytes of the sources converted
    double seconds = 0;            // since the first file was handed out
};

// The line for `progress`, at most `columns` - 1 characters (the last column is left free, so
// that no terminal wraps the line): the parts that do not fit are left off from the right, and
// a first part too long for the line is cut. The text is ASCII.
std::string ProgressText(const RunProgress& progress, size_t columns);

}  // namespace velmara
