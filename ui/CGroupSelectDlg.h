#pragma once
// The replacement-group chooser (template 108), opened from the options dialog: picks the
// current group from the list of groups and stores it as "Regist"/"CurName" at OK.

#include <QDialog>
#include <string>

class QLineEdit;
class QListWidget;

namespace velmara {

class SettingsStore;

class CGroupSelectDlg : public QDialog {
    Q_OBJECT

public:
    // `groupName` (Shift-JIS) is the name shown when the chooser opens.
    CGroupSelectDlg(SettingsStore& settings, std::string groupName, QWidget* owner);

    // The chosen group, read by the caller after OK.
    std::string m_strGroupName;

private:
    void UpdateData(bool saveAndValidate);
    void OnNameListDblClk();
    void OnOK();

    SettingsStore& m_settings;
    QLineEdit* m_nameEdit;
    QListWidget* m_nameList;
};

}  // namespace velmara
