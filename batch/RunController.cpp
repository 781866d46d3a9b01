// The run button's run: refusal, start, run parameters, gathering, conversion, end sequence.

#include "RunController.h"

#include "Flags.h"
#include "RunTexts.h"

namespace velmara {

// Members are built in the order the header declares them, whatever this list says: m_references
// must stay before m_engine and m_ordered before m_naming, which are handed them.
RunController::RunController(Application& app, RunScreen& screen)
    : m_excludeList(app.Settings()),
      m_app(app),
      m_settings(app.Settings()),
      m_screen(screen),
      m_references(app.Settings()),
      m_engine(m_references, &screen),
      m_ordered(screen),
      m_naming(app.Settings(), m_ordered) {}

void RunController::SetDryRun() {
    m_bDryRun = 1;
    m_bStoreFormState = 0;
    m_naming.SetDryRun();
}

bool RunController::NoSubdirectorySelected() {
    return IsOn(m_settings.GetInt(setting::kPartial)) && m_screen.SelectedDirectoryItems().empty();
}

void RunController::RefreshRunParameters() {
    m_parameters = ReadRunParameters(m_settings, m_screen.Switches());
}

// The options are read after the gathering, and a stop asked for while gathering is dropped:
// gathering always runs to its end.
void RunController::SetUpConversion() {
    // Goes by m_parameters as last read, so these must be filled before the call.
    m_engine.SetOptions(
        RunOptionsOf(ReadRunSettings(m_settings, m_parameters, m_screen.Switches())));
    m_engine.ClearStop();
}

std::string RunController::MakeOutputName(std::string_view fileName) {
    return m_naming.MakeOutputName(fileName, m_screen.Switches().m_strDir);
}

std::string RunController::MakeTreeOutputName(std::string_view sourcePath) {
    const FormSwitches switches = m_screen.Switches();
    // The directory and both switches come from one snapshot; m_bTimeRenDir on with m_bTimeMode
    // off passes false.
    return m_naming.MakeTreeOutputName(sourcePath, switches.m_strDir,
                                       IsOn(switches.m_bTimeMode) && IsOn(switches.m_bTimeRenDir));
}

void RunController::OnStartRun() {
    // A second press only leaves the request; the run in progress still does its own end sequence.
    if (m_app.running == 1) {
        m_engine.RequestStop();
        return;
    }
    if (NoSubdirectorySelected()) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNoSubdirectorySelected, Application::kTitle);
        return;
    }

    // Stays 1 until EndRun, so every way out below must call it, or later presses would only ask
    // for a stop.
    m_app.running = 1;
    // From here on a moment without a profile keeps the settings read before it.
    const auto keep = m_settings.KeepLastReading();
    m_screen.SetRunButtonCaption(text::kStopCaption);
    const FormSwitches switches = m_screen.TakeSwitches();
    if (IsOn(m_bStoreFormState)) {
        m_settings.PutString(setting::kPrevDir, switches.m_strDir);
        m_settings.PutInt(setting::kTimeMode, switches.m_bTimeMode);
        m_settings.PutInt(setting::kConv2Norm, switches.m_bConv2Norm);
        m_settings.PutInt(setting::kTimeRenDir, switches.m_bTimeRenDir);
    }
    // Read after the form's values are stored, so the profile already holds this run's switches
    // when it is consulted.
    m_parameters = ReadRunParameters(m_settings, switches);
    m_buttonRunDone = true;

    GatherFiles(switches.m_strDir + switches.m_strFileName);
    // Tested before SetUpConversion, whose ClearStop would wipe the request.
    if (m_screen.StopsAnyTime() && m_engine.StopRequested()) {
        // Stopped while gathering: no file is converted.
        EndRun();
        RestoreRunButton();
        return;
    }
    if (m_bUpdate == 1)
        m_updateSources.Select(
            m_fileList, [this](const std::string& source) { return OverwriteNameOf(source); });
    // An empty list does not return early: the run goes on to EndRun and RestoreRunButton, which
    // reset the state and the caption.
    if (m_fileList.Empty()) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNothingToDo, Application::kTitle);
    }
    SetUpConversion();
    ConvertFiles(text::kRunBinaryCaption);

    EndRun();
    RestoreRunButton();
}

// ReportRunEnded comes last, when running is 0 and the list is empty, so the screen hears of the
// end with the state already reset. Clearing m_fileList also closes its temporary file.
void RunController::EndRun() {
    m_screen.SetStatusLine1(text::kRunEnded);
    m_screen.SetStatusLine2("");
    if (IsOn(m_settings.GetInt(setting::kEnableBeep))) m_screen.Beep();
    m_engine.ClearTagTable();
    m_screen.ShowSwitches();
    m_app.running = 0;
    m_fileList.Clear();
    m_updateSources.Clear();
    m_screen.ReportRunEnded();
}

// The caption follows the replace setting as read now, at the run's end, not as it was at the
// start.
void RunController::RestoreRunButton() {
    const bool replace = ReadingsOfReplace(m_settings.GetInt(setting::kReplace)).replaceCaption;
    m_screen.SetRunButtonCaption(replace ? text::kReplaceCaption : text::kDeleteCaption);
}

}  // namespace velmara
