// The run button's run: refusal, start, run parameters, gathering, conversion, end sequence.

#include "RunController.h"

#include "LeadingNumber.h"
#include "RunTexts.h"

namespace velmara {

RunController::RunController(Application& app, RunScreen& screen)
    : ConversionEngine(app.Settings()),
      m_excludeList(app.Settings()),
      m_app(app),
      m_screen(screen),
      m_naming(app.Settings(), screen) {}

void RunController::SetDryRun() {
    m_bDryRun = 1;
    m_bStoreFormState = 0;
    m_naming.SetDryRun();
}

bool RunController::NoSubdirectorySelected() {
    return m_settings.GetInt(setting::kPartial) == 1 && m_screen.SelectedDirectoryItems().empty();
}

void RunController::ReadRunParameters() {
    ReadLayoutOptions();
    m_bBinary = m_settings.GetInt(setting::kBinary);
    m_bEnglishWrap = m_bEnglish == 1 ? 1 : 0;
    m_nWrapColumns = m_bEnglish == 1 ? LeadingNumber(m_strColumns) : 0;
}

std::string RunController::MakeOutputName(std::string_view fileName) {
    return m_naming.MakeOutputName(fileName, m_strDir);
}

std::string RunController::MakeTreeOutputName(std::string_view sourcePath) {
    return m_naming.MakeTreeOutputName(sourcePath, m_strDir,
                                       m_bTimeMode == 1 && m_bTimeRenDir == 1);
}

void RunController::OnStartRun() {
    if (m_app.running == 1) {
        m_bStop = 1;
        return;
    }
    if (NoSubdirectorySelected()) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNoSubdirectorySelected, Application::kTitle);
        return;
    }

    m_app.running = 1;
    m_screen.SetRunButtonCaption(text::kStopCaption);
    m_screen.UpdateData(true);
    if (m_bStoreFormState == 1) {
        m_settings.PutString(setting::kPrevDir, m_strDir);
        m_settings.PutInt(setting::kTimeMode, m_bTimeMode);
        m_settings.PutInt(setting::kConv2Norm, m_bConv2Norm);
        m_settings.PutInt(setting::kTimeRenDir, m_bTimeRenDir);
    }
    ReadRunParameters();

    GatherFiles(m_strDir + m_strFileName);
    if (m_fileList.Empty()) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNothingToDo, Application::kTitle);
    }
    // A stop asked for while gathering is dropped here: gathering always runs to its end.
    PrepareConversion();
    ConvertFiles(text::kRunBinaryCaption);

    ReportEnd();
    m_tagTable.Clear();
    m_screen.UpdateData(false);
    m_app.running = 0;
    m_fileList.Clear();
    RestoreRunButton();
}

void RunController::ReportEnd() {
    m_screen.SetStatusLine1(text::kRunEnded);
    m_screen.SetStatusLine2("");
    if (m_settings.GetInt(setting::kEnableBeep) == 1) m_screen.Beep();
}

void RunController::RestoreRunButton() {
    m_screen.SetRunButtonCaption(m_settings.GetInt(setting::kReplace) != 0 ? text::kReplaceCaption
                                                                           : text::kDeleteCaption);
}

}  // namespace velmara
