// What a run does with each of its files: naming, exclusion, progress, conversion.

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "FileError.h"
#include "Flags.h"
#include "OutputFiles.h"
#include "PathParts.h"
#include "RunController.h"
#include "RunTexts.h"

namespace velmara {

void RunController::ConvertFiles(std::string_view binaryCaption) {
    m_naming.BeginRun(m_fileList);
    if (m_bUpdate == 1) m_naming.WriteOverEarlierOutputs(m_updateSources.EarlierOutputs());
    if (m_jobs > 1 && m_bDryRun == 0) {
        ConvertFilesInJobs(binaryCaption);
        return;
    }
    // The list stays whole until the end sequence, as the naming step protects its files. A
    // list that cannot be read back ends the run's conversions with a report.
    try {
        PathList::Reader files(m_fileList);
        size_t done = 0;
        m_screen.ReportFilesDone(done, m_fileList.Size());
        for (std::string source; files.Next(source);) {
            if (m_screen.StopsAnyTime() && m_engine.StopRequested()) break;
            // One look at the profile for each file: its name and its settings come from one
            // reading of it.
            const auto hold = m_settings.HoldSteady();
            const bool converted = ConvertListedFile(source, binaryCaption);
            m_screen.ReportFilesDone(++done, m_fileList.Size());
            ReportProfileGap();
            if (converted && m_engine.StopRequested()) break;
        }
    } catch (const FileError& error) {
        m_screen.ReportFileError(error);
    }
}

void RunController::ReportProfileGap() {
    if (m_settings.GapsMet() == m_gapsReported) return;
    m_gapsReported = m_settings.GapsMet();
    if (m_settings.Gap() != ProfileGap::kNone)
        m_ordered.ReportProfileGap(m_settings.ProfilePath(), m_settings.Gap());
}

std::optional<std::string> RunController::NameListedFile(const std::string& source,
                                                         std::string_view binaryCaption) {
    // The naming comes first, so its question and its directories can come for a file that the
    // exclusion then skips.
    std::string output = NameOutput(source);
    if (IsExcluded(source)) {
        if (!IsOn(m_parameters.m_bBinary)) {
            m_ordered.ReportSkipped(source, SkipReason::kExcluded);
            return std::nullopt;
        }
        const std::string question =
            std::string(text::kBinaryBefore) + source + std::string(text::kBinaryAfter);
        if (m_ordered.AskYesNo(question, binaryCaption)) {
            m_ordered.ReportSkipped(source, SkipReason::kAnswered);
            return std::nullopt;
        }
    }
    if (output.empty()) {
        m_ordered.ReportNoOutputName(source);
        return std::nullopt;
    }
    if (m_bUpdate == 1 && !m_updateSources.WrittenThisRun(output) &&
        OutputIsNewer(output, source)) {
        m_ordered.ReportSkipped(source, SkipReason::kUnchanged);
        return std::nullopt;
    }
    return output;
}

bool RunController::ConvertListedFile(const std::string& source, std::string_view binaryCaption) {
    const std::optional<std::string> named = NameListedFile(source, binaryCaption);
    if (!named) return false;
    const std::string& output = *named;

    const std::string line1 = "[ " + source + " ]";
    if (m_settings.GetString(setting::kInputCode) == "auto") {
        // The lines wait for the code found, which the engine names before the first line.
        m_engine.SetInputCodeNamer([this, line1, output](const char* code) {
            m_screen.SetStatusLine1(line1 + "(" + code + ")==>");
            m_screen.SetStatusLine2("[ " + output + " ]");
        });
    } else {
        m_engine.SetInputCodeNamer(nullptr);
        m_screen.SetStatusLine1(line1 + "==>");
        m_screen.SetStatusLine2("[ " + output + " ]");
    }
    ConvertReporting(source, output);
    return true;
}

std::string RunController::NameOutput(const std::string& source) {
    return m_settings.GetInt(setting::kDirStructure) == 0 ? MakeOutputName(FileNameOf(source))
                                                          : MakeTreeOutputName(source);
}

std::string RunController::OverwriteNameOf(const std::string& source) {
    const FormSwitches switches = m_screen.Switches();
    if (m_settings.GetInt(setting::kDirStructure) == 0)
        return m_naming.OverwriteName(FileNameOf(source), switches.m_strDir);
    return m_naming.OverwriteTreeName(source, switches.m_strDir,
                                      IsOn(switches.m_bTimeMode) && IsOn(switches.m_bTimeRenDir));
}

void RunController::ConvertReporting(const std::string& source, std::string output) {
    if (const int refusal = m_naming.Refusal()) {
        m_screen.ReportNotConverted(output, refusal);
        return;
    }
    if (m_bDryRun == 1) {
        m_naming.Plan(output);
        m_screen.ReportOutcome(source, output, ConvertOutcome{});
        return;
    }
    ConvertNamed(source, {std::move(output), m_naming.Placing(), m_naming.Placing()});
}

void RunController::ConvertNamed(const std::string& source, NamedOutput output) {
    for (;;) {
        // The settings of the file are read as it starts, before the source is opened. An
        // update's output takes the source's time as it was read, so that a change saved
        // during the conversion makes the next update convert the file again.
        const ConvertOutcome outcome = m_engine.ConvertFile(
            source, output.path, ReadFileSettings(m_settings), output.placing, m_bUpdate == 1);
        if (!SettleOutcome(source, output, outcome)) return;
    }
}

bool RunController::SettleOutcome(const std::string& source, NamedOutput& output,
                                  const ConvertOutcome& outcome) {
    // The output's directory went after the naming had seen it: named again, it is made.
    if (outcome.result == ConvertResult::kOutputNotCreated && outcome.error == ENOENT &&
        !output.directoriesForgotten) {
        output.directoriesForgotten = true;
        if (m_naming.ForgetDirectories()) return NameAgain(source, output, false);
    }
    if (outcome.result != ConvertResult::kOutputTaken)
        m_screen.ReportOutcome(source, output.path, outcome);
    switch (outcome.result) {
        case ConvertResult::kConverted:
            if (m_bUpdate == 1) m_updateSources.Written(output.path);
            return false;
        case ConvertResult::kStopped:
            // A cut-short new output would be newer than its source, and the next update
            // would take it for a converted one: it goes, to be converted then. A run of
            // several jobs stops several files at once, and leaves no cut text under a name.
            if ((m_bUpdate == 1 && output.namingPlacing == OutputPlacing::kNew) ||
                (m_jobs > 1 && output.placing == OutputPlacing::kNew))
                unlink(output.path.c_str());
            return false;
        case ConvertResult::kSourceNotOpened:
            m_screen.ReportNotConverted(source, outcome.error);
            return false;
        case ConvertResult::kOutputNotCreated:
            m_screen.ReportNotConverted(output.path, outcome.error);
            return false;
        case ConvertResult::kReadError:
            m_screen.ReportFileError(FileError(source, "read", outcome.error));
            return false;
        case ConvertResult::kWriteError:
            m_screen.ReportFileError(FileError(output.path, "write", outcome.error));
            return false;
        case ConvertResult::kOutputTaken:
            break;
    }
    // Another run took the free name meanwhile: an update overwrites it, as it overwrites
    // every output (two updates at once convert the same sources, and neither numbers).
    if (m_bUpdate == 1 && output.placing == OutputPlacing::kNew) {
        output.placing = OutputPlacing::kReplace;
        return true;
    }
    // Another run took the name meanwhile, or it is the file being read: the name counts
    // as taken, and the naming settles it again, numbering past it.
    m_naming.Protect(output.path);
    return NameAgain(source, output, true);
}

bool RunController::NameAgain(const std::string& source, NamedOutput& output, bool showAlways) {
    const std::string before = std::exchange(output.path, NameOutput(source));
    output.placing = output.namingPlacing = m_naming.Placing();
    if (output.path.empty()) {
        m_screen.ReportNoOutputName(source);
        return false;
    }
    if (showAlways || output.path != before) m_screen.SetStatusLine2("[ " + output.path + " ]");
    if (const int refusal = m_naming.Refusal()) {
        m_screen.ReportNotConverted(output.path, refusal);
        return false;
    }
    return true;
}

}  // namespace velmara
