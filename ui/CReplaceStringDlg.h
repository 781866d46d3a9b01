#pragma once
// The replacement-string editor (template 106): the text that replaces each tag of a group,
// the group's added tags, the list of group names and the group being edited. Every text is
// stored as it is typed (what the editor itself puts into a box is never stored, and what the
// user leaves untouched keeps its stored bytes); OK stores the tag lists, the group names and the
// current group, and Esc or the close box only the tag lists.

#include <QDialog>
#include <string>

#include "ReplacementGroups.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace velmara {

class SettingsStore;

class CReplaceStringDlg : public QDialog {
    Q_OBJECT

public:
    CReplaceStringDlg(SettingsStore& settings, QWidget* owner);

    // Shift-JIS texts.
    std::string m_strTag;
    std::string m_strReplace;
    std::string m_strGroupEdit;
    std::string m_strTagSel;
    std::string m_strSection;  // the group being edited
    GroupTagLists m_lists;     // its "UserDef0" and "UserDef1" as being built

public slots:
    // Esc and the close box.
    void reject() override;

private:
    void OnInitDialog();
    void UpdateData(bool saveAndValidate);
    void FillTagList();

    void OnTagListDblClk();
    void OnReplaceChange();
    void OnGroupListDblClk();
    void OnAddGroup();
    void OnDeleteGroup();
    void OnChangeGroup();
    void OnOK();

    // A beep and the message; the editor's boxes all come with a beep.
    void Refuse(std::string_view utf8Message);
    // Whether the typed group name can become a section and an item of "UserDefNames";
    // refuses it with a message when not.
    bool AcceptGroupName();

    SettingsStore& m_settings;
    bool m_filling = false;  // the program is filling the boxes
    QLineEdit* m_tagEdit;
    QListWidget* m_tagList;
    QLineEdit* m_replaceEdit;
    QLabel* m_groupName;
    QLineEdit* m_groupEdit;
    QListWidget* m_groupList;
};

}  // namespace velmara
