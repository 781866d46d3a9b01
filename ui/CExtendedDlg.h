#pragma once
// The extended settings (template 110): the "Extended" keys of the profile, beyond the classic
// reading. It shows what the profile holds when it opens (an absent key as its default) and writes
// all eight keys at OK; Cancel, Esc and the close box write nothing.

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QComboBox;
class QLineEdit;

namespace velmara {

class SettingsStore;

class CExtendedDlg : public QDialog {
    Q_OBJECT

public:
    CExtendedDlg(SettingsStore& settings, QWidget* owner);

private:
    void OnOK();

    SettingsStore& m_settings;
    QComboBox* m_inputCombo;
    QComboBox* m_outputCombo;
    QComboBox* m_lineEndsCombo;
    QComboBox* m_unmappableCombo;
    QCheckBox* m_htmlCheck;
    QCheckBox* m_keepNamesCheck;
    // The HTML switch's tables ("Tables") and wrap ("Wrap").
    QComboBox* m_tablesCombo;
    QLineEdit* m_wrapEdit;
    // The list mark as shown (Shift-JIS): written back only when the user changed it.
    QLineEdit* m_listMarkEdit;
    std::string m_shownListMark;
};

}  // namespace velmara
