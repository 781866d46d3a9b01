#pragma once
// The directory chooser (template 105): walks mount points and subdirectories. The caller
// hands in the starting directory and, after OK, takes back the text of the edit unchecked.

#include <QDialog>
#include <string>

#include "DialogSupport.h"

class QLineEdit;
class QListWidget;

namespace velmara {

class CDirDlg : public QDialog {
    Q_OBJECT

public:
    // `selDir` is the file system's bytes ending in "/", or "" for the working directory.
    CDirDlg(std::string selDir, QWidget* owner);

    std::string m_strSelDir;

private:
    void OnInitDialog();
    void UpdateData(bool saveAndValidate);
    void OnSubDirDblClk();
    void OnDriveDblClk();
    void OnOK();

    void FillDrives();
    void FillSubDirs();
    void FillFiles();

    QLineEdit* m_selDirEdit;
    QListWidget* m_subDirList;
    QListWidget* m_driveList;
    QListWidget* m_fileList;
    ShownPath m_shownSelDir;
};

}  // namespace velmara
