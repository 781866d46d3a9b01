#pragma once
// What the existing-file dialog (template 104) does, without its widgets. The window's dialog
// shows these states and calls one method per event; the check boxes' states and the edit's text
// are the members below, read back into the widgets after every call.
//
// The three action boxes (118 numbering, 120 overwrite, 123 new extension) behave like radio
// buttons: exactly one is checked. "Do not ask again" (124) is never combined with 123. Escape
// and the close box do nothing: only OnOK ends the dialog.

#include <string>
#include <string_view>

#include "RunScreen.h"
#include "SettingsStore.h"

namespace velmara {

class ExistFileDialogLogic {
public:
    // `existing` is the output path that is taken; the dialog shows it (static 126).
    ExistFileDialogLogic(SettingsStore& settings, RunScreen& screen, std::string existing);

    // Preselects the action of "Verify" / "Mode" and offers "Verify" / "NewExt".
    void OnInitDialog();
    // A click on an action box or on 124; `checked` is the box's state after the click.
    void OnAutoClicked(bool checked);
    void OnOverwriteClicked(bool checked);
    void OnChangeExtClicked(bool checked);
    void OnNoAskClicked(bool checked);
    // The text of 117 changed: "html" in any case is refused on the spot and the text emptied.
    void OnNewExtChanged(std::string_view text);
    // Stores the chosen action and the new extension under "Verify"; false (with "Error!!")
    // when no action box is checked, and the dialog stays open.
    bool OnOK();

    // The chosen action from the checks (0 numbering, 1 new extension, 2 overwrite) with the
    // extension and the do-not-ask state, as the naming step reads them after OK.
    ExistFileAnswer Answer() const;

    const std::string m_strName;
    bool m_bAuto = false;       // 118
    bool m_bOverwrite = false;  // 120
    bool m_bChangeExt = false;  // 123
    bool m_bNoAsk = false;      // 124
    std::string m_strNewExt;    // 117
    // The action stored under "VerifyMode": read when the dialog opens, written by OK.
    ExistingFileAction m_action = ExistingFileAction::kNumber;

private:
    // Clicking box `clicked` (now `checked`): it becomes the only checked one, and the last
    // checked box cannot be cleared.
    void RadioRule(bool& clicked, bool checked, bool& other1, bool& other2);

    SettingsStore& m_settings;
    RunScreen& m_screen;
};

}  // namespace velmara
