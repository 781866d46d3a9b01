#pragma once
// What an update run (--update) settles about its gathered files before it converts any. A
// tree converted in place, or into an output directory inside it, holds the outputs of the
// last run beside the sources, and a recursive gathering takes them all: converted again, they
// would double the files at every update. So the overwriting output name of every gathered file
// is made first, and a file that is another file's output name is its output, not a source.
//
// Two kinds of file keep being sources: a file whose output name is its own (README.TXT with
// the extension TXT, converted in place), and a numbered file (A.000) left by an earlier run,
// whose output name takes part in the rule only as below. A numbered file whose output name is
// such a source (README.000 beside README.TXT) is that source's earlier output: not a source,
// and the numbering writes over it again.
//
// Sources that share an output name (a.htm and two/a.htm in a flat run) each overwrite it in
// turn, the later one last; the name is known as shared, so an update that wrote it for an
// earlier source does not pass a later one over, and the output keeps the latest of their times.

#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PathList.h"

namespace velmara {

class UpdateSources {
public:
    // The output name a file gets where the overwriting policy writes over what holds it.
    using OverwriteName = std::function<std::string(const std::string& source)>;

    // Keeps in `files` only the sources of an update over them, in their order, and learns the
    // shared output names and the earlier numbered outputs. Files are told apart by device and
    // inode, so any spelling of a name counts.
    void Select(PathList& files, const OverwriteName& nameOf);
    // Forgets the last run's.
    void Clear();

    // The earlier numbered outputs found among the gathered files, by path.
    const std::set<std::string>& EarlierOutputs() const { return m_earlierOutputs; }
    // Whether this run wrote `output` already, for an earlier source that shares the name: the
    // later source overwrites it, whatever its time.
    bool WrittenThisRun(const std::string& output) const { return m_written.count(output) != 0; }
    // `output` was written whole. A shared name keeps the latest of its sources' times (each
    // output takes its source's time), so that the next update finds it no older than any.
    void Written(const std::string& output);

private:
    std::vector<size_t> m_sharedHashes;  // sorted: the hashes of the shared output names
    std::set<std::string> m_earlierOutputs;
    std::map<std::string, struct timespec> m_written;  // shared names written, with their time
};

}  // namespace velmara
