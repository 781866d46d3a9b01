/*
 * Gathers files by mutual recursion: WalkDirectory passes a directory to WalkEntries, which hands
 * each accepted entry back to WalkDirectory, until a path is listed, skipped or recognised as
 * walked before. The set of walked directories lives as long as the object, so a second walk on
 * the same object passes over what the first one covered.
 */
#include "DirectoryWalk.h"

#include <sys/stat.h>

#include <cerrno>

#include "DirectoryListing.h"
#include "Flags.h"
#include "RunTexts.h"

namespace velmara {

DirectoryWalk::DirectoryWalk(SettingsStore& settings, RunScreen& screen,
                             const CExcludeList& excludes, PathList& fileList)
    : m_settings(settings), m_screen(screen), m_excludes(excludes), m_fileList(fileList) {}

void DirectoryWalk::WalkDirectory(const std::string& path, unsigned char attribute) {
    if (attribute == kAttrDirectory) {
        WalkEntries(path);
        return;
    }
    if (m_excludes.IsExcluded(path)) {
        if (!IsOn(m_settings.GetInt(setting::kBinary))) {
            m_screen.ReportSkipped(path, SkipReason::kExcluded);
            return;
        }
        const std::string question =
            std::string(text::kBinaryBefore) + path + std::string(text::kBinaryAfter);
        // Yes leaves the file out; No falls through and gathers it despite the exclusion.
        if (m_screen.AskYesNo(question, text::kWalkBinaryCaption)) {
            m_screen.ReportSkipped(path, SkipReason::kAnswered);
            return;
        }
    }
    m_fileList.Add(path);
    m_screen.ReportGathered(m_fileList.Size());
}

void DirectoryWalk::WalkEntries(const std::string& dir) {
    struct stat st;
    const std::string self = dir.empty() ? "/" : dir;
    if (stat(self.c_str(), &st) != 0) {
        m_screen.ReportNotListed(self, errno);
        return;
    }
    // Entered before the listing, so a link back to this directory met further down already finds
    // it.
    if (!m_walked.insert({st.st_dev, st.st_ino}).second) return;
    int error = 0;
    for (const DirEntry& entry : ListDirectory(dir + "/*.*", &error)) {
        // The search for normal files and subdirectories does not find hidden or system entries.
        if (entry.attributes & (kAttrHidden | kAttrSystem)) continue;
        if (m_screen.Pumps()) m_screen.PumpOneMessage();
        // Leaves this level only; each outer level makes the same test at its next entry.
        if (m_screen.StopsAnyTime() && m_screen.StopRequested()) return;
        if (entry.name.front() == '.') continue;
        WalkDirectory(dir + "/" + entry.name, entry.attributes);
    }
    if (error != 0) m_screen.ReportNotListed(self, error);
}

}  // namespace velmara
