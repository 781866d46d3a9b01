#pragma once
// The main form (template 2): the directory, drive, pattern and file lists, the per-run
// switches and the run button. It is the screen of the run it holds.

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QtMessagePump.h"
#include "RunController.h"
#include "RunFailures.h"
#include "RunScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmara {

class CPreviewDlg;
class ShortTextComboBox;

class CVelmaraFormView : public QWidget, public RunScreen {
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

    // Whether runs handle the window's events while they convert (on from the start). A bench
    // entry point: the pump bench times a run without them.
    void SetPumping(bool on) {
        m_pumping = on;
        m_pump = {};
    }

    // RunScreen.
    bool Pumps() const override { return m_pumping; }
    void PumpOneMessage() override { m_pump.PumpOneMessage(); }
    void SetStatusLine1(std::string_view text) override;
    void SetStatusLine2(std::string_view text) override;
    void SetRunButtonCaption(std::string_view text) override;
    void Beep() override;
    void ShowMessage(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ExistFileAnswer AskExistingFile(std::string_view existing) override;
    void ReportFileError(const FileError& error) override;
    void ReportNotConverted(std::string_view path, int error) override;
    void ReportNoOutputName(std::string_view path) override;
    void ReportNotListed(std::string_view directory, int error) override;
    void ReportRunEnded() override;
    void ReportProfileGap(std::string_view profilePath, ProfileGap gap) override;
    std::vector<std::string> SelectedDirectoryItems() override;
    FormSwitches TakeSwitches() override;
    FormSwitches Switches() override { return m_switches; }
    void ShowSwitches() override { UpdateData(false); }

    // The run of the run button and of dropped files, and the engine it holds.
    RunController& Run() { return m_run; }
    // The form's fields that runs read.
    const FormSwitches& FormFields() const { return m_switches; }

    int m_bShreExt = 0;

signals:
    // The 変換, TIME or English switch or the column count changed on the screen.
    void SwitchesEdited();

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
    // The preview of the selected file, or of the list's first.
    void OnPreview();
    // The form's switches as the controls show them now, without taking them into the fields.
    FormSwitches ShownSwitches() const;

    // Copies the form's controls into its fields (true) or the fields into the controls (false).
    void UpdateData(bool saveAndValidate);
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

    Application& m_app;
    QtMessagePump m_pump;
    bool m_pumping = true;
    FormSwitches m_switches;
    RunController m_run;
    RunFailures m_failures;  // of the run going, or of none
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

    // The selection of the file list, kept by UpdateData so that the list shows it again after
    // it is filled anew.
    std::string m_strSelectedFile;
    // The preview window, made at its first use and kept.
    CPreviewDlg* m_preview = nullptr;
};

}  // namespace velmara
