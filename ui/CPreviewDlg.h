#pragma once
// The preview (template 111): one file converted into memory as a run would convert it now,
// shown as the output's text with the input's code, the output's size and its lines. A window
// beside the form, not modal: it converts again when asked to (the form's switches changed).
// It writes nothing and changes no setting.

#include <QDialog>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

#include "FormSwitches.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmara {

class SettingsStore;

class CPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // `switches` tells the form's switches as they are now.
    CPreviewDlg(SettingsStore& settings, std::function<FormSwitches()> switches, QWidget* owner);

    // Shows the file at `path` (the file system's bytes; empty: there is none), converted now.
    void ShowFile(std::string path);
    // Converts the file again, with the profile and the form's switches as they are now.
    void Refresh();

protected:
    // The text view takes what the window gains; the lines above it grow with its width.
    void resizeEvent(QResizeEvent* event) override;

private:
    SettingsStore& m_settings;
    std::function<FormSwitches()> m_switches;
    std::string m_path;
    QSize m_templateSize;
    QPushButton* m_closeButton;
    QLabel* m_fileName;
    QLabel* m_inputCode;
    QLabel* m_outputSize;
    QLabel* m_note;
    QPlainTextEdit* m_text;
    // The controls that follow the window's size, with their rectangles at the template's size.
    QRect m_closeRect, m_fileNameRect, m_outputSizeRect, m_noteRect, m_textRect;
};

}  // namespace velmara
