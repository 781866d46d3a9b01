// The form's lists and what the user does with them: drives, directories, patterns and files.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <cstdio>

#include "CVelmaraFormView.h"
#include "DirectoryListing.h"
#include "Flags.h"
#include "FormItems.h"
#include "MountPoints.h"
#include "NameBox.h"
#include "PathLine.h"
#include "ProfileSchema.h"
#include "ShortTextComboBox.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace {
constexpr std::string_view kAllFiles = "*.*";
constexpr std::string_view kUpItem = "[..]";
constexpr int kUserPatternCount = 10;

// Both tables keep the same length and order, because OnShortExt swaps one for the other and then
// selects by index: place 0 is "*.html" in one and "*.htm" in the other.
constexpr std::string_view kLongPatterns[] = {"*.html", "*.shtml", "*.txt", "*.cgi", "*.*"};
constexpr std::string_view kShortPatterns[] = {"*.htm", "*.sht", "*.txt", "*.cgi", "*.*"};
}  // namespace

void CVelmaraFormView::RefreshDirList() {
    m_dirList->clear();
    NameBox names;
    for (const DirEntry& entry : ListDirectory(m_switches.m_strDir + std::string(kAllFiles)))
        if (entry.attributes == kAttrDirectory && entry.name != ".")
            names.Add("[" + entry.name + "]");
    // Below the root the way up is offered also where the directory cannot be listed (removed
    // meanwhile, unreadable): the user is never shut in.
    if (m_switches.m_strDir != "/" && !names.Contains(kUpItem)) names.Add(std::string(kUpItem));
    for (const std::string& item : names.Names()) AddItem(*m_dirList, item);
}

void CVelmaraFormView::RefreshFileList() {
    m_fileList->clear();
    NameBox names;
    // Directory and pattern are joined without a separator, so m_strDir has to end with "/".
    // OnDriveChange and OnDirDblClk keep it that way.
    names.AddListed(m_switches.m_strDir + m_switches.m_strFileName);
    for (const std::string& name : names.Names()) AddItem(*m_fileList, name);
}

QString CVelmaraFormView::SelectionCountText() const {
    return FromUtf8(res::kSelectionCount).arg(m_fileList->count());
}

void CVelmaraFormView::ShowSelectionCount() {
    ShowPathLine(*m_statusLine1, SelectionCountText());
    ShowPathLine(*m_statusLine2, QString());
}

// Appends without clearing, so a caller that refills the box clears it first, as OnShortExt does.
// Empty user patterns leave no gap: when only number 3 is set, it lands at index 5, right after
// the five fixed ones.
void CVelmaraFormView::FillPatternCombo() {
    for (std::string_view pattern : IsOn(m_bShreExt) ? kShortPatterns : kLongPatterns)
        AddItem(*m_patternCombo, std::string(pattern));
    for (int n = 1; n <= kUserPatternCount; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, setting::kUserPatternFormat.data(), n);
        const std::string pattern = m_app.Settings().GetString(section::kInitial, key, "");
        if (!pattern.empty()) AddItem(*m_patternCombo, pattern);
    }
}

void CVelmaraFormView::FillDriveCombo() {
    m_driveCombo->clear();
    for (const std::string& point : RealMountPoints()) AddMountPoint(*m_driveCombo, point);
    // The file system that really holds the directory, which may be a virtual one not offered.
    const std::string holding = MountPointHolding(AllMountPoints(), m_switches.m_strDir);
    // FindEntry also gives -1 when the holding file system is not among those offered, and the box
    // then shows no choice.
    m_driveCombo->setCurrentIndex(holding.empty() ? -1 : FindEntry(*m_driveCombo, holding));
}

void CVelmaraFormView::OnDriveChange() {
    const int index = m_driveCombo->currentIndex();
    // With no entry chosen the directory stays as it is; the lists are read again. The entry
    // holding the directory keeps it, unless it cannot be listed: then it goes to the root too.
    if (index >= 0) {
        const std::string point = ItemBytes(*m_driveCombo, index);
        if (point != MountPointHolding(AllMountPoints(), m_switches.m_strDir) ||
            !CanListDirectory(m_switches.m_strDir))
            m_switches.m_strDir = point.ends_with('/') ? point : point + "/";
    }
    RefreshDirList();
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnDirDblClk() {
    // Without a current item the bytes are empty, neither branch applies, and the lists are just
    // read again.
    const std::string item = ItemBytes(m_dirList->currentItem());
    if (item == kUpItem) {
        // Cut at the last "/" and just after the one before it: /A/B/ becomes /A/, /A/ becomes /.
        const size_t last = m_switches.m_strDir.rfind('/');
        // At the root, "/" has its only slash at 0, so rest is empty, no previous slash is found,
        // and the result is "/" again.
        if (last != std::string::npos) {
            std::string rest = m_switches.m_strDir.substr(0, last);
            const size_t previous = rest.rfind('/');
            m_switches.m_strDir =
                previous == std::string::npos ? rest + "/" : rest.substr(0, previous + 1);
        }
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        // The name is everything between the brackets: Linux names may contain "]" themselves.
        m_switches.m_strDir += item.substr(1, item.size() - 2) + "/";
    }
    // Names keep their case: the file system tells them apart.
    RefreshDirList();
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnFileDblClk() {
    const QListWidgetItem* item = m_fileList->currentItem();
    if (!item) return;
    // The bytes are copied before RefreshFileList, whose clear() deletes the item. The name now
    // serves as the pattern, so the list narrows to what it matches.
    m_switches.m_strFileName = ItemBytes(item);
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnPatternSelChange() {
    UpdateData(true);
    m_fileList->clear();
    const int index = m_patternCombo->currentIndex();
    if (index >= 0) {
        // The pattern comes from the entry's stored bytes, replacing whatever UpdateData(true)
        // took from the box's text.
        m_switches.m_strFileName = ItemBytes(*m_patternCombo, index);
        UpdateData(false);
    }
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnPatternEditUpdate() {
    UpdateData(true);
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnShortExt() {
    UpdateData(true);
    const int index = SelectedPatternIndex();
    m_patternCombo->clear();
    m_app.Settings().PutInt(setting::kShreExt, m_bShreExt);
    FillPatternCombo();
    m_patternCombo->setCurrentIndex(index);
    // The list and the count follow what the pattern box now reads, which the run takes.
    UpdateData(true);
    RefreshFileList();
    ShowSelectionCount();
    UpdateData(false);
}

void CVelmaraFormView::OnTimeMode() {
    UpdateData(true);
    if (IsOn(m_switches.m_bTimeMode)) {
        m_mmddyyCheck->setEnabled(true);
        m_yymmddLabel->setEnabled(true);
    } else {
        // The date option depends on the time mode, so it goes off with it. UpdateData(false) then
        // brings the check box into line with the member.
        m_switches.m_bTimeRenDir = 0;
        m_mmddyyCheck->setEnabled(false);
        m_yymmddLabel->setEnabled(false);
        UpdateData(false);
    }
}

void CVelmaraFormView::OnMmddyy() {
    UpdateData(true);
    // The date option goes together with the subdirectory setting, so switching it on while that
    // setting is 0 asks the user. OnOptions asks the same from the other side, when the setting is
    // 0 after its dialog.
    if (IsOn(m_switches.m_bTimeRenDir) && m_app.Settings().GetInt(setting::kSubDir) == 0) {
        ConfirmSubDir();
        UpdateData(false);
    }
}

}  // namespace velmara
