#pragma once
// A whole run: the run button's run over the gathered files and the run over dropped files.
// The run holds the engine that converts its files and shows everything through its RunScreen.
// (Interface agreed between the batch runner and the window; the window's form view holds a run
// and implements RunScreen.)

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Application.h"
#include "ExcludeList.h"
#include "OrderedScreen.h"
#include "OutputNaming.h"
#include "PathList.h"
#include "ProfileReferences.h"
#include "RunScreen.h"
#include "RunSetUp.h"
#include "UpdateSources.h"
#include "core/ConversionEngine.h"

namespace velmara {

class RunWorkers;
struct JobResult;

class RunController {
public:
    RunController(Application& app, RunScreen& screen);

    // The run button: starts a run, or asks the running one to stop.
    void OnStartRun();
    // Files dropped on the window (or named on the command line), in the order given.
    void OnDropFiles(const std::vector<std::string>& paths);
    // The stop command.
    void OnStopWork() { m_engine.RequestStop(); }

    // The engine that converts the run's files.
    ConversionEngine& Engine() { return m_engine; }
    const ConversionEngine& Engine() const { return m_engine; }

    // Reads the run parameters as a button run does at its start, from the profile and the
    // form's switches. A drop before the first button run does so itself.
    void RefreshRunParameters();
    const RunParameters& Parameters() const { return m_parameters; }
    // From now on the files are gathered, named and asked about as always, and reported as
    // converted, but nothing is written: no output, no directory, no profile key (the command
    // line's --dry-run). A name given to one file counts as taken for the later ones, as its
    // output would be.
    void SetDryRun();
    // From now on a run converts its files in `jobs` worker threads (1: on the run's own
    // thread, as always). The naming, the questions and every report stay in list order. A dry
    // run converts nothing and names on one thread.
    void SetJobs(int jobs) { m_jobs = jobs < 1 ? 1 : jobs; }
    // Whether a button run would be refused: "Partial" is 1 and no subdirectory is selected.
    bool NoSubdirectorySelected();

    // The naming of the run's files, with the form's current directory and TIME switches as they
    // are at the moment of the call.
    std::string MakeOutputName(std::string_view fileName);
    std::string MakeTreeOutputName(std::string_view sourcePath);
    bool IsExcluded(std::string_view path) const { return m_excludeList.IsExcluded(path); }

    // Run state.
    PathList m_fileList;
    // 1: a button run writes the form's state into the profile at its start. The command line,
    // which never writes the profile, sets it to 0.
    int m_bStoreFormState = 1;
    // 1: a file whose output is newer than the source is skipped as unchanged (--update).
    int m_bUpdate = 0;

    // The extensions not to convert, read from the profile when the controller is built.
    const CExcludeList m_excludeList;

private:
    Application& m_app;
    SettingsStore& m_settings;
    RunScreen& m_screen;
    // The profile's entity table, as the engine looks references up in it.
    ProfileReferences m_references;
    ConversionEngine m_engine;

    // Gathering of a button run into m_fileList, by "SubDir" and "Partial".
    void GatherFiles(const std::string& listingPath);
    void GatherListed(const std::string& listingPath);
    void GatherSelectedLevels();
    void GatherTrees(bool selectedOnly);
    // The subdirectory named by a directory-list item "[NAME]", or "" for "[..]".
    static std::string SubdirectoryOf(const std::string& item);

    // Converts m_fileList from its head, ending early after a converted file when a stop was
    // asked for. `binaryCaption` is the caption of the binary question of this kind of run.
    void ConvertFiles(std::string_view binaryCaption);
    // Tells the screen of a moment without a profile met since the last report.
    void ReportProfileGap();
    // The per-file step; true when the file went to the conversion.
    bool ConvertListedFile(const std::string& source, std::string_view binaryCaption);
    // Its naming, exclusion and update steps: the output name of a file to convert, or nothing
    // for a file passed over (and reported).
    std::optional<std::string> NameListedFile(const std::string& source,
                                              std::string_view binaryCaption);
    // The output name of `source` by "DirStructure".
    std::string NameOutput(const std::string& source);
    // The name NameOutput gives `source` where the overwriting policy writes over what holds it,
    // with nothing made or asked.
    std::string OverwriteNameOf(const std::string& source);
    // ConvertFile, with what kept a file from being converted reported through the screen; a
    // name found taken at the conversion is settled anew.
    void ConvertReporting(const std::string& source, std::string output);
    // An output name as the conversion takes it: its path, how it takes its place, and how the
    // naming said it would (an update writes over a name taken meanwhile, which the naming
    // gave as a new one).
    struct NamedOutput {
        std::string path;
        OutputPlacing placing = OutputPlacing::kNew;
        OutputPlacing namingPlacing = OutputPlacing::kNew;
        // The naming's memory of the output directories was dropped once for this file.
        bool directoriesForgotten = false;
    };
    // Converts on the run's thread until the file's outcome is settled.
    void ConvertNamed(const std::string& source, NamedOutput output);
    // Reports what became of the file; true when its name was found taken and settled anew,
    // and the file is to be converted again.
    bool SettleOutcome(const std::string& source, NamedOutput& output,
                       const ConvertOutcome& outcome);
    // Names the file again after its name or its directories failed it; false when it has no
    // name now or the naming refuses it. The second status line is shown anew when
    // `showAlways` or when the name changed.
    bool NameAgain(const std::string& source, NamedOutput& output, bool showAlways);

    // A file of a run of several jobs, from its naming until its reports are shown: the stem
    // every name of its source shares, the reports of its naming and of after its conversion,
    // and, when it went to a worker, its ticket and output.
    struct FileInHand {
        std::string source;
        std::string stem;
        ScreenEvents before;
        ScreenEvents after;
        std::optional<size_t> ticket;
        std::string line1;
        bool codeNamed = false;
        NamedOutput output;
    };
    // Whether a file started now would find the profile's entity table (asked only where the
    // HTML switch asks for it).
    bool TablePresent() { return m_engine.Options().m_bHtml && m_references.Present(); }
    // ConvertFiles with the conversions in worker threads.
    void ConvertFilesInJobs(std::string_view binaryCaption);
    // Shows the first file in hand, waiting for its result (the screen pumped and the stop
    // watched meanwhile), and takes it out of `inHand`.
    void ShowFirst(RunWorkers& workers, std::unique_lock<std::mutex>& lock,
                   std::deque<FileInHand>& inHand);
    // The status lines and outcome of a file a worker converted, as a run of one job shows them.
    void ShowConversion(const FileInHand& file, const JobResult& result);
    // The end sequence common to both kinds of run: the status lines, the beep, the tag table
    // emptied, the form's fields shown, the run over, its list emptied.
    void EndRun();
    void RestoreRunButton();
    // The conversion of the run's files set up, with the run parameters it goes by.
    void SetUpConversion();

    // The screen of the naming and of the per-file reports, which keeps them in list order in
    // a run of several jobs.
    OrderedScreen m_ordered;
    OutputNaming m_naming;
    // An update run's sources among its gathered files, and the output names they share.
    UpdateSources m_updateSources;
    // The run parameters of the last button run.
    RunParameters m_parameters;
    // Whether a button run has read the run parameters; until then a drop reads them itself.
    bool m_buttonRunDone = false;
    int m_bDryRun = 0;
    int m_jobs = 1;
    // The files of a run of several jobs whose reports have been shown, for the progress.
    size_t m_filesShown = 0;
    // The moments without a profile the screen has heard of (SettingsStore::GapsMet).
    uint64_t m_gapsReported = 0;
};

}  // namespace velmara
