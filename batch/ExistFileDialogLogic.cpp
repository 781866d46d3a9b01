/*
 * Keeps the dialog's check boxes and extension text consistent while the user clicks and types.
 * OnInitDialog must come first, since it sets the one checked action that RadioRule then
 * preserves. Each click handler passes its own box first and the other two after it. Answer
 * derives the action from the boxes, and OnOK stores that action with the extension.
 */
#include "ExistFileDialogLogic.h"

#include "Application.h"
#include "RunTexts.h"
#include "SjisText.h"

namespace velmara {

ExistFileDialogLogic::ExistFileDialogLogic(SettingsStore& settings, RunScreen& screen,
                                           std::string existing)
    : m_strName(std::move(existing)), m_settings(settings), m_screen(screen) {}

void ExistFileDialogLogic::OnInitDialog() {
    m_action = ExistingFileActionOf(m_settings.GetInt(setting::kVerifyMode));
    // A hand-edited "html" meets the same refusal as a typed one.
    OnNewExtChanged(m_settings.GetString(setting::kVerifyNewExt));
    // The third box takes whatever the first two leave, so exactly one is checked from the start.
    m_bAuto = m_action == ExistingFileAction::kNumber;
    m_bOverwrite = m_action == ExistingFileAction::kOverwrite;
    m_bChangeExt = !m_bAuto && !m_bOverwrite;
}

void ExistFileDialogLogic::RadioRule(bool& clicked, bool checked, bool& other1, bool& other2) {
    clicked = checked;
    if (checked) {
        other1 = other2 = false;
    } else if (!other1 && !other2) {
        // Clearing the only checked box sets it again; the caller's member is changed through the
        // reference.
        clicked = true;
    }
}

void ExistFileDialogLogic::OnAutoClicked(bool checked) {
    RadioRule(m_bAuto, checked, m_bOverwrite, m_bChangeExt);
}

void ExistFileDialogLogic::OnOverwriteClicked(bool checked) {
    RadioRule(m_bOverwrite, checked, m_bAuto, m_bChangeExt);
}

void ExistFileDialogLogic::OnChangeExtClicked(bool checked) {
    RadioRule(m_bChangeExt, checked, m_bAuto, m_bOverwrite);
    // Choosing a new extension drops "do not ask again"; OnNoAskClicked keeps the pair apart from
    // the other side.
    if (checked) m_bNoAsk = false;
}

void ExistFileDialogLogic::OnNoAskClicked(bool checked) { m_bNoAsk = checked && !m_bChangeExt; }

void ExistFileDialogLogic::OnNewExtChanged(std::string_view text) {
    m_strNewExt = text;
    if (!EqualsNoCase(m_strNewExt, "html")) return;
    m_screen.Beep();
    m_screen.ShowMessage(text::kHtmlRefused, Application::kTitle);
    m_strNewExt.clear();
}

ExistFileAnswer ExistFileDialogLogic::Answer() const {
    const ExistingFileAction action = m_bAuto        ? ExistingFileAction::kNumber
                                      : m_bOverwrite ? ExistingFileAction::kOverwrite
                                                     : ExistingFileAction::kNewExtension;
    return {action, m_strNewExt, m_bNoAsk ? 1 : 0};
}

bool ExistFileDialogLogic::OnOK() {
    // All three boxes start false, so this holds if OnInitDialog has not run; without the test,
    // Answer would report a new extension.
    if (!m_bAuto && !m_bOverwrite && !m_bChangeExt) {
        m_screen.Beep();
        m_screen.ShowMessage(text::kNoActionChecked, Application::kTitle);
        return false;
    }
    m_action = Answer().m_action;
    // The do-not-ask state is not stored with these two; it leaves only through Answer.
    m_settings.PutInt(setting::kVerifyMode, StoredValue(m_action));
    m_settings.PutString(setting::kVerifyNewExt, m_strNewExt);
    return true;
}

}  // namespace velmara
