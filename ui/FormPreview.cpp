// The form's preview command: the preview window on the selected file, following the switches.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "CPreviewDlg.h"
#include "CVelmaraFormView.h"
#include "FormItems.h"
#include "UiText.h"

namespace velmara {

// Reads four switches straight from their controls and the rest from m_switches, which stays
// unchanged because only the copy is written.
FormSwitches CVelmaraFormView::ShownSwitches() const {
    FormSwitches switches = m_switches;
    switches.m_bEnglish = m_englishCheck->isChecked() ? 1 : 0;
    switches.m_strColumns = ToSjis(m_columnsEdit->text());
    switches.m_bConv2Norm = m_conv2NormCheck->isChecked() ? 1 : 0;
    switches.m_bTimeMode = m_timeModeCheck->isChecked() ? 1 : 0;
    return switches;
}

void CVelmaraFormView::OnPreview() {
    if (m_preview == nullptr) {
        m_preview = new CPreviewDlg(
            m_app.Settings(), [this] { return ShownSwitches(); }, this);
        // Connected only when the window is created, so opening the preview again adds no second
        // refresh per edit.
        connect(this, &CVelmaraFormView::SwitchesEdited, m_preview, [this] {
            if (m_preview->isVisible()) m_preview->Refresh();
        });
    }
    const QListWidgetItem* selected = m_fileList->currentItem();
    // A list's current item need not be selected; the first row then stands in. An empty list has
    // no row 0, which leaves a null pointer and an empty path.
    if (selected == nullptr || !selected->isSelected()) selected = m_fileList->item(0);
    m_preview->ShowFile(selected ? m_switches.m_strDir + ItemBytes(selected) : std::string());
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

}  // namespace velmara
