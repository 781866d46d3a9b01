#include "UpdateSources.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Ascii.h"
#include "PathParts.h"

namespace velmara {

namespace {

using Identity = std::pair<unsigned long long, unsigned long long>;

bool IdentityOf(const std::string& path, Identity& id) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool Holds(const std::vector<Identity>& sorted, const Identity& id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// A name the numbering gives: its extension is three digits.
bool IsNumbered(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    return extension.size() == 3 && std::all_of(extension.begin(), extension.end(), IsAsciiDigit);
}

bool Earlier(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

void UpdateSources::Clear() {
    m_sharedHashes.clear();
    m_earlierOutputs.clear();
    m_written.clear();
}

void UpdateSources::Select(PathList& files, const OverwriteName& nameOf) {
    Clear();
    // The files' output names: those held by another file (its outputs), the files that are
    // their own output name, and the numbered files with their output name's holder. The list
    // may be long: only identities and hashes are kept, no names but the numbered files'.
    std::vector<Identity> outputs, ownNames;
    std::vector<std::pair<std::string, Identity>> numbered;
    std::vector<size_t> nameHashes;
    {
        PathList::Reader reader(files);
        for (std::string file; reader.Next(file);) {
            const std::string name = nameOf(file);
            nameHashes.push_back(std::hash<std::string>{}(name));
            Identity fileId, nameId;
            if (!IdentityOf(name, nameId) || !IdentityOf(file, fileId)) continue;
            if (fileId == nameId)
                ownNames.push_back(fileId);
            else if (IsNumbered(file))
                numbered.emplace_back(file, nameId);
            else
                outputs.push_back(nameId);
        }
    }
    std::sort(outputs.begin(), outputs.end());
    // A file that is its own output name is a source unless it is another file's output.
    std::vector<Identity> ownNameSources;
    for (const Identity& id : ownNames)
        if (!Holds(outputs, id)) ownNameSources.push_back(id);
    std::sort(ownNameSources.begin(), ownNameSources.end());
    for (const auto& [file, nameId] : numbered)
        if (Holds(ownNameSources, nameId)) m_earlierOutputs.insert(file);

    PathList kept;
    std::vector<size_t> keptHashes;
    {
        PathList::Reader reader(files);
        size_t index = 0;
        for (std::string file; reader.Next(file); ++index) {
            Identity id;
            const bool exists = IdentityOf(file, id);
            if (exists && (Holds(outputs, id) || m_earlierOutputs.count(file) != 0)) continue;
            kept.Add(file);
            keptHashes.push_back(nameHashes[index]);
        }
    }
    files.Clear();
    PathList::Reader reader(kept);
    for (std::string file; reader.Next(file);) files.Add(file);

    std::sort(keptHashes.begin(), keptHashes.end());
    for (size_t i = 1; i < keptHashes.size(); ++i)
        if (keptHashes[i] == keptHashes[i - 1] &&
            (m_sharedHashes.empty() || m_sharedHashes.back() != keptHashes[i]))
            m_sharedHashes.push_back(keptHashes[i]);
}

void UpdateSources::Written(const std::string& output) {
    if (!std::binary_search(m_sharedHashes.begin(), m_sharedHashes.end(),
                            std::hash<std::string>{}(output)))
        return;
    struct stat st;
    if (stat(output.c_str(), &st) != 0) return;
    const auto [at, first] = m_written.try_emplace(output, st.st_mtim);
    if (first) return;
    if (Earlier(at->second, st.st_mtim)) {
        at->second = st.st_mtim;
        return;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, at->second};
    utimensat(AT_FDCWD, output.c_str(), times, 0);
}

}  // namespace velmara
