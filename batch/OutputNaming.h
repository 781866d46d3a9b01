#pragma once
// The output path of each source file: flat into the output directory, or keeping the source's
// place below the current directory; the collision policy when the name is taken; the TIME
// renaming of MMDDYY directories. Settings are read on every call, so a change made during a run
// applies to the next file. The directories below the output directory are looked at (and made)
// once per run, not once per file.
//
// Output file names are upper-cased; directories are not: the output directory and the current
// directory exist with their own case, and the directories made below the output directory
// mirror source directories that a case-keeping file system may hold as "Sub" beside "SUB".
// With "Extended"/"KeepNames" on, a file name keeps its case too and a flat name loses only its
// last extension, as a tree name does: "blog.site.com.atom.xml" becomes "blog.site.com.atom." and
// the extension setting as written ("TXT" gives ".TXT", "txt" ".txt"); a number or a new
// extension from the existing-file question takes the same place ("blog.site.com.atom.000").

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OutputFiles.h"
#include "PathList.h"
#include "PathParts.h"
#include "RunScreen.h"
#include "SettingsStore.h"
#include "TextFile.h"

namespace velmara {

class OutputNaming {
public:
    OutputNaming(SettingsStore& settings, RunScreen& screen);

    // Starts a run over `files`: none of them may be written over, and an earlier run's
    // "do not ask again" is forgotten. The list is not copied (a tree's list may hold hundreds
    // of thousands of paths): it must stay whole until the run's last name is made.
    void BeginRun(const PathList& files);

    // The output path for the source's file name `fileName` (as the source has it; the classic
    // naming upper-cases it), or "" to skip it.
    std::string MakeOutputName(std::string_view fileName, std::string_view currentDir);
    // The output path keeping the source's path below `currentDir`, creating its directories;
    // `timeRename` is the TIME mode with its MMDDYY box. "" to skip the file.
    std::string MakeTreeOutputName(std::string_view source, std::string_view currentDir,
                                   bool timeRename);

    // The name the source gets where nothing holds it, or where the overwriting policy writes
    // over what holds it: the first candidate of MakeOutputName and MakeTreeOutputName (the
    // source's extension kept where the TIME renaming keeps it), with no directory made, no
    // question asked and no collision looked at.
    std::string OverwriteName(std::string_view fileName, std::string_view currentDir) const;
    std::string OverwriteTreeName(std::string_view source, std::string_view currentDir,
                                  bool timeRename) const;
    // For the rest of the run (an update): the numbering writes over these names, the earlier
    // numbered outputs of sources that are their own output name, instead of passing them by.
    void WriteOverEarlierOutputs(std::set<std::string> names) {
        m_earlierOutputs = std::move(names);
    }

    // How the last name made takes its place: kNew for a name that was free (numbered or not),
    // kReplace where the policy writes over what holds it.
    OutputPlacing Placing() const { return m_placing; }
    // Why the last name made must not be written, as an errno value, else 0: ELOOP when a
    // directory on its way below the output directory is a link (the output would land
    // wherever it points). Such a name is not settled and its directories are not made.
    int Refusal() const { return m_refusal; }
    // Makes no directories from now on; the names passed to Plan count as taken.
    void SetDryRun() { m_dryRun = true; }
    // In a dry run: `output` is taken by the file it was named for.
    void Plan(const std::string& output) { m_planned.insert(output); }
    // `path` turned out to be taken when its output was to be created (by another run, or as the
    // file being read): from now on in this run it counts as one of the run's own files.
    void Protect(const std::string& path) { m_protected.insert(path); }
    // An output could not be created for want of its directory (removed meanwhile): the
    // directories known to be there are looked at again when the next names are made. True when
    // some were known, so that naming the file again may make its directory.
    bool ForgetDirectories();

    // The source path below `currentDir`. A source elsewhere, or one whose remainder holds a
    // ".." component, gives only its file name, so that no output lands outside the output
    // directory.
    static std::string RelativePart(std::string_view source, std::string_view currentDir);

private:
    // The parts of a flat name: its directory, base name with its dot, and first candidate;
    // whether the file name keeps its case.
    struct FlatName {
        std::string dir, base, candidate;
        bool keepCase = false;
    };
    FlatName FlatNameOf(std::string_view fileName, std::string_view currentDir) const;
    // The parts of a name keeping the source's place: the relative part (renamed by the TIME
    // renaming), its base with the dot, the first candidate, and the name keeping the source's
    // extension where the TIME renaming keeps it ("" elsewhere).
    struct TreeName {
        std::string dir, relative, base, candidate, keepingExtension;
        bool keepCase = false;
    };
    TreeName TreeNameOf(std::string_view source, std::string_view currentDir,
                        bool timeRename) const;
    // `dir` + `base` + `suffix`, with the file name upper-cased unless `keepCase`; `dir` is kept
    // as written.
    static std::string Candidate(std::string_view dir, std::string_view base,
                                 std::string_view suffix, bool keepCase);
    // The collision policy for the taken `candidate` = Candidate(dir, base, extension, keepCase).
    std::string SettleCollision(const std::string& dir, const std::string& base, bool keepCase,
                                const std::string& candidate, CollisionMode mode);
    // The first free name dir + base + 000 to 999, or "" after the failure message.
    std::string FreeNumber(const std::string& dir, const std::string& base, bool keepCase);
    // Whether `path` is one of the run's own files (by identity, so links and other spellings
    // of the same file count too), or protected.
    bool IsRunFile(const std::string& path);
    // Whether `candidate` is taken, on disk or in the dry run's plan.
    bool Taken(const std::string& candidate) const {
        return OutputExists(candidate) || m_planned.count(candidate) != 0;
    }
    // Whether an output may go to `dir` + `relative`: no directory of `relative` is a link.
    // Missing directories are made (not in a dry run). A directory found whole is known for the
    // rest of the run and not looked at again.
    bool PrepareDirectories(const std::string& dir, const std::string& relative);
    // A name that is free for a new output.
    std::string NewName(std::string name) {
        m_placing = OutputPlacing::kNew;
        return name;
    }
    // A name whose holder the output replaces.
    std::string Replacing(std::string name) {
        m_placing = OutputPlacing::kReplace;
        return name;
    }
    std::string Refused(std::string name) {
        m_refusal = ELOOP;
        return name;
    }

    SettingsStore& m_settings;
    RunScreen& m_screen;
    const PathList* m_files = nullptr;
    std::optional<std::set<std::pair<unsigned long long, unsigned long long>>> m_runFiles;
    // The run's files that did not exist when m_runFiles was made: an earlier file's output
    // may create one, and it is looked at anew.
    std::vector<std::string> m_missingRunFiles;
    std::set<std::string> m_protected;
    bool m_dryRun = false;
    std::set<std::string> m_planned;
    std::set<std::string> m_earlierOutputs;
    OutputPlacing m_placing = OutputPlacing::kNew;
    int m_refusal = 0;
    // The existing-file answer given with "do not ask again", used for the rest of the run.
    std::optional<ExistFileAnswer> m_standingAnswer;
    // The output directories found whole in this run (no link on their way), each looked at once
    // rather than once per file. Only the naming uses them: names are made one after another.
    std::set<std::string> m_readyDirectories;
};

}  // namespace velmara
