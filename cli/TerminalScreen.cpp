#include "TerminalScreen.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "ExistFileDialogLogic.h"

namespace velmara {

TerminalScreen::TerminalScreen(SettingsStore& settings, const CommandLine& cl,
                               std::vector<std::string> selectedItems)
    : m_settings(settings),
      m_cl(cl),
      m_selectedItems(std::move(selectedItems)),
      m_progressLine(isatty(STDERR_FILENO) == 1),
      m_askTerminal(isatty(STDIN_FILENO) == 1) {}

void TerminalScreen::SetStatusLine1(std::string_view text) { Status(m_line1, text); }
void TerminalScreen::SetStatusLine2(std::string_view text) { Status(m_line2, text); }

void TerminalScreen::Status(std::string& line, std::string_view text) {
    line = m_text.Line(text);
    if (m_cl.quiet) return;
    if (m_progressLine) {
        // "\r" and erase to the end of the line: the two status lines redrawn in place.
        std::fprintf(stderr, "\r\x1b[K%s%s", m_line1.c_str(), m_line2.c_str());
        m_lineShowing = true;
    } else if (!line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fflush(stderr);
}

void TerminalScreen::Finish() {
    if (m_lineShowing) std::fputc('\n', stderr);
    m_lineShowing = false;
}

void TerminalScreen::Say(const std::string& line) {
    if (m_lineShowing) std::fputs("\r\x1b[K", stderr);
    std::fprintf(stderr, "velmara-cli: %s\n", line.c_str());
    if (m_lineShowing) std::fprintf(stderr, "%s%s", m_line1.c_str(), m_line2.c_str());
    std::fflush(stderr);
}

void TerminalScreen::Beep() {
    if (m_progressLine && !m_cl.quiet) std::fputc('\a', stderr);
}

void TerminalScreen::ShowMessage(std::string_view text, std::string_view) {
    Say(m_text.Convert(text));
}

bool TerminalScreen::Prompt(const std::string& question, std::string& answer) {
    if (m_lineShowing) std::fputs("\r\x1b[K", stderr);
    std::fprintf(stderr, "%s", question.c_str());
    std::fflush(stderr);
    const bool got = static_cast<bool>(std::getline(std::cin, answer));
    if (m_lineShowing) std::fprintf(stderr, "%s%s", m_line1.c_str(), m_line2.c_str());
    return got;
}

bool TerminalScreen::AskYesNo(std::string_view text, std::string_view) {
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
    if (!m_askTerminal) return dialog.Answer();

    const char* preselected[] = {"n", "e", "o"};
    const std::string question =
        m_text.Line(existing) + " exists: [n]umbering, [o]verwrite, [e]xtension " +
        m_text.Convert(dialog.m_strNewExt) + " (N, O: the same for the rest of the run) [" +
        preselected[StoredValue(dialog.Answer().m_action)] + "] ";
    std::string answer;
    for (;;) {
        if (!Prompt(question, answer)) return dialog.Answer();
        if (answer.empty()) return dialog.Answer();
        if (answer == "n" || answer == "N") return {ExistingFileAction::kNumber, "", answer == "N"};
        if (answer == "o" || answer == "O")
            return {ExistingFileAction::kOverwrite, "", answer == "O"};
        if (answer != "e") continue;
        // The extension is asked until the dialog's check lets it pass.
        std::string extension;
        while (Prompt("new extension [" + dialog.m_strNewExt + "] ", extension)) {
            dialog.OnNewExtChanged(extension.empty() ? dialog.m_strNewExt : extension);
            if (!dialog.m_strNewExt.empty())
                return {ExistingFileAction::kNewExtension, dialog.m_strNewExt, 0};
        }
        return dialog.Answer();
    }
}

void TerminalScreen::ReportFileError(const FileError& error) {
    ++m_failures;
    Say(std::string("cannot ") + error.Operation() + " " + m_text.Line(error.Path()) + ": " +
        std::strerror(error.Error()));
}

void TerminalScreen::ReportNotConverted(std::string_view path, int error) {
    ++m_failures;
    std::string line = "cannot open or create " + m_text.Line(path);
    if (error != 0) line += std::string(": ") + std::strerror(error);
    Say(line);
}

void TerminalScreen::ReportNotListed(std::string_view directory, int error) {
    ++m_failures;
    Say("cannot list " + m_text.Line(directory) + ": " + std::strerror(error));
}

void TerminalScreen::ReportNoOutputName(std::string_view path) {
    ++m_failures;
    Say("no output name left for " + m_text.Line(path));
}

}  // namespace velmara
