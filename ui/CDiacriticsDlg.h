#pragma once
// The entity table editor (template 109): the replacement text of each character reference,
// stored the moment it is typed when it is shorter than the reference (what the editor itself
// puts into a box is never stored, and what the user leaves untouched keeps its stored bytes); the
// default table; the copies between named and numbered rows. OK, Esc and the close box only close
// it.

#include <QDialog>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmara {

class SettingsStore;

class CDiacriticsDlg : public QDialog {
    Q_OBJECT

public:
    CDiacriticsDlg(SettingsStore& settings, QWidget* owner);

    // Shift-JIS texts: the reference as shown (without the key's "+") and its replacement.
    std::string m_strReference;
    std::string m_strReplace;

private:
    void OnInitDialog();
    void UpdateData(bool saveAndValidate);
    void OnEntityListDblClk();
    void OnReplaceChange();
    void OnDefaultTable();

    SettingsStore& m_settings;
    bool m_filling = false;  // the program is filling the boxes
    QPushButton* m_btnFont;
    QListWidget* m_listEntities;
    QLineEdit* m_entityEdit;
    QLineEdit* m_replaceEdit;
};

}  // namespace velmara
