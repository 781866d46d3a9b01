// The four ways a button run gathers its source paths, chosen by "SubDir" and "Partial".

#include "DirectoryWalk.h"
#include "NameBox.h"
#include "PathParts.h"
#include "RunController.h"
#include "RunTexts.h"

namespace velmara {

// Paths are gathered with the spelling the file system has: on a case-keeping file system an
// upper-cased path would name another file or none.
void RunController::GatherFiles(const std::string& listingPath) {
    const bool recursive = m_settings.GetInt(setting::kSubDir) != 0;
    const bool partial = m_settings.GetInt(setting::kPartial) != 0;
    if (recursive)
        GatherTrees(partial);
    else if (partial)
        GatherSelectedLevels();
    else
        GatherListed(listingPath);
}

std::string RunController::SubdirectoryOf(const std::string& item) {
    if (item.size() < 2 || item[1] == '.') return {};
    return item.substr(1, item.size() - 2);
}

// A directory that cannot be listed, wholly or in part, is reported as the recursive walk
// reports it; what could be listed is gathered.
void RunController::GatherListed(const std::string& listingPath) {
    const std::string dir = m_screen.Switches().m_strDir;
    NameBox names;
    int error = 0;
    names.AddListed(listingPath, &error);
    if (error != 0) m_screen.ReportNotListed(WithoutTrailingSlash(dir), error);
    for (const std::string& name : names.Names()) m_fileList.Add(dir + name);
}

void RunController::GatherSelectedLevels() {
    // Nothing here pumps, so the form's directory stays as it is read here.
    const std::string dir = m_screen.Switches().m_strDir;
    NameBox names;
    for (const std::string& item : m_screen.SelectedDirectoryItems()) {
        const std::string sub = SubdirectoryOf(item);
        if (sub.empty()) continue;
        names.Clear();
        int error = 0;
        names.AddListed(dir + sub + "/*.*", &error);
        if (error != 0) m_screen.ReportNotListed(dir + sub, error);
        for (const std::string& name : names.Names()) m_fileList.Add(dir + sub + "/" + name);
    }
}

// A selected "[..]" contributes nothing here either: walking the parent would gather files
// outside the current directory, whose outputs have no place below the output directory.
void RunController::GatherTrees(bool selectedOnly) {
    m_screen.SetStatusLine1(text::kGathering);
    DirectoryWalk walk(m_settings, m_screen, m_excludeList, m_fileList);
    const std::string current(WithoutTrailingSlash(m_screen.Switches().m_strDir));
    if (!selectedOnly) {
        walk.WalkEntries(current == "/" ? "" : current);
        return;
    }
    for (const std::string& item : m_screen.SelectedDirectoryItems()) {
        const std::string sub = SubdirectoryOf(item);
        // The walk pumps: the form's directory is read for every top directory.
        if (!sub.empty()) walk.WalkEntries(m_screen.Switches().m_strDir + sub);
    }
}

}  // namespace velmara
