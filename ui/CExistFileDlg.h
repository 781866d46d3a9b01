#pragma once
// The existing-file dialog (template 104): what to do with an output name that is taken. The
// rules are ExistFileDialogLogic's; this class shows its state and hands it every event.

#include <QDialog>

#include "ExistFileDialogLogic.h"

class QCheckBox;
class QLineEdit;

namespace velmara {

class CExistFileDlg : public QDialog {
    Q_OBJECT

public:
    CExistFileDlg(SettingsStore& settings, RunScreen& screen, std::string existing, QWidget* owner);

    ExistFileAnswer Answer() const { return m_logic.Answer(); }

protected:
    // Escape and the close box leave the dialog open: only OK ends it.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowState();
    void OnOK();

    ExistFileDialogLogic m_logic;
    QCheckBox* m_autoCheck;
    QCheckBox* m_overwriteCheck;
    QCheckBox* m_changeExtCheck;
    QCheckBox* m_noAskCheck;
    QLineEdit* m_newExtEdit;
};

}  // namespace velmara
