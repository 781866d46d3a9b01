#include "TerminalScreen.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "ExistFileDialogLogic.h"
#include "StandardStreams.h"

namespace velmara {

TerminalScreen::TerminalScreen(SettingsStore& settings, const CommandLine& cl,
                               std::vector<std::string> selectedItems)
    : m_settings(settings),
      m_cl(cl),
      m_selectedItems(std::move(selectedItems)),
      m_progressLine(isatty(STDERR_FILENO) == 1),
      m_askTerminal(isatty(STDIN_FILENO) == 1),
      m_planTerminal(isatty(STDOUT_FILENO) == 1) {}

void TerminalScreen::SetStatusLine1(std::string_view text) { Status(text); }
void TerminalScreen::SetStatusLine2(std::string_view text) { Status(text); }

// On a terminal the progress line stands for the status lines; elsewhere each one that is not
// empty is a line of its own.
void TerminalScreen::Status(std::string_view text) {
    if (m_progressLine || m_cl.quiet || StandardErrorClosed() || text.empty()) return;
    std::fprintf(stderr, "%s\n", m_text.Line(text).c_str());
    std::fflush(stderr);
}

void TerminalScreen::ReportGathered(size_t files) {
    m_progress.gathered = files;
    Draw(files == 1);
}

void TerminalScreen::ReportFilesDone(size_t done, size_t total) {
    const Clock::time_point now = Clock::now();
    if (m_progress.gathering) m_converting = now;
    m_progress.gathering = false;
    m_progress.done = done;
    m_progress.total = total;
    m_progress.bytes = m_bytesIn;
    m_progress.seconds = std::chrono::duration<double>(now - m_converting).count();
    Draw(done == 0);
}

namespace {

size_t TerminalColumns() {
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

void TerminalScreen::Draw(bool now) {
    if (!m_progressLine || m_cl.quiet) return;
    const Clock::time_point time = Clock::now();
    if (!now && time - m_drawn < std::chrono::milliseconds(100)) return;
    m_drawn = time;
    // "\r" and erase to the end of the line: the line redrawn in place.
    std::fprintf(stderr, "\r\x1b[K%s", ProgressText(m_progress, TerminalColumns()).c_str());
    std::fflush(stderr);
    m_lineShowing = true;
}

void TerminalScreen::Clear() {
    if (m_lineShowing) std::fputs("\r\x1b[K", stderr);
    m_lineShowing = false;
}

void TerminalScreen::Finish() {
    Clear();
    std::fflush(stderr);
}

void TerminalScreen::Summarize() const {
    if (!m_cl.quiet) std::fprintf(stderr, "velmara-cli: %s\n", Summary().c_str());
}

// With 3 converted, 1 excluded and 2 answered, the line begins "3 converted, 3 skipped (1
// excluded, 2 answered), 0 failed". Stopped files and the reasons in brackets appear only when
// their counts are above zero.
std::string TerminalScreen::Summary() const {
    std::string line = std::to_string(m_converted) + (m_cl.dryRun ? " to convert" : " converted");
    if (m_stopped > 0) line += ", " + std::to_string(m_stopped) + " stopped";
    const int skipped = m_skipped[0] + m_skipped[1] + m_skipped[2];
    line += ", " + std::to_string(skipped) + " skipped";
    if (skipped > 0) {
        const char* reasons[] = {"excluded", "unchanged", "answered"};
        // Looked up by enumerator, so the counts match the names in `reasons` whatever the order
        // of SkipReason. Its values must stay within 0 to 2, the bounds of m_skipped.
        const int counts[] = {m_skipped[int(SkipReason::kExcluded)],
                              m_skipped[int(SkipReason::kUnchanged)],
                              m_skipped[int(SkipReason::kAnswered)]};
        std::string why;
        for (int i = 0; i < 3; ++i)
            if (counts[i] > 0)
                why += (why.empty() ? "" : ", ") + std::to_string(counts[i]) + " " + reasons[i];
        line += " (" + why + ")";
    }
    line += ", " + std::to_string(m_failed) + " failed";
    if (m_cl.dryRun) {
        line += "; nothing written";
    } else {
        line += "; " + std::to_string(m_bytesIn) + " bytes in, " + std::to_string(m_bytesOut) +
                " bytes out";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    char time[32];
    std::snprintf(time, sizeof time, "; %.2f s", seconds);
    return line + time;
}

void TerminalScreen::ReportOutcome(std::string_view source, std::string_view output,
                                   const ConvertOutcome& outcome) {
    if (m_cl.dryRun) {
        // The plan's line would run into the progress line on the same terminal.
        if (m_planTerminal) Clear();
        if (const int error =
                WriteStandardOutput(m_text.Line(source) + " -> " + m_text.Line(output) + "\n")) {
            // The plan is all that a dry run gives: one that cannot be written ends the run.
            ReportFileError(FileError("standard output", "write", error));
            RequestStop();
            return;
        }
        ++m_converted;
        return;
    }
    if (outcome.result != ConvertResult::kConverted && outcome.result != ConvertResult::kStopped)
        return;  // counted as failed by the report of the failure
    if (outcome.result == ConvertResult::kStopped) {
        ++m_stopped;
        return;
    }
    ++m_converted;
    m_bytesIn += outcome.bytesIn;
    m_bytesOut += outcome.bytesOut;
}

void TerminalScreen::ReportSkipped(std::string_view, SkipReason why) {
    ++m_skipped[static_cast<int>(why)];
}

void TerminalScreen::Say(const std::string& line) {
    const bool showing = m_lineShowing;
    Clear();
    std::fprintf(stderr, "velmara-cli: %s\n", line.c_str());
    std::fflush(stderr);
    if (showing) Draw(true);
}

void TerminalScreen::Beep() {
    if (m_progressLine && !m_cl.quiet) std::fputc('\a', stderr);
}

void TerminalScreen::ShowMessage(std::string_view text, std::string_view) {
    // Convert() keeps the line feeds of a message, while paths in the reports go through Line(),
    // which escapes them.
    Say(m_text.Convert(text));
}

// Waits until the terminal has a line to read, or a stop is asked: a Ctrl-C typed between the
// question and the read would otherwise leave the read waiting for ever (one typed during the
// read ends it, the signal handler being installed without SA_RESTART). A terminal in its
// canonical mode hands over one line a read, so no typed line waits unseen in the buffers.
bool TerminalScreen::LineTypedOrStop() {
    for (;;) {
        if (StopRequested()) return false;
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, 100);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;  // the read tells the rest
    }
}

bool TerminalScreen::Prompt(const std::string& question, std::string& answer) {
    const bool showing = m_lineShowing;
    Clear();
    std::fprintf(stderr, "%s", question.c_str());
    std::fflush(stderr);
    const bool got = LineTypedOrStop() && static_cast<bool>(std::getline(std::cin, answer));
    if (showing) Draw(true);
    return got;
}

bool TerminalScreen::AskYesNo(std::string_view text, std::string_view) {
    // The option is tried before the terminal, so it also decides in a script. Enter and the end
    // of the input both mean Yes, and an unknown answer repeats the question.
    if (m_cl.skipBinary) return *m_cl.skipBinary;
    if (!m_askTerminal) return true;
    std::string answer;
    for (;;) {
        if (!Prompt(m_text.Convert(text) + " [Y/n] ", answer)) return true;
        if (answer.empty() || answer == "y" || answer == "Y" || answer == "yes") return true;
        if (answer == "n" || answer == "N" || answer == "no") return false;
    }
}

ExistFileAnswer TerminalScreen::AskExistingFile(std::string_view existing) {
    if (m_cl.existsAnswer) return *m_cl.existsAnswer;
    // The dialog's own preselection from "Verify"; only its OK would store anything.
    ExistFileDialogLogic dialog(m_settings, *this, std::string(existing));
    dialog.OnInitDialog();
    // Without a terminal the preselected action is the answer, and nothing is printed.
    if (!m_askTerminal) return dialog.Answer();

    // Indexed by the stored value of the action: 0 gives "n", 1 gives "e" and 2 gives "o", which
    // is not the order in the question.
    const char* preselected[] = {"n", "e", "o"};
    const std::string question =
        m_text.Line(existing) + " exists: [n]umbering, [o]verwrite, [e]xtension " +
        m_text.Convert(dialog.m_strNewExt) + " (N, O: the same for the rest of the run) [" +
        preselected[StoredValue(dialog.Answer().m_action)] + "] ";
    std::string answer;
    for (;;) {
        if (!Prompt(question, answer)) return dialog.Answer();
        if (answer.empty()) return dialog.Answer();
        // The last field is set by the capital letter alone: "N" numbers the rest of the run too,
        // "n" only this file.
        if (answer == "n" || answer == "N") return {ExistingFileAction::kNumber, "", answer == "N"};
        if (answer == "o" || answer == "O")
            return {ExistingFileAction::kOverwrite, "", answer == "O"};
        if (answer != "e") continue;
        // The extension is asked until the dialog's check lets it pass.
        std::string extension;
        while (Prompt("new extension [" + dialog.m_strNewExt + "] ", extension)) {
            // Enter alone offers the extension shown in the brackets. An empty m_strNewExt after
            // the check means it was refused, so the loop asks again.
            dialog.OnNewExtChanged(extension.empty() ? dialog.m_strNewExt : extension);
            if (!dialog.m_strNewExt.empty())
                return {ExistingFileAction::kNewExtension, dialog.m_strNewExt, 0};
        }
        return dialog.Answer();
    }
}

void TerminalScreen::ReportFileError(const FileError& error) {
    ++m_failed;
    Say(std::string("cannot ") + error.Operation() + " " + m_text.Line(error.Path()) + ": " +
        std::strerror(error.Error()));
}

void TerminalScreen::ReportNotConverted(std::string_view path, int error) {
    ++m_failed;
    std::string line = "cannot open or create " + m_text.Line(path);
    // Zero means there is no system error to name; strerror(0) would add a text that speaks of
    // success.
    if (error != 0) line += std::string(": ") + std::strerror(error);
    Say(line);
}

void TerminalScreen::ReportNotListed(std::string_view directory, int error) {
    ++m_failed;
    Say("cannot list " + m_text.Line(directory) + ": " + std::strerror(error));
}

void TerminalScreen::ReportNoOutputName(std::string_view path) {
    ++m_failed;
    Say("no output name left for " + m_text.Line(path));
}

void TerminalScreen::ReportProfileGap(std::string_view profilePath, ProfileGap gap) {
    const char* what = gap == ProfileGap::kMissing ? " is missing"
                       : gap == ProfileGap::kEmpty ? " is empty"
                                                   : " cannot be read";
    Say("the profile " + m_text.Line(profilePath) + what +
        "; the run goes on with the settings it read before");
}

}  // namespace velmara
