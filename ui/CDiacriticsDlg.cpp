#include "CDiacriticsDlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

#include "DialogSupport.h"
#include "EntityTable.h"
#include "ProfileSchema.h"
#include "ResourceIds.h"
#include "SettingsStore.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace id = res::diacritics;

CDiacriticsDlg::CDiacriticsDlg(SettingsStore& settings, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_settings(settings) {
    const BuiltTemplate built = BuildDialog(res::kDiacriticsDialog, *this);
    m_btnFont = Control<QPushButton>(built, id::kFontButton);
    m_listEntities = Control<QListWidget>(built, id::kEntityList);
    m_entityEdit = Control<QLineEdit>(built, id::kEntityEdit);
    m_replaceEdit = Control<QLineEdit>(built, id::kReplaceEdit);

    OnInitDialog();

    connect(m_listEntities, &QListWidget::itemDoubleClicked, this,
            [this] { OnEntityListDblClk(); });
    // Every change, also the text the editor loads for another reference.
    connect(m_replaceEdit, &QLineEdit::textChanged, this, [this] { OnReplaceChange(); });
    connect(Control<QPushButton>(built, id::kDefaultButton), &QPushButton::clicked, this,
            [this] { OnDefaultTable(); });
    connect(Control<QPushButton>(built, id::kNameToCodeButton), &QPushButton::clicked, this,
            [this] { CopyNamesToCodes(m_settings); });
    connect(Control<QPushButton>(built, id::kCodeToNameButton), &QPushButton::clicked, this,
            [this] { CopyCodesToNames(m_settings); });
    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] {
        UpdateData(true);
        accept();
    });
}

void CDiacriticsDlg::OnInitDialog() {
    UpdateData(false);
    CentreOnScreen(*this, parentWidget());
    // What the font button was meant for is not known; it stays visible and disabled.
    m_btnFont->setEnabled(false);
    FillSorted(*m_listEntities, EditableReferences(m_settings));
}

void CDiacriticsDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // What the user left untouched keeps the bytes it was read with.
        m_strReference = ToSjisKeeping(m_entityEdit->text(), m_strReference);
        m_strReplace = ToSjisKeeping(m_replaceEdit->text(), m_strReplace);
        return;
    }
    // Filling the boxes is no edit: the text box's change handler stores nothing meanwhile.
    const QScopedValueRollback filling(m_filling, true);
    SetEditText(*m_entityEdit, FromSjis(m_strReference));
    SetEditText(*m_replaceEdit, FromSjis(m_strReplace));
}

void CDiacriticsDlg::OnEntityListDblClk() {
    SelectedBytes(*m_listEntities, m_strReference);
    m_strReplace = m_settings.GetString(section::kDiacritics, EntityKeyOf(m_strReference), "");
    UpdateData(false);
}

void CDiacriticsDlg::OnReplaceChange() {
    if (m_filling) return;
    UpdateData(true);
    if (RefuseOutsideSjis(this, {m_entityEdit->text(), m_replaceEdit->text()}, false)) return;
    // Bytes are counted: a full-width character counts 2. The text stays as typed.
    if (!ReplacementFits(m_strReference, m_strReplace)) {
        ShowAppMessage(this, res::kReplacementTooLong);
        return;
    }
    if (!IsStorableReference(m_strReference)) {
        ShowAppMessage(this, res::kBadReference);
        return;
    }
    m_settings.PutString(section::kDiacritics, EntityKeyOf(m_strReference), m_strReplace);
}

void CDiacriticsDlg::OnDefaultTable() {
    ResetEntityDefaults(m_settings);
    // m_strReference is the reference of the last exchange, whatever the box shows now.
    if (!m_strReference.empty())
        m_strReplace = m_settings.GetString(section::kDiacritics, EntityKeyOf(m_strReference), "");
    UpdateData(false);
}

}  // namespace velmara
