#pragma once
// Everything a run shows on the screen or asks of the user, its pump and its stop request
// (ConversionScreen) among them. The window, the command line and the tests each implement it;
// a run never touches a widget itself. Texts are Shift-JIS.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FileError.h"
#include "FormSwitches.h"
#include "OutputChoices.h"
#include "ProfileFile.h"
#include "core/ConversionScreen.h"
#include "core/ConvertOutcome.h"

namespace velmara {

// What the existing-file dialog hands back to the naming step when it closes with OK.
struct ExistFileAnswer {
    ExistingFileAction m_action = ExistingFileAction::kNumber;
    std::string m_strNewExt;  // the new extension, without the dot
    int m_bNoAsk = 0;         // "上記設定で以降の問合わせをしない" was checked
};

// Why a file of a run was passed over without a failure.
enum class SkipReason {
    kExcluded,   // its extension is excluded
    kAnswered,   // the binary question was answered Yes
    kUnchanged,  // an update run found its output newer than the source
};

class RunScreen : public ConversionScreen {
public:
    virtual ~RunScreen() = default;

    // Status line 1 (control 114) and status line 2 (control 157).
    virtual void SetStatusLine1(std::string_view text) = 0;
    virtual void SetStatusLine2(std::string_view text) = 0;
    // The run button (control 101): "削除開始", "置換開始" or "検索中止".
    virtual void SetRunButtonCaption(std::string_view text) = 0;

    // The default beep (MessageBeep(0)).
    virtual void Beep() = 0;
    // A message box with an OK button.
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
    // A message box with Yes and No buttons, without a beep; true for Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
    // The existing-file dialog for the output path `existing`, run modally until OK.
    virtual ExistFileAnswer AskExistingFile(std::string_view existing) = 0;

    // A read or write error ended the conversion of one file; its output's name keeps what it
    // held before. The run goes on with the next file.
    virtual void ReportFileError(const FileError& error) = 0;
    // The conversion of one file did not start: `path`, the source or the output, could not be
    // opened or created (a source that is not a regular file is not opened); `error` is the
    // errno value. The window shows no box (the run goes on) and counts it for the run's end;
    // the command line names the file.
    virtual void ReportNotConverted(std::string_view path, int error) = 0;
    // No output name could be settled for the source `path` (all numbered names taken); the
    // naming step has shown its message. The window counts it for the run's end; the command
    // line names the file.
    virtual void ReportNoOutputName(std::string_view path) { (void)path; }
    // A directory of the gathering could not be listed, wholly or in part (no access, a path too
    // long, removed meanwhile): in every gathering mode, the pattern's directory, a selected
    // subdirectory or one met by a recursive walk. The files in it (or below it) that could not
    // be listed are not in the run. `error` is the errno value. The window counts it for the
    // run's end; the command line names it and fails the run.
    virtual void ReportNotListed(std::string_view directory, int error) {
        (void)directory;
        (void)error;
    }

    // The run has ended: status line 1 reads "作業終了しました。" and status line 2 is empty. The
    // window then says there how many files the run could not convert (the reports above), if
    // any; the command line gives its own summary.
    virtual void ReportRunEnded() {}

    // The profile was found missing, empty or unreadable during the run (another program saving
    // it by removing and copying, say): the run goes on with the settings it read before, and
    // reads the profile again once it is back. Said once for each such moment; the window and
    // the command line say it, a screen that does not override this stays silent.
    virtual void ReportProfileGap(std::string_view profilePath, ProfileGap gap) {
        (void)profilePath;
        (void)gap;
    }

    // A file went to the conversion: what became of it (a name found taken meanwhile is settled
    // anew and reported then). A dry run reports every file it would convert as converted. The
    // failures are reported by the calls above as well; the window says nothing here.
    virtual void ReportOutcome(std::string_view source, std::string_view output,
                               const ConvertOutcome& outcome) {
        (void)source;
        (void)output;
        (void)outcome;
    }
    // A gathered or listed file was passed over; the window says nothing.
    virtual void ReportSkipped(std::string_view source, SkipReason why) {
        (void)source;
        (void)why;
    }

    // The recursive gathering has put `files` files into the run's list so far (said once for
    // each file it adds). The window says nothing; the command line counts them on its progress
    // line.
    virtual void ReportGathered(size_t files) { (void)files; }
    // `done` of the run's `total` files to convert are through (converted, skipped or failed):
    // said with 0 before the first and again after each. The window says nothing; the command
    // line draws its progress line from it.
    virtual void ReportFilesDone(size_t done, size_t total) {
        (void)done;
        (void)total;
    }

    // Whether a stop request may come at any moment, not only through the pump while a file
    // converts (a signal on the command line). Such a stop ends the gathering at once, and the
    // run then converts nothing; it is tested before every file as well as after it. Without
    // it (the window) a stop asked for while gathering is dropped and the gathering runs to its
    // end.
    virtual bool StopsAnyTime() const { return false; }

    // The texts of the selected items of the directory list (control 103), in list order, such
    // as "[SUB]" or "[..]".
    virtual std::vector<std::string> SelectedDirectoryItems() = 0;
    // The form's switches as its controls show them now; the form's fields take them too. A
    // button run starts with them.
    virtual FormSwitches TakeSwitches() = 0;
    // The form's switches as its fields hold them, which the form's own handlers set: what a
    // run over dropped files and the naming of every file go by.
    virtual FormSwitches Switches() = 0;
    // At the end of a run: the controls show the form's fields again.
    virtual void ShowSwitches() = 0;
};

}  // namespace velmara
