#pragma once
// The main form (template 2): the directory, drive, pattern and file lists, the per-run
// switches and the run button. It is the run's screen and carries the run and the engine.

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RunController.h"
#include "RunScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmara {

class ShortTextComboBox;

class CVelmaraFormView : public QWidget, public RunScreen, public RunController {
    Q_OBJECT

public:
    CVelmaraFormView(Application& app, QWidget* parent);
    ~CVelmaraFormView() override;

    // The form's set-up, once, after the frame has made the view its client area.
    void OnInitialUpdate();
    // The menu commands the form handles, by command id.
    std::map<int, std::function<void()>> CommandHandlers();
    // The size of the form in pixels. A test entry point: the frame sizes itself to the form.
    QSize FormSize() const { return m_formSize; }

    // RunScreen.
    void SetStatusLine1(std::string_view text) override;
    void SetStatusLine2(std::string_view text) override;
    void SetRunButtonCaption(std::string_view text) override;
    void Beep() override;
    void ShowMessage(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ExistFileAnswer AskExistingFile(std::string_view existing) override;
    void ReportFileError(const FileError& error) override;
    void ReportNotConverted(std::string_view path, int error) override;
    std::vector<std::string> SelectedDirectoryItems() override;
    void UpdateData(bool saveAndValidate) override;

    int m_bShreExt = 0;

protected:
    // Enter that the focused control leaves alone presses the run button, the form's default
    // button, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnDriveChange();
    void OnDirDblClk();
    void OnFileDblClk();
    void OnTimeMode();
    void OnMmddyy();
    void OnPatternSelChange();
    void OnPatternEditUpdate();
    void OnShortExt();
    // The menu's settings dialogs.
    void OnOptions();
    void OnReplaceStrings();
    void OnDiacritics();
    void OnExtended();

    void RefreshDirList();
    void RefreshFileList();
    void ShowSelectionCount();
    QString SelectionCountText() const;
    void FillPatternCombo();
    void FillDriveCombo();
    void ConfirmSubDir();
    void ShowIdleRunCaption();
    // The entry of the pattern list that the edit text stands for, or -1.
    int SelectedPatternIndex() const;

    QSize m_formSize;
    QPushButton* m_runButton;
    QComboBox* m_patternCombo;
    QListWidget* m_dirList;
    ShortTextComboBox* m_driveCombo;
    QCheckBox* m_englishCheck;
    QLineEdit* m_columnsEdit;
    QLineEdit* m_dirEdit;
    QListWidget* m_fileList;
    QLabel* m_statusLine1;
    QCheckBox* m_conv2NormCheck;
    QCheckBox* m_timeModeCheck;
    QLabel* m_statusLine2;
    QCheckBox* m_mmddyyCheck;
    QLabel* m_yymmddLabel;
    QCheckBox* m_shortExtCheck;

    std::string m_strSelectedFile;  // the selection of the file list (not used further)
};

}  // namespace velmara
