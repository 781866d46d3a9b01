/*
 * Loads the run options into plain fields, shows them in the controls and stores them again once
 * they pass the checks. UpdateData is the hinge: true copies controls to fields, false copies
 * fields to controls. A handler that changes a field reads the controls first and writes them back
 * afterwards, since writing back alone would undo what the user has set since the last exchange.
 * OnInitDialog fills everything before the handlers are connected. OnOK reads the controls, runs
 * its checks in order and reaches SaveSettings only when none of them has stopped it.
 */
#include "COptionsDlg.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Alerts.h"
#include "Ascii.h"
#include "CDirDlg.h"
#include "CGroupSelectDlg.h"
#include "DialogSupport.h"
#include "ExtendedChoices.h"
#include "Flags.h"
#include "LeadingNumber.h"
#include "OutputChoices.h"
#include "ProfileSchema.h"
#include "ReplacementGroups.h"
#include "ResourceIds.h"
#include "SettingsStore.h"
#include "SjisText.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace {

namespace id = res::options;

// The defaults the dialog shows, where they differ from those of the runs.
constexpr std::string_view kShownExt = "txt";

// A path as Windows writes it: with a backslash, or a drive letter and a colon in front.
bool WrittenTheWindowsWay(std::string_view path) {
    // "C:/out" has no backslash and is caught by the drive test; "/data\out" is caught by the
    // backslash alone. The size test keeps a one-character path from being indexed past its end.
    return path.find('\\') != std::string_view::npos ||
           (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':');
}

// Shared by the check while typing and the one at OK, so that both refuse the same extensions.
bool IsHtmlExtension(std::string_view ext) {
    return EqualsNoCase(ext, "htm") || EqualsNoCase(ext, "html");
}

// Reads the mark whether or not the box is enabled, so a greyed option keeps its value through
// every exchange.
int Flag(const QCheckBox* check) { return check->isChecked() ? 1 : 0; }

}  // namespace

COptionsDlg::COptionsDlg(SettingsStore& settings, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_settings(settings) {
    const BuiltTemplate built = BuildDialog(res::kOptionsDialog, *this);
    m_extEdit = Control<QLineEdit>(built, id::kExtEdit);
    m_numberCheck = Control<QCheckBox>(built, id::kNumberCheck);
    m_askCheck = Control<QCheckBox>(built, id::kAskCheck);
    m_overwriteCheck = Control<QCheckBox>(built, id::kOverwriteCheck);
    m_jisCheck = Control<QCheckBox>(built, id::kJisCheck);
    m_outDirEdit = Control<QLineEdit>(built, id::kOutDirEdit);
    m_eucCheck = Control<QCheckBox>(built, id::kEucCheck);
    m_dirStructureCheck = Control<QCheckBox>(built, id::kDirStructureCheck);
    m_deleteCheck = Control<QCheckBox>(built, id::kDeleteCheck);
    m_replaceCheck = Control<QCheckBox>(built, id::kReplaceCheck);
    m_curNameEdit = Control<QLineEdit>(built, id::kCurNameEdit);
    m_delSpaceCheck = Control<QCheckBox>(built, id::kDelSpaceCheck);
    m_subDirCheck = Control<QCheckBox>(built, id::kSubDirCheck);
    m_binaryCheck = Control<QCheckBox>(built, id::kBinaryCheck);
    m_partialCheck = Control<QCheckBox>(built, id::kPartialCheck);
    m_indentCheck = Control<QCheckBox>(built, id::kIndentCheck);
    m_numCheck = Control<QCheckBox>(built, id::kNumCheck);
    m_indentColsLabel = Control<QLabel>(built, id::kIndentColsLabel);
    m_indentColsEdit = Control<QLineEdit>(built, id::kIndentColsEdit);
    m_shortenCheck = Control<QCheckBox>(built, id::kShortenCheck);
    m_breakLimitEdit = Control<QLineEdit>(built, id::kBreakLimitEdit);
    m_breakLimitLabel = Control<QLabel>(built, id::kBreakLimitLabel);
    m_metaCheck = Control<QCheckBox>(built, id::kMetaCheck);

    // Runs before the connections below, so that filling the extension edit does not start
    // OnExtChange while the dialog is still being set up.
    OnInitDialog();

    // The boxes use clicked, which Qt sends for the user's action but not for setChecked. The
    // handlers and UpdateData can therefore set marks without calling each other in a loop.
    connect(m_numberCheck, &QCheckBox::clicked, this,
            [this] { OnModeClicked(m_numberCheck, m_askCheck, m_overwriteCheck); });
    connect(m_askCheck, &QCheckBox::clicked, this,
            [this] { OnModeClicked(m_askCheck, m_numberCheck, m_overwriteCheck); });
    connect(m_overwriteCheck, &QCheckBox::clicked, this,
            [this] { OnModeClicked(m_overwriteCheck, m_numberCheck, m_askCheck); });
    connect(m_extEdit, &QLineEdit::textChanged, this, [this] { OnExtChange(); });
    connect(Control<QPushButton>(built, id::kBrowseButton), &QPushButton::clicked, this,
            [this] { OnBrowse(); });
    // Replace and delete are opposites: a click on either gives the other the reverse mark.
    // OnInitDialog makes sure the pair starts out that way.
    connect(m_replaceCheck, &QCheckBox::clicked, this,
            [this] { m_deleteCheck->setChecked(!m_replaceCheck->isChecked()); });
    connect(m_deleteCheck, &QCheckBox::clicked, this,
            [this] { m_replaceCheck->setChecked(!m_deleteCheck->isChecked()); });
    connect(Control<QPushButton>(built, id::kSelectButton), &QPushButton::clicked, this,
            [this] { OnSelectGroup(); });
    connect(m_subDirCheck, &QCheckBox::clicked, this, [this] { OnSubDir(); });
    connect(m_dirStructureCheck, &QCheckBox::clicked, this, [this] { OnDirStructure(); });
    connect(m_partialCheck, &QCheckBox::clicked, this, [this] { OnPartial(); });
    connect(m_indentCheck, &QCheckBox::clicked, this, [this] { OnIndent(); });
    connect(m_shortenCheck, &QCheckBox::clicked, this, [this] { OnShortenBreaks(); });
    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(Control<QPushButton>(built, id::kCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Fills the fields from the settings, derives which controls are enabled, repairs combinations
// that the boxes cannot show, and only then copies the fields to the controls.
void COptionsDlg::OnInitDialog() {
    CentreOnScreen(*this, parentWidget());
    SettingsStore& s = m_settings;
    // Passes its own default, so a profile without the key shows "txt" here whatever default the
    // key has elsewhere.
    m_strExt = s.GetString(setting::kExt.section, setting::kExt.key, kShownExt);
    m_bDirStructure = s.GetInt(setting::kDirStructure);
    const int mode = s.GetInt(setting::kMode);
    m_bJisConv = s.GetInt(setting::kCharCodeConv);
    m_bEucConv = s.GetInt(setting::kEuc2Sjis);
    m_strOutDir = s.GetString(setting::kOutDir);
    m_bReplace = s.GetInt(setting::kReplace);
    m_bDelete = s.GetInt(setting::kDelete);
    m_bDeleteBlanks = s.GetInt(setting::kDelSpace);
    m_bSubDir = s.GetInt(setting::kSubDir);
    m_bAskBinary = s.GetInt(setting::kBinary);
    m_bPartial = s.GetInt(setting::kPartial);
    m_bIndentLists = s.GetInt(setting::kIndent);
    m_bNumberItems = s.GetInt(setting::kNum);
    m_strIndentCols = s.GetString(setting::kIndentCols);
    m_bShortenBreaks = s.GetInt(setting::kSucceedingLFOn);
    m_strBreakLimit = s.GetString(setting::kSucceedingLF.section, setting::kSucceedingLF.key,
                                  layout_default::kBlankLinesText);
    m_bMetaCharset = s.GetInt(setting::kMetaCode);

    m_breakLimitLabel->setEnabled(IsOn(m_bShortenBreaks));
    m_breakLimitEdit->setEnabled(IsOn(m_bShortenBreaks));
    m_indentColsLabel->setEnabled(IsOn(m_bIndentLists));
    m_indentColsEdit->setEnabled(IsOn(m_bIndentLists));
    // 161 is enabled in the template, so it is enabled whatever "SubDir" says.
    m_partialCheck->setEnabled(true);
    // The directory structure option needs one of the two directory options, so either of them is
    // enough to enable it. OnSubDir and OnPartial keep the same dependency after a click.
    m_dirStructureCheck->setEnabled(IsOn(m_bSubDir) || IsOn(m_bPartial));
    ShowInputCodeOverride();

    // One stored number is spread over three flags, one for each box. Since they all test the same
    // value, no two of them can be on together; SaveSettings folds them back into one number.
    m_bAsk = CollisionModeOf(mode) == CollisionMode::kAsk;
    m_bForceOverwrite = CollisionModeOf(mode) == CollisionMode::kOverwrite;
    m_bNumber = CollisionModeOf(mode) == CollisionMode::kNumber;
    // Equal values, both 0 or both 1, name no choice between the two. Delete wins then, so the
    // pair starts with exactly one mark, as the click handlers expect.
    if (m_bDelete == m_bReplace) {
        m_bDelete = 1;
        m_bReplace = 0;
    }
    m_strCurName = s.GetString(setting::kCurName.section, setting::kCurName.key, "");
    // The lookup above uses an empty default, so an absent key and an empty stored name both end
    // up as the built-in group.
    if (m_strCurName.empty()) m_strCurName = section::kBuiltinGroup;
    UpdateData(false);
}

// Copies every field in one direction or the other. It converts texts but refuses nothing; the
// checks belong to OnExtChange and OnOK. Any field changed by a handler is lost if the controls
// are read again before the fields have been written to them.
void COptionsDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strExt = ToSjis(m_extEdit->text());
        m_bForceOverwrite = Flag(m_overwriteCheck);
        m_bAsk = Flag(m_askCheck);
        m_bNumber = Flag(m_numberCheck);
        m_bJisConv = Flag(m_jisCheck);
        m_strOutDir = m_outDirEdit->text() == m_shownOutDir.text
                          ? m_shownOutDir.bytes
                          : ToPathBytes(m_outDirEdit->text());
        m_bEucConv = Flag(m_eucCheck);
        m_bDirStructure = Flag(m_dirStructureCheck);
        m_bDelete = Flag(m_deleteCheck);
        m_bReplace = Flag(m_replaceCheck);
        // The field's previous bytes are passed along with the text, unlike for the other
        // Shift-JIS texts, so this line depends on the field still holding the name last shown.
        m_strCurName = ToSjisKeeping(m_curNameEdit->text(), m_strCurName);
        m_bDeleteBlanks = Flag(m_delSpaceCheck);
        m_bSubDir = Flag(m_subDirCheck);
        m_bAskBinary = Flag(m_binaryCheck);
        m_bPartial = Flag(m_partialCheck);
        m_strIndentCols = ToSjis(m_indentColsEdit->text());
        m_bIndentLists = Flag(m_indentCheck);
        m_bNumberItems = Flag(m_numCheck);
        m_bShortenBreaks = Flag(m_shortenCheck);
        m_strBreakLimit = ToSjis(m_breakLimitEdit->text());
        m_bMetaCharset = Flag(m_metaCheck);
        return;
    }
    m_overwriteCheck->setChecked(IsOn(m_bForceOverwrite));
    m_askCheck->setChecked(IsOn(m_bAsk));
    m_numberCheck->setChecked(IsOn(m_bNumber));
    m_jisCheck->setChecked(IsOn(m_bJisConv));
    // Text and bytes are recorded together, and before the extension edit is set below: its change
    // handler reads the controls and compares the directory edit with this pair.
    m_shownOutDir = {DisplayText(m_strOutDir), m_strOutDir};
    SetEditText(*m_outDirEdit, m_shownOutDir.text);
    m_eucCheck->setChecked(IsOn(m_bEucConv));
    m_dirStructureCheck->setChecked(IsOn(m_bDirStructure));
    m_deleteCheck->setChecked(IsOn(m_bDelete));
    m_replaceCheck->setChecked(IsOn(m_bReplace));
    SetEditText(*m_curNameEdit, FromSjis(m_strCurName));
    m_delSpaceCheck->setChecked(IsOn(m_bDeleteBlanks));
    m_subDirCheck->setChecked(IsOn(m_bSubDir));
    m_binaryCheck->setChecked(IsOn(m_bAskBinary));
    m_partialCheck->setChecked(IsOn(m_bPartial));
    SetEditText(*m_indentColsEdit, FromSjis(m_strIndentCols));
    m_indentCheck->setChecked(IsOn(m_bIndentLists));
    m_numCheck->setChecked(IsOn(m_bNumberItems));
    m_shortenCheck->setChecked(IsOn(m_bShortenBreaks));
    SetEditText(*m_breakLimitEdit, FromSjis(m_strBreakLimit));
    m_metaCheck->setChecked(IsOn(m_bMetaCharset));
    // Last, because its change handler exchanges every control: they must be set by then.
    SetEditText(*m_extEdit, FromSjis(m_strExt));
}

// The box has already changed its mark when this runs. Ticking it clears the other two. Unticking
// the only marked box ticks it again, so a click can move the choice but never remove it.
void COptionsDlg::OnModeClicked(QCheckBox* clicked, QCheckBox* other1, QCheckBox* other2) {
    if (clicked->isChecked()) {
        other1->setChecked(false);
        other2->setChecked(false);
    } else if (!other1->isChecked() && !other2->isChecked()) {
        clicked->setChecked(true);
    }
}

// Looks at the stored input code once, while the dialog opens. An empty override enables both
// boxes and clears the tooltip.
void COptionsDlg::ShowInputCodeOverride() {
    const std::string_view chosen = InputCodeOverride(m_settings.GetString(setting::kInputCode));
    const QString tip =
        chosen.empty() ? QString() : FromUtf8(res::kInputCodeOverride).arg(FromUtf8(chosen));
    for (QCheckBox* box : {m_eucCheck, m_jisCheck}) {
        box->setEnabled(chosen.empty());
        box->setToolTip(tip);
    }
}

// Runs at every change of the extension edit. "htm" is refused at its third letter, so "html"
// cannot be typed to its end. The field is cleared and written back; the change this causes brings
// the handler here once more, with an empty text that passes at once.
void COptionsDlg::OnExtChange() {
    UpdateData(true);
    if (!IsHtmlExtension(m_strExt)) return;
    Alerts::Beep();
    ShowAppMessage(this, res::kExtRefusedWhileTyping);
    m_strExt.clear();
    UpdateData(false);
    m_extEdit->setFocus();
}

// The other controls are read before the chooser opens, so that showing the chosen directory does
// not reset them. A cancelled chooser changes nothing. The chosen path is not checked here but at
// OK.
void COptionsDlg::OnBrowse() {
    UpdateData(true);
    CDirDlg chooser(m_strOutDir, this);
    if (chooser.exec() != QDialog::Accepted) return;
    m_strOutDir = chooser.m_strSelDir;
    UpdateData(false);
}

void COptionsDlg::OnSelectGroup() {
    // The controls are read first, so that the exchange after the choice keeps what the user
    // has set since the last one.
    UpdateData(true);
    // Without user-defined groups there is nothing to choose from, so the user gets a message in
    // place of an empty chooser.
    if (m_settings.GetString(setting::kUserDefNames).empty()) {
        Alerts::Beep();
        ShowAppMessage(this, res::kOnlyReplaceGroup);
        return;
    }
    CGroupSelectDlg chooser(m_settings, m_strCurName, this);
    if (chooser.exec() != QDialog::Accepted) return;
    m_strCurName = chooser.m_strGroupName;
    UpdateData(false);
}

// Each click clears the two dependent options and then enables one of them. Ticking makes the
// directory structure available and greys the partial option; unticking does the reverse. The
// marks are cleared as well as greyed because a greyed box is still stored at OK.
void COptionsDlg::OnSubDir() {
    UpdateData(true);
    m_bDirStructure = 0;
    m_bPartial = 0;
    m_dirStructureCheck->setEnabled(IsOn(m_bSubDir));
    m_partialCheck->setEnabled(!IsOn(m_bSubDir));
    UpdateData(false);
}

// The directory structure stays available while this option or the subdirectory option is on. Its
// mark is cleared at every click, so the user has to choose it again for the new combination.
void COptionsDlg::OnPartial() {
    UpdateData(true);
    m_dirStructureCheck->setEnabled(IsOn(m_bPartial) || m_bSubDir != 0);
    m_bDirStructure = 0;
    UpdateData(false);
}

void COptionsDlg::OnDirStructure() {
    UpdateData(true);
    UpdateData(false);
}

// No field is changed here, so nothing needs writing back. The column text survives while it is
// greyed and is still stored at OK.
void COptionsDlg::OnIndent() {
    UpdateData(true);
    m_indentColsLabel->setEnabled(IsOn(m_bIndentLists));
    m_indentColsEdit->setEnabled(IsOn(m_bIndentLists));
}

// Works as OnIndent does, for the break limit. The limit is checked at OK even while its edit is
// greyed.
void COptionsDlg::OnShortenBreaks() {
    UpdateData(true);
    m_breakLimitLabel->setEnabled(IsOn(m_bShortenBreaks));
    m_breakLimitEdit->setEnabled(IsOn(m_bShortenBreaks));
}

// Works on the field and may change it, so OnOK must have read the controls just before. "C:\out"
// brings the warning and then fails as a relative path; "/data\out" brings the warning, passes and
// gains its final slash.
bool COptionsDlg::CheckOutputDirectory() {
    // An output directory is an absolute path ending in "/". A path written the Windows way
    // is only warned about; what follows decides whether it passes.
    if (WrittenTheWindowsWay(m_strOutDir)) {
        ShowAppMessage(this, res::kOutDirWindowsWay);
    } else if (m_strOutDir.empty()) {
        ShowAppMessage(this, res::kOutDirEmpty);
        return false;
    }
    // A Windows-style path skips the empty test above but not this one, which demands a leading
    // "/". Reading the last character below is valid because an empty path has been turned away by
    // now.
    if (m_strOutDir.empty() || m_strOutDir.front() != '/') {
        ShowAppMessage(this, res::kOutDirRelative);
        return false;
    }
    if (m_strOutDir.back() != '/') {
        ShowAppMessage(this, res::kOutDirNoFinalSlash);
        // A missing final slash is repaired, not refused: "/out" becomes "/out/". Only the field
        // changes, the edit still shows the typed text.
        m_strOutDir += '/';
    }
    return true;
}

// Tests the text of the edits, not the fields, because the fields have already been through the
// conversion to Shift-JIS. The output directory is left out, as it is kept in the file system's
// bytes. The focus goes to the edit that was refused.
bool COptionsDlg::CheckStorableTexts() {
    for (QLineEdit* edit : {m_extEdit, m_curNameEdit, m_indentColsEdit, m_breakLimitEdit}) {
        if (RefuseOutsideSjis(this, {edit->text()}, false)) {
            edit->setFocus();
            return false;
        }
    }
    if (!IsStorableGroupName(m_strCurName)) {
        // Two reasons share one refusal: a name that belongs to one of the program's own sections
        // gets a message of its own, any other unusable name the general one.
        ShowAppMessage(this, IsProgramSection(m_strCurName) ? res::kProgramSectionGroupName
                                                            : res::kBadGroupName);
        m_curNameEdit->setFocus();
        return false;
    }
    return true;
}

// Each failed check returns before anything is stored and leaves the dialog open. The directory
// comes first, then the extension, the break limit and the texts, so the user hears of one problem
// at a time.
void COptionsDlg::OnOK() {
    UpdateData(true);
    if (!CheckOutputDirectory()) return;
    if (m_strExt.empty()) {
        ShowAppMessage(this, res::kExtEmpty);
        m_extEdit->setFocus();
        return;
    }
    // Still needed beside the check while typing: an HTML extension already in the profile is
    // shown before that handler is connected and would otherwise pass unnoticed.
    if (IsHtmlExtension(m_strExt)) {
        Alerts::Beep();
        ShowAppMessage(this, res::kExtHtml);
        m_extEdit->setFocus();
        return;
    }
    // A negative limit is replaced by the default without a message. The dialog stays open so that
    // the user sees the new number and presses OK again.
    if (LeadingNumber(m_strBreakLimit) < 0) {
        m_strBreakLimit = std::string(layout_default::kBlankLinesText);
        UpdateData(false);
        return;
    }
    if (!CheckStorableTexts()) return;
    // Must come before the controls are read again. That read takes the directory from the edit
    // and would drop a final slash that the check has added to the field alone.
    SaveSettings();
    UpdateData(true);
    accept();
}

// Expects fields that have passed the checks in OnOK. Cutting off the directory's last character,
// for one, counts on a path that is not empty and ends in "/".
void COptionsDlg::SaveSettings() {
    SettingsStore& s = m_settings;
    s.PutInt(setting::kSucceedingLFOn, m_bShortenBreaks);
    s.PutString(setting::kSucceedingLF.section, setting::kSucceedingLF.key, m_strBreakLimit);
    // Folds the three boxes back into one number. Overwrite is what remains when neither of the
    // other two is on, so some valid mode is always stored.
    const int mode = StoredValue(IsOn(m_bNumber) ? CollisionMode::kNumber
                                 : IsOn(m_bAsk)  ? CollisionMode::kAsk
                                                 : CollisionMode::kOverwrite);

    // One level only; a failure shows later, when the runs cannot create their files there.
    const std::string dir = m_strOutDir.substr(0, m_strOutDir.size() - 1);
    // "/out/" is looked up and created as "/out". If anything of that name exists, nothing is
    // created. The root leaves an empty name, for which both calls fail without effect.
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) ::mkdir(dir.c_str(), 0777);

    // The remaining options are stored whether or not their controls are enabled. The flags are 0
    // or 1 here, since OnOK has just read them from the boxes.
    s.PutInt(setting::kIndent, m_bIndentLists);
    s.PutInt(setting::kNum, m_bNumberItems);
    s.PutString(setting::kIndentCols, m_strIndentCols);
    s.PutString(setting::kExt, m_strExt);
    s.PutInt(setting::kMode, mode);
    s.PutInt(setting::kCharCodeConv, m_bJisConv);
    s.PutInt(setting::kEuc2Sjis, m_bEucConv);
    s.PutString(setting::kOutDir, m_strOutDir);
    s.PutInt(setting::kDirStructure, m_bDirStructure);
    s.PutInt(setting::kReplace, m_bReplace);
    s.PutInt(setting::kDelete, m_bDelete);
    s.PutInt(setting::kDelSpace, m_bDeleteBlanks);
    s.PutInt(setting::kSubDir, m_bSubDir);
    s.PutInt(setting::kBinary, m_bAskBinary);
    s.PutInt(setting::kPartial, m_bPartial);
    s.PutInt(setting::kMetaCode, m_bMetaCharset);
    s.PutString(setting::kCurName, m_strCurName);
}

}  // namespace velmara
