#include "CDirDlg.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "DirectoryListing.h"
#include "FormItems.h"
#include "MountPoints.h"
#include "NameBox.h"
#include "ResourceIds.h"
#include "UiText.h"

namespace velmara {

namespace {

namespace id = res::dirdlg;

constexpr std::string_view kAllFiles = "*.*";
// The parent entry ".." as FillSubDirs writes it, in brackets like every directory.
constexpr std::string_view kUpItem = "[..]";

// A subdirectory is listed unless it is hidden or a system entry; a read-only one is listed.
bool IsListedDirectory(const DirEntry& entry) {
    // Only "." is dropped by name; ".." passes and becomes the item for going up.
    return (entry.attributes & kAttrDirectory) &&
           !(entry.attributes & (kAttrHidden | kAttrSystem)) && entry.name != ".";
}

// Ordinary and read-only files only.
bool IsListedFile(const DirEntry& entry) {
    return !(entry.attributes & (kAttrDirectory | kAttrHidden | kAttrSystem));
}

}  // namespace

CDirDlg::CDirDlg(std::string selDir, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_strSelDir(std::move(selDir)) {
    const BuiltTemplate built = BuildDialog(res::kDirDialog, *this);
    m_selDirEdit = Control<QLineEdit>(built, id::kSelDirEdit);
    m_subDirList = Control<QListWidget>(built, id::kSubDirList);
    m_driveList = Control<QListWidget>(built, id::kDriveList);
    m_fileList = Control<QListWidget>(built, id::kFileList);
    // Mount points are longer than the drive letters the list was made for.
    m_driveList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    OnInitDialog();

    connect(m_subDirList, &QListWidget::itemDoubleClicked, this, [this] { OnSubDirDblClk(); });
    connect(m_driveList, &QListWidget::itemDoubleClicked, this, [this] { OnDriveDblClk(); });
    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(Control<QPushButton>(built, id::kCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

void CDirDlg::OnInitDialog() {
    CentreOnScreen(*this, parentWidget());
    // List moves and searches append names directly to the path, so it needs a closing "/". The
    // check keeps the root from becoming "//".
    if (m_strSelDir.empty()) {
        m_strSelDir = ToPathBytes(QDir::currentPath());
        if (!m_strSelDir.ends_with('/')) m_strSelDir += '/';
    }
    FillDrives();
    FillSubDirs();
    UpdateData(false);  // the file list stays empty until the first move
}

void CDirDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // Display text may not convert back to the same bytes, so while the box is unchanged the
        // original bytes are used.
        m_strSelDir = m_selDirEdit->text() == m_shownSelDir.text
                          ? m_shownSelDir.bytes
                          : ToPathBytes(m_selDirEdit->text());
        return;
    }
    // Text and bytes are remembered as a pair for that comparison.
    m_shownSelDir = {DisplayText(m_strSelDir), m_strSelDir};
    SetEditText(*m_selDirEdit, m_shownSelDir.text);
}

void CDirDlg::FillDrives() {
    m_driveList->clear();
    for (const std::string& point : RealMountPoints()) AddMountPoint(*m_driveList, point);
}

void CDirDlg::FillSubDirs() {
    m_subDirList->clear();
    NameBox names;
    for (const DirEntry& entry : ListDirectory(m_strSelDir + std::string(kAllFiles)))
        if (IsListedDirectory(entry)) names.Add("[" + entry.name + "]");
    // Below the root the way up is offered also where the directory cannot be listed.
    if (m_strSelDir != "/" && !names.Contains(kUpItem)) names.Add(std::string(kUpItem));
    for (const std::string& item : names.Names()) AddItem(*m_subDirList, item);
}

void CDirDlg::FillFiles() {
    m_fileList->clear();
    NameBox names;
    for (const DirEntry& entry : ListDirectory(m_strSelDir + std::string(kAllFiles)))
        if (IsListedFile(entry)) names.Add(entry.name);
    for (const std::string& name : names.Names()) AddItem(*m_fileList, name);
}

void CDirDlg::OnSubDirDblClk() {
    const std::string item = ItemBytes(m_subDirList->currentItem());
    if (item == kUpItem) {
        // Cut at the last "/" and just after the one before it: /A/B/ becomes /A/, /A/ becomes /.
        const size_t last = m_strSelDir.rfind('/');
        if (last != std::string::npos) {
            const std::string rest = m_strSelDir.substr(0, last);
            const size_t previous = rest.rfind('/');
            // For /A/B/, rest is /A/B and the cut gives /A/. For the root, rest is empty and has
            // no "/", so the result is "/" again.
            m_strSelDir = previous == std::string::npos ? rest + "/" : rest.substr(0, previous + 1);
        }
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        // Everything between the brackets: a Linux name may hold "]" itself.
        m_strSelDir += item.substr(1, item.size() - 2) + "/";
    }
    // Names keep their case: the file system tells them apart.
    FillSubDirs();
    // Both lists must be refilled after the path has changed, as they read m_strSelDir.
    FillFiles();
    UpdateData(false);
}

void CDirDlg::OnDriveDblClk() {
    const QListWidgetItem* item = m_driveList->currentItem();
    if (item) {
        const std::string point = ItemBytes(item);
        // The entry holding the directory keeps it, unless it cannot be listed.
        if (point != MountPointHolding(AllMountPoints(), m_strSelDir) ||
            !CanListDirectory(m_strSelDir))
            m_strSelDir = point.ends_with('/') ? point : point + "/";
    }
    FillSubDirs();
    FillFiles();
    UpdateData(false);
}

void CDirDlg::OnOK() {
    // Takes over typed text before the dialog closes, so the caller finds it in m_strSelDir.
    UpdateData(true);
    accept();
}

}  // namespace velmara
