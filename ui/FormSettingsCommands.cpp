// The form's menu commands that open the settings dialogs.

#include "CDiacriticsDlg.h"
#include "CExtendedDlg.h"
#include "COptionsDlg.h"
#include "CReplaceStringDlg.h"
#include "CVelmaraFormView.h"
#include "Flags.h"

namespace velmara {

void CVelmaraFormView::OnOptions() {
    COptionsDlg dialog(m_app.Settings(), window());
    UpdateData(true);
    if (dialog.exec() == QDialog::Accepted) {
        if (dialog.m_bSubDir == 0 && IsOn(m_switches.m_bTimeRenDir)) ConfirmSubDir();
        UpdateData(false);
    }
    // The dialog may have switched between delete and replace mode. During a run (the dialog
    // can be opened from the run's message pump) the button keeps its stop caption; the run's
    // end sets the idle one.
    if (m_app.running != 1) ShowIdleRunCaption();
}

void CVelmaraFormView::OnReplaceStrings() {
    CReplaceStringDlg dialog(m_app.Settings(), window());
    dialog.exec();
}

void CVelmaraFormView::OnDiacritics() {
    CDiacriticsDlg dialog(m_app.Settings(), window());
    dialog.exec();
}

void CVelmaraFormView::OnExtended() {
    CExtendedDlg dialog(m_app.Settings(), window());
    dialog.exec();
}

}  // namespace velmara
