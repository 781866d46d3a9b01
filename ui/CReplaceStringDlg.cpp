/*
 * Edits one replacement group at a time: m_strSection names the group's settings section and
 * m_lists holds its added tags, so the two have to change together. Handlers pull the boxes into
 * the Shift-JIS fields with UpdateData(true), work on the fields and push them back with
 * UpdateData(false). Replacement texts go to the settings store at once, while added tags wait in
 * m_lists until StoreTagLists runs, on a change of group or when the dialog closes.
 */
#include "CReplaceStringDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

#include "Alerts.h"
#include "DialogSupport.h"
#include "FormItems.h"
#include "ProfileSchema.h"
#include "ResourceIds.h"
#include "SettingsStore.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace id = res::replace;

CReplaceStringDlg::CReplaceStringDlg(SettingsStore& settings, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_settings(settings) {
    const BuiltTemplate built = BuildDialog(res::kReplaceStringDialog, *this);
    m_tagEdit = Control<QLineEdit>(built, id::kTagEdit);
    m_tagList = Control<QListWidget>(built, id::kTagList);
    m_replaceEdit = Control<QLineEdit>(built, id::kReplaceEdit);
    m_groupName = Control<QLabel>(built, id::kGroupName);
    m_groupEdit = Control<QLineEdit>(built, id::kGroupEdit);
    m_groupList = Control<QListWidget>(built, id::kGroupList);

    // Runs before the signals are connected, so the first filling of the boxes reaches no handler.
    OnInitDialog();

    connect(m_tagList, &QListWidget::itemDoubleClicked, this, [this] { OnTagListDblClk(); });
    // Every change, also the text the editor loads for another tag.
    connect(m_replaceEdit, &QLineEdit::textChanged, this, [this] { OnReplaceChange(); });
    connect(m_groupList, &QListWidget::itemDoubleClicked, this, [this] { OnGroupListDblClk(); });
    connect(Control<QPushButton>(built, id::kAddButton), &QPushButton::clicked, this,
            [this] { OnAddGroup(); });
    connect(Control<QPushButton>(built, id::kDeleteButton), &QPushButton::clicked, this,
            [this] { OnDeleteGroup(); });
    connect(Control<QPushButton>(built, id::kChangeButton), &QPushButton::clicked, this,
            [this] { OnChangeGroup(); });
    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] { OnOK(); });
}

void CReplaceStringDlg::OnInitDialog() {
    m_strGroupEdit = m_settings.GetString(setting::kCurName);
    m_groupName->setText(FromSjis(m_strGroupEdit));
    m_strSection = m_strGroupEdit;
    FillTagList();
    FillSorted(*m_groupList, ListGroups(m_settings));
    UpdateData(false);
}

void CReplaceStringDlg::FillTagList() {
    // Overwrites m_lists, so tags added but not yet stored would be lost: OnChangeGroup calls
    // StoreTagLists before it comes here.
    m_lists = ReadTagLists(m_settings, m_strSection);
    FillSorted(*m_tagList, ListTags(m_lists));
}

void CReplaceStringDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // What the user left untouched keeps the bytes it was read with.
        m_strTag = ToSjisKeeping(m_tagEdit->text(), m_strTag);
        m_strReplace = ToSjisKeeping(m_replaceEdit->text(), m_strReplace);
        m_strGroupEdit = ToSjisKeeping(m_groupEdit->text(), m_strGroupEdit);
        // SelectedBytes leaves its output alone when nothing is selected, so the former selection
        // has to be cleared by hand.
        if (!SelectedBytes(*m_tagList, m_strTagSel)) m_strTagSel.clear();
        return;
    }
    // Filling the boxes is no edit: the text box's change handler stores nothing meanwhile.
    const QScopedValueRollback filling(m_filling, true);
    SetEditText(*m_tagEdit, FromSjis(m_strTag));
    SetEditText(*m_replaceEdit, FromSjis(m_strReplace));
    SetEditText(*m_groupEdit, FromSjis(m_strGroupEdit));
    SelectByPrefix(*m_tagList, m_strTagSel);
}

void CReplaceStringDlg::Refuse(std::string_view utf8Message) {
    Alerts::Beep();
    ShowAppMessage(this, utf8Message);
}

void CReplaceStringDlg::OnTagListDblClk() {
    UpdateData(true);
    // The text of the tag being left is stored, unless the profile could not hold it.
    if (!m_strTag.empty() &&
        !RefuseOutsideSjis(this, {m_tagEdit->text(), m_replaceEdit->text()}, true)) {
        if (IsStorableTag(m_strTag))
            m_settings.PutString(m_strSection, m_strTag, m_strReplace);
        else
            Refuse(res::kBadTag);
    }
    // m_strTag may change only now, after the old tag's text has been stored under it. Without a
    // selection it keeps its value and that tag's stored text is loaded again; a text refused
    // above is dropped by this load.
    std::string selected;
    if (SelectedBytes(*m_tagList, selected)) m_strTag = selected;
    m_strReplace = m_settings.GetString(m_strSection, m_strTag, "");
    UpdateData(false);
}

void CReplaceStringDlg::OnReplaceChange() {
    if (m_filling) return;
    UpdateData(true);
    if (m_strTag.empty()) {
        Refuse(res::kNoTagGiven);
        return;
    }
    if (RefuseOutsideSjis(this, {m_tagEdit->text(), m_replaceEdit->text()}, true)) return;
    // The first change of the text for an unknown tag adds the tag to m_lists; later changes find
    // it there and go straight to PutString. Tags already listed skip the IsStorableTag check.
    if (!HasTag(m_lists, m_strTag)) {
        const TagAddResult result =
            IsStorableTag(m_strTag) ? AddTag(m_lists, m_strTag) : TagAddResult{false, {}};
        if (!result.added) {
            Alerts::Beep();
            ShowAppMessage(
                this, result.message.empty() ? FromUtf8(res::kBadTag) : FromSjis(result.message));
            // Only the tag box is emptied, the typed text stays. Until a tag is entered, further
            // changes of the text end at kNoTagGiven.
            m_strTag.clear();
            UpdateData(false);
            return;
        }
        FillSorted(*m_tagList, ListTags(m_lists));
    }
    m_settings.PutString(m_strSection, m_strTag, m_strReplace);
}

// Only copies the name into the group box; the group being edited stays the same until
// OnChangeGroup runs.
void CReplaceStringDlg::OnGroupListDblClk() {
    if (!SelectedBytes(*m_groupList, m_strGroupEdit)) return;
    UpdateData(false);
}

// Judges m_strGroupEdit, so the caller must have run UpdateData(true). The Shift-JIS check comes
// first and reads the box itself, because the field holds text that is already converted.
bool CReplaceStringDlg::AcceptGroupName() {
    if (RefuseOutsideSjis(this, {m_groupEdit->text()}, true)) return false;
    if (IsStorableGroupName(m_strGroupEdit)) return true;
    Refuse(IsProgramSection(m_strGroupEdit) ? res::kProgramSectionGroupName : res::kBadGroupName);
    return false;
}

void CReplaceStringDlg::OnAddGroup() {
    UpdateData(true);
    if (FindName(ListBytes(*m_groupList), m_strGroupEdit)) {
        Refuse(res::kGroupListed);
        return;
    }
    if (!AcceptGroupName()) return;
    // The list widget is the only place that holds the new name until OnOK stores it; Esc drops
    // it.
    std::vector<std::string> groups = ListBytes(*m_groupList);
    groups.push_back(m_strGroupEdit);
    FillSorted(*m_groupList, std::move(groups));
}

void CReplaceStringDlg::OnDeleteGroup() {
    UpdateData(true);
    const auto found = FindName(ListBytes(*m_groupList), m_strGroupEdit);
    if (!found) {
        Refuse(res::kGroupNotListed);
        return;
    }
    // ListBytes keeps the row order, so the index found is the row. takeItem hands the item over
    // to the caller, hence the delete. Only the name leaves the list; the group's section in the
    // settings is not touched here.
    delete m_groupList->takeItem(static_cast<int>(*found));
}

void CReplaceStringDlg::OnChangeGroup() {
    UpdateData(true);
    if (!AcceptGroupName()) return;
    m_groupName->setText(FromSjis(m_strGroupEdit));
    // The lists must be stored while m_strSection still names the old group, and FillTagList must
    // run after it names the new one. In another order the old group's tags would be written into
    // the new section or be lost.
    StoreTagLists(m_settings, m_strSection, m_lists);
    m_strSection = m_strGroupEdit;
    FillTagList();
    // The tag and its text stay in their boxes and now belong to the new group: the next
    // change of the text stores it there.
    UpdateData(false);
}

void CReplaceStringDlg::OnOK() {
    StoreTagLists(m_settings, m_strSection, m_lists);
    StoreGroupNames(m_settings, ListBytes(*m_groupList));
    // Stores the group being edited, not m_strGroupEdit: a name typed without a change of group
    // does not become the current one.
    m_settings.PutString(setting::kCurName, m_strSection);
    accept();
}

void CReplaceStringDlg::reject() {
    // The typed texts are already in the settings, so their tags are stored here too. Added or
    // deleted group names and the choice of current group are dropped: a group deleted before Esc
    // is listed again at the next opening.
    StoreTagLists(m_settings, m_strSection, m_lists);
    QDialog::reject();
}

}  // namespace velmara
