#pragma once
// The options dialog (template 103): the settings every run reads. It loads them all from the
// profile when it opens and writes them all back at OK once they pass the checks; Cancel, Esc
// and the close box write nothing.

#include <QDialog>
#include <string>

#include "DialogSupport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

class SettingsStore;

class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    COptionsDlg(SettingsStore& settings, QWidget* owner);

    // The fields, as the exchange with the controls leaves them. Flags hold 0 or 1; texts are
    // Shift-JIS, the output directory is the file system's bytes.
    std::string m_strExt;
    int m_bNumber = 0;
    int m_bAsk = 0;
    int m_bForceOverwrite = 0;
    int m_bJisConv = 0;
    std::string m_strOutDir;
    int m_bEucConv = 0;
    int m_bDirStructure = 0;
    int m_bDelete = 0;
    int m_bReplace = 0;
    std::string m_strCurName;
    int m_bDeleteBlanks = 0;
    int m_bSubDir = 0;  // what the caller looks at after OK
    int m_bAskBinary = 0;
    int m_bPartial = 0;
    std::string m_strIndentCols;
    int m_bIndentLists = 0;
    int m_bNumberItems = 0;
    int m_bShortenBreaks = 0;
    std::string m_strBreakLimit;
    int m_bMetaCharset = 0;

private:
    void OnInitDialog();
    // While the extended settings choose the input code, the EUC and JIS boxes have no effect:
    // they are greyed (keeping their marks, which OK stores as before) and their tooltip names
    // the choice that decides.
    void ShowInputCodeOverride();
    void UpdateData(bool saveAndValidate);

    // 118, 119 and 120: exactly one stays checked.
    void OnModeClicked(QCheckBox* clicked, QCheckBox* other1, QCheckBox* other2);
    void OnExtChange();
    void OnBrowse();
    void OnSelectGroup();
    void OnSubDir();
    void OnPartial();
    void OnDirStructure();
    void OnIndent();
    void OnShortenBreaks();
    void OnOK();

    // The output directory's checks at OK; false when the dialog must stay open.
    bool CheckOutputDirectory();
    // The texts that are stored as Shift-JIS and the group name; false when one is refused.
    bool CheckStorableTexts();
    void SaveSettings();

    SettingsStore& m_settings;
    QLineEdit* m_extEdit;
    QCheckBox* m_numberCheck;
    QCheckBox* m_askCheck;
    QCheckBox* m_overwriteCheck;
    QCheckBox* m_jisCheck;
    QLineEdit* m_outDirEdit;
    QCheckBox* m_eucCheck;
    QCheckBox* m_dirStructureCheck;
    QCheckBox* m_deleteCheck;
    QCheckBox* m_replaceCheck;
    QLineEdit* m_curNameEdit;
    QCheckBox* m_delSpaceCheck;
    QCheckBox* m_subDirCheck;
    QCheckBox* m_binaryCheck;
    QCheckBox* m_partialCheck;
    QCheckBox* m_indentCheck;
    QCheckBox* m_numCheck;
    QLabel* m_indentColsLabel;
    QLineEdit* m_indentColsEdit;
    QCheckBox* m_shortenCheck;
    QLineEdit* m_breakLimitEdit;
    QLabel* m_breakLimitLabel;
    QCheckBox* m_metaCheck;
    // The output directory as last shown: while the edit still shows that text, the field gets
    // those bytes back, also for a name that is not UTF-8.
    ShownPath m_shownOutDir;
};

}  // namespace velmara
