#pragma once
// The run's screen on a terminal, or in a script: when stderr is a terminal, one progress line
// (ProgressLine.h) redrawn in place at most ten times a second, and the status lines as plain
// lines otherwise (nothing with -q, or when stderr was closed);
// messages on stderr; a signal's stop at any moment (StopsAnyTime); questions
// answered by the options, else asked on the terminal when stdin is one, else by default (Yes
// to the binary question, the preselected action for a taken name). Nothing is ever written to
// the profile.

#include <chrono>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ProgressLine.h"
#include "RunScreen.h"
#include "SettingsStore.h"
#include "TerminalText.h"

namespace velmara {

class TerminalScreen : public RunScreen {
public:
    TerminalScreen(SettingsStore& settings, const CommandLine& cl,
                   std::vector<std::string> selectedItems);

    void SetStatusLine1(std::string_view text) override;
    void SetStatusLine2(std::string_view text) override;
    void SetRunButtonCaption(std::string_view) override {}
    void Beep() override;
    void ShowMessage(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ExistFileAnswer AskExistingFile(std::string_view existing) override;
    void ReportFileError(const FileError& error) override;
    void ReportNotConverted(std::string_view path, int error) override;
    void ReportNotListed(std::string_view directory, int error) override;
    void ReportNoOutputName(std::string_view path) override;
    void ReportProfileGap(std::string_view profilePath, ProfileGap gap) override;
    void ReportOutcome(std::string_view source, std::string_view output,
                       const ConvertOutcome& outcome) override;
    void ReportSkipped(std::string_view source, SkipReason why) override;
    void ReportGathered(size_t files) override;
    void ReportFilesDone(size_t done, size_t total) override;
    std::vector<std::string> SelectedDirectoryItems() override { return m_selectedItems; }
    // The form's switches are the command line's: they stay as SetUpForm set them.
    FormSwitches TakeSwitches() override { return switches; }
    FormSwitches Switches() override { return switches; }
    void ShowSwitches() override {}
    bool StopsAnyTime() const override { return true; }

    FormSwitches switches;

    // Clears the progress line off the terminal, if it shows: the summary takes its place.
    void Finish();
    // Prints the summary on stderr, unless -q.
    void Summarize() const;
    // How many files were not converted (not opened, not created, not read or written whole,
    // no name left), and directories not listed.
    int Failed() const { return m_failed; }
    int Converted() const { return m_converted; }
    // The one line of the summary: the counts, the bytes and the time.
    std::string Summary() const;

private:
    using Clock = std::chrono::steady_clock;

    void Status(std::string_view text);
    // Draws the progress line, when stderr is a terminal and not -q: at once with `now`, else
    // only once the last drawing is a tenth of a second old.
    void Draw(bool now);
    // Clears the progress line off the terminal, if it shows, for other text to take its place.
    void Clear();
    // Prints one line of the program's own on stderr, with the progress line drawn again after.
    void Say(const std::string& line);
    // Whether the terminal has a line to read; false once a stop is asked.
    bool LineTypedOrStop();
    // The answer typed on the terminal, without its line end; false at the end of the input or
    // after a stop.
    bool Prompt(const std::string& question, std::string& answer);

    SettingsStore& m_settings;
    const CommandLine& m_cl;
    std::vector<std::string> m_selectedItems;
    TerminalText m_text;
    const bool m_progressLine;  // stderr is a terminal
    const bool m_askTerminal;   // stdin is a terminal
    const bool m_planTerminal;  // stdout is a terminal
    bool m_lineShowing = false;
    RunProgress m_progress;
    Clock::time_point m_converting;  // when the first file was handed out
    Clock::time_point m_drawn;       // when the line was last drawn
    int m_failed = 0;
    int m_converted = 0;
    int m_stopped = 0;
    int m_skipped[3] = {0, 0, 0};  // by SkipReason
    unsigned long long m_bytesIn = 0, m_bytesOut = 0;
    const Clock::time_point m_start = Clock::now();
};

}  // namespace velmara
