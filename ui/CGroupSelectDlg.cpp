/*
 * Lets the user pick a group name by double-clicking a list or typing in an edit. Both ways meet
 * in m_strGroupName, which UpdateData exchanges with the edit. OnOK reads the edit last, so the
 * text standing there at that moment is what gets stored and what the caller reads.
 */
#include "CGroupSelectDlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "DialogSupport.h"
#include "ProfileSchema.h"
#include "ReplacementGroups.h"
#include "ResourceIds.h"
#include "SettingsStore.h"
#include "UiText.h"

namespace velmara {

namespace id = res::groupsel;

CGroupSelectDlg::CGroupSelectDlg(SettingsStore& settings, std::string groupName, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_strGroupName(std::move(groupName)), m_settings(settings) {
    const BuiltTemplate built = BuildDialog(res::kGroupSelectDialog, *this);
    m_nameEdit = Control<QLineEdit>(built, id::kNameEdit);
    m_nameList = Control<QListWidget>(built, id::kNameList);

    FillSorted(*m_nameList, ListGroups(m_settings));
    UpdateData(false);

    connect(m_nameList, &QListWidget::itemDoubleClicked, this, [this] { OnNameListDblClk(); });
    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(Control<QPushButton>(built, id::kCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

void CGroupSelectDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate)
        m_strGroupName = ToSjisKeeping(m_nameEdit->text(), m_strGroupName);
    else
        SetEditText(*m_nameEdit, FromSjis(m_strGroupName));
}

// A double click only copies the name into the edit; the dialog stays open until OK. If
// SelectedBytes reports false, the edit keeps its text.
void CGroupSelectDlg::OnNameListDblClk() {
    if (!SelectedBytes(*m_nameList, m_strGroupName)) return;
    UpdateData(false);
}

void CGroupSelectDlg::OnOK() {
    UpdateData(true);
    // An empty name is not stored: the dialog stays open with the focus in the edit.
    if (m_strGroupName.empty()) {
        m_nameEdit->setFocus();
        return;
    }
    m_settings.PutString(setting::kCurName, m_strGroupName);
    accept();
}

}  // namespace velmara
