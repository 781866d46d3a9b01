// The run over dropped files: the button run's file step over exactly the dropped paths, with
// the run parameters of the last button run (read anew before the first one), the form's
// switches as its fields hold them, and the tag table and "DelSpace" read anew.

#include "RunController.h"
#include "RunTexts.h"

namespace velmara {

void RunController::OnDropFiles(const std::vector<std::string>& paths) {
    if (m_app.running == 1) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kBusy, Application::kTitle);
        return;
    }
    m_app.running = 1;
    // From here on a moment without a profile keeps the settings read before it.
    const auto keep = m_settings.KeepLastReading();
    // Before the first button run there are no last parameters to keep: they are read as a
    // button run reads them, from the profile and the form's fields.
    if (!m_buttonRunDone) RefreshRunParameters();
    m_fileList.Assign(paths.begin(), paths.end());
    if (m_fileList.Empty()) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNothingToDo, Application::kTitle);
    }
    SetUpConversion();
    ConvertFiles(text::kDropBinaryCaption);

    EndRun();
}

}  // namespace velmara
