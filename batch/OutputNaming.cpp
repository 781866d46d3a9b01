/*
 * Builds an output path from a source path and the settings, then settles what happens when that
 * path is taken. FlatNameOf and TreeNameOf only work out the parts of a name; the two Make methods
 * test the candidate and, on a collision, pass those parts to SettleCollision, which overwrites,
 * asks or turns to FreeNumber. BeginRun has to come before a run's first name, because the run's
 * files, the standing answer and the known directories are carried from one name to the next.
 * Placing tells something only about a name that was neither refused nor empty.
 */
#include "OutputNaming.h"

#include <sys/stat.h>

#include <cstdio>

#include "Application.h"
#include "Ascii.h"
#include "Flags.h"
#include "OutputFiles.h"
#include "PathParts.h"
#include "RunTexts.h"
#include "SjisText.h"

namespace velmara {

namespace {

// Compares whole components, so "a/../b" gives true and "a..b/c" false. A path ending in "/" has
// an empty last component, which is looked at before the loop ends.
bool HasDotDotComponent(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// A relative part that begins with a directory named MMDDYY becomes YYMMDD; true when it began
// with six digits and a "/".
bool RenameDatedDirectory(std::string& relative) {
    // Needs at least seven characters, which TreeNameOf makes sure of before it calls.
    for (int i = 0; i < 6; ++i)
        if (!IsAsciiDigit(relative[i])) return false;
    if (relative[6] != '/') return false;
    // Month and day are saved first because the year is written over the month: "122596/A.HTM"
    // becomes "962596/A.HTM" and then "961225/A.HTM".
    const std::string mmdd = relative.substr(0, 4);
    relative.replace(0, 2, relative.substr(4, 2));
    relative.replace(2, 4, mmdd);
    return true;
}

// How the directories of `relative` (its components before the file name) stand in `dir`: all
// there, one missing (or no directory), or one a link, below which an output would land wherever
// the link points.
enum class DirectoryChain { kWhole, kIncomplete, kLinked };

DirectoryChain ChainOf(const std::string& dir, const std::string& relative) {
    struct stat st;
    for (size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
        // lstat looks at the link itself where stat would look at its target. For "a/b/c.htm" the
        // paths tested are `dir` + "a" and `dir` + "a/b"; `dir` itself is not tested, so the
        // output directory may be a link.
        if (lstat((dir + relative.substr(0, slash)).c_str(), &st) != 0)
            return DirectoryChain::kIncomplete;
        if (S_ISLNK(st.st_mode)) return DirectoryChain::kLinked;
        if (!S_ISDIR(st.st_mode)) return DirectoryChain::kIncomplete;
    }
    return DirectoryChain::kWhole;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

OutputNaming::OutputNaming(SettingsStore& settings, RunScreen& screen)
    : m_settings(settings), m_screen(screen) {}

// The dry-run switch is not reset here and carries over into the new run.
void OutputNaming::BeginRun(const PathList& files) {
    m_files = &files;
    m_runFiles.reset();
    m_missingRunFiles.clear();
    m_protected.clear();
    m_planned.clear();
    m_earlierOutputs.clear();
    m_standingAnswer.reset();
    m_readyDirectories.clear();
}

bool OutputNaming::ForgetDirectories() {
    const bool known = !m_readyDirectories.empty();
    m_readyDirectories.clear();
    return known;
}

bool OutputNaming::PrepareDirectories(const std::string& dir, const std::string& relative) {
    const std::string directory(WithoutTrailingSlash(DirectoryWithSlashOf(dir + relative)));
    // A known directory needs no further lstat calls, however many files go there.
    if (directory.empty() || m_readyDirectories.count(directory) != 0) return true;
    const DirectoryChain chain = ChainOf(dir, relative);
    // Returns before MakeDirectories, which would otherwise create directories behind the link.
    if (chain == DirectoryChain::kLinked) return false;
    // A whole chain ends in the output's directory; with no chain, that is `dir` itself.
    if (chain == DirectoryChain::kWhole &&
        (relative.find('/') != std::string::npos || IsDirectory(directory))) {
        m_readyDirectories.insert(directory);
        return true;
    }
    // Made now, and looked at again by the next file: only a directory seen whole is known.
    if (!m_dryRun) MakeDirectories(directory);
    return true;
}

bool OutputNaming::IsRunFile(const std::string& path) {
    // Protected paths are matched by their exact spelling and before the stat, so they count even
    // when nothing of that name exists.
    if (m_protected.count(path) != 0) return true;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    // Known on the first question only: most runs never write near an existing file.
    if (!m_runFiles) {
        m_runFiles.emplace();
        if (m_files) {
            PathList::Reader files(*m_files);
            for (std::string file; files.Next(file);) {
                struct stat f;
                if (stat(file.c_str(), &f) == 0)
                    m_runFiles->insert({f.st_dev, f.st_ino});
                else
                    m_missingRunFiles.push_back(file);
            }
        }
    }
    // Device and inode are compared instead of the path, so a hard link or a symbolic link to a
    // source is recognised too.
    if (m_runFiles->count({st.st_dev, st.st_ino}) != 0) return true;
    for (const std::string& file : m_missingRunFiles) {
        struct stat f;
        if (stat(file.c_str(), &f) == 0 && f.st_dev == st.st_dev && f.st_ino == st.st_ino)
            return true;
    }
    return false;
}

std::string OutputNaming::Candidate(std::string_view dir, std::string_view base,
                                    std::string_view suffix, bool keepCase) {
    std::string name(base);
    name += suffix;
    // `dir` stays outside the upper-casing. In a tree name `base` may hold directories as well:
    // "Sub/page." with "txt" gives "Sub/PAGE.TXT".
    return std::string(dir) + (keepCase ? name : WithUpperFileName(name));
}

std::string OutputNaming::RelativePart(std::string_view source, std::string_view currentDir) {
    // `currentDir` ends with "/", so "/data/" does not match "/data2/x.htm". The source must be
    // longer than it, or the relative part would be empty.
    if (!currentDir.empty() && source.size() > currentDir.size() &&
        source.starts_with(currentDir)) {
        const std::string_view rest = source.substr(currentDir.size());
        if (!HasDotDotComponent(rest)) return std::string(rest);
    }
    // With "/data/" as the current directory, "/data/../etc/x.htm" comes here and gives "x.htm".
    const size_t slash = source.rfind('/');
    return std::string(slash == std::string_view::npos ? source : source.substr(slash + 1));
}

OutputNaming::FlatName OutputNaming::FlatNameOf(std::string_view fileName,
                                                std::string_view currentDir) const {
    const std::string extension = m_settings.GetString(setting::kExt);
    FlatName name;
    name.keepCase = IsOn(m_settings.GetInt(setting::kKeepNames));
    // The classic naming cuts at the first dot; a kept name loses only its last extension.
    const size_t dot =
        name.keepCase ? (fileName.starts_with('.') ? std::string_view::npos : fileName.rfind('.'))
                      : fileName.find('.');
    // The base ends with a dot either way, so an extension or a number can follow directly.
    // "a.b.htm" gives "a." in the classic naming and "a.b." when names are kept; "README" gives
    // "README.".
    name.base = dot == std::string_view::npos ? std::string(fileName) + "."
                                              : std::string(fileName.substr(0, dot + 1));
    const std::string outDir = m_settings.GetString(setting::kOutDir);
    // The name is appended to this directory without a separator, so the setting has to end with
    // "/" just as the current directory does.
    name.dir = outDir.empty() ? std::string(currentDir) : outDir;
    name.candidate = Candidate(name.dir, name.base, extension, name.keepCase);
    return name;
}

OutputNaming::TreeName OutputNaming::TreeNameOf(std::string_view source,
                                                std::string_view currentDir,
                                                bool timeRename) const {
    const std::string extension = m_settings.GetString(setting::kExt);
    TreeName name;
    name.keepCase = IsOn(m_settings.GetInt(setting::kKeepNames));
    name.relative = RelativePart(source, currentDir);
    const std::string outDir = m_settings.GetString(setting::kOutDir);
    name.dir = outDir.empty() ? std::string(currentDir) : outDir;

    // Keeping the source's extension is part of the TIME renaming: for a dated directory, and
    // for a relative part too short to hold one.
    const bool mayKeepExtension =
        timeRename && (name.relative.size() < 7 || RenameDatedDirectory(name.relative));
    // Not in the current directory, where an undated name could be the source's own path. The date
    // renaming has changed `relative` by now, whether or not the extension is kept.
    if (mayKeepExtension && IsOn(m_settings.GetInt(setting::kNoExtChange)) &&
        !EqualsNoCase(name.dir, currentDir))
        name.keepingExtension = Candidate(name.dir, name.relative, "", name.keepCase);

    name.base = name.relative;
    // The extension comes without its dot, so cutting off its length leaves the dot: "sub/a.b.htm"
    // gives "sub/a.b.", in the classic naming too.
    const std::string sourceExtension = ExtensionOf(name.relative);
    if (sourceExtension.empty())
        name.base += '.';
    else
        name.base.resize(name.base.size() - sourceExtension.size());
    name.candidate = Candidate(name.dir, name.base, extension, name.keepCase);
    return name;
}

std::string OutputNaming::OverwriteName(std::string_view fileName,
                                        std::string_view currentDir) const {
    return FlatNameOf(fileName, currentDir).candidate;
}

std::string OutputNaming::OverwriteTreeName(std::string_view source, std::string_view currentDir,
                                            bool timeRename) const {
    TreeName name = TreeNameOf(source, currentDir, timeRename);
    // MakeTreeOutputName prefers the same name but goes on to the ordinary candidate when it is
    // one of the run's files; that test is not made here.
    return name.keepingExtension.empty() ? name.candidate : name.keepingExtension;
}

std::string OutputNaming::MakeOutputName(std::string_view fileName, std::string_view currentDir) {
    const FlatName name = FlatNameOf(fileName, currentDir);
    const CollisionMode mode = CollisionModeOf(m_settings.GetInt(setting::kMode));
    // Cleared for each name, or the refusal of an earlier file would still stand.
    m_refusal = 0;

    if (!Taken(name.candidate)) return NewName(name.candidate);
    return SettleCollision(name.dir, name.base, name.keepCase, name.candidate, mode);
}

std::string OutputNaming::MakeTreeOutputName(std::string_view source, std::string_view currentDir,
                                             bool timeRename) {
    const TreeName name = TreeNameOf(source, currentDir, timeRename);
    const CollisionMode mode = CollisionModeOf(m_settings.GetInt(setting::kMode));
    m_refusal = 0;

    if (!name.keepingExtension.empty()) {
        const std::string& output = name.keepingExtension;
        if (!PrepareDirectories(name.dir, name.relative)) return Refused(output);
        // No collision test here: an existing output is overwritten, but never a run's file.
        if (!IsRunFile(output)) return Replacing(output);
    }

    // Also reached when the name with the source's extension is one of the run's files; the
    // ordinary candidate then goes through the usual collision steps.
    if (!PrepareDirectories(name.dir, name.relative)) return Refused(name.candidate);
    if (!Taken(name.candidate)) return NewName(name.candidate);
    return SettleCollision(name.dir, name.base, name.keepCase, name.candidate, mode);
}

std::string OutputNaming::SettleCollision(const std::string& dir, const std::string& base,
                                          bool keepCase, const std::string& candidate,
                                          CollisionMode mode) {
    // A run's own file is never written over: it is taken, and only numbering gets past it.
    if (IsRunFile(candidate)) return FreeNumber(dir, base, keepCase);
    if (mode == CollisionMode::kOverwrite) return Replacing(candidate);
    if (mode == CollisionMode::kAsk) {
        ExistFileAnswer answer;
        if (m_standingAnswer) {
            answer = *m_standingAnswer;
        } else {
            answer = m_screen.AskExistingFile(candidate);
            if (IsOn(answer.m_bNoAsk)) m_standingAnswer = answer;
        }
        if (answer.m_action == ExistingFileAction::kOverwrite) return Replacing(candidate);
        if (answer.m_action == ExistingFileAction::kNewExtension) {
            // Not tested for existence: an existing file of the new name is overwritten.
            const std::string renamed = Candidate(dir, base, answer.m_strNewExt, keepCase);
            if (!IsRunFile(renamed)) return Replacing(renamed);
        }
    }
    // Reached for the numbering answer, for a mode that neither overwrites nor asks, and for a new
    // extension that would hit one of the run's files.
    return FreeNumber(dir, base, keepCase);
}

std::string OutputNaming::FreeNumber(const std::string& dir, const std::string& base,
                                     bool keepCase) {
    for (int n = 0; n <= 999; ++n) {
        char number[4];
        // Three digits and the closing null fill the four bytes exactly, so the loop must not pass
        // 999; 7 gives "007".
        std::snprintf(number, sizeof number, "%.3d", n);
        const std::string candidate = Candidate(dir, base, number, keepCase);
        if (!Taken(candidate)) return NewName(candidate);
        // The lowest number that is free or an earlier output wins. If "PAGE.000" is held by
        // another file and "PAGE.001" is an earlier output, "PAGE.001" is replaced; were
        // "PAGE.000" free, it would be used as a new name.
        if (m_earlierOutputs.count(candidate) != 0) return Replacing(candidate);
    }
    m_screen.Beep();
    m_screen.ShowMessage(text::kNumberingFailed, Application::kTitle);
    // All thousand numbers are taken; the empty name tells the caller to skip the file, while
    // Refusal stays 0.
    return {};
}

}  // namespace velmara
