// The directory chooser: where it starts, what its three lists show, moving down, up and to
// another mount point, and what OK and Cancel hand back.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "CDirDlg.h"
#include "DialogTestSupport.h"
#include "FormItems.h"
#include "MountPoints.h"

using namespace velmara;
using namespace velmara::test;

namespace {

struct OpenChooser {
    OpenChooser(TestWindow& w, const QString& start) : dialog(start.toStdString(), &w.Frame()) {}
    QLineEdit* Edit() { return Child<QLineEdit>(&dialog, "selDirEdit"); }
    QListWidget* SubDirs() { return Child<QListWidget>(&dialog, "subDirList"); }
    QListWidget* Drives() { return Child<QListWidget>(&dialog, "driveList"); }
    QListWidget* Files() { return Child<QListWidget>(&dialog, "fileList"); }

    CDirDlg dialog;
};

// A tree with every kind of entry the lists tell apart.
void MakeTree(const TestFiles& files) {
    files.MakeDir("Sub/deep");
    files.MakeDir("alpha");
    files.MakeDir(".hidden");
    files.MakeDir("locked");
    files.MakeDir("a]b");
    files.Write("top.htm", "x");
    files.Write("Sub/page.htm", "x");
    files.Write("Sub/fixed.htm", "x");
    QCOMPARE(chmod(files.Path("Sub/fixed.htm").toLocal8Bit(), 0444), 0);  // read-only
    files.Write("Sub/.secret.htm", "x");                                  // hidden
    QCOMPARE(mkfifo(files.Path("Sub/pipe").toLocal8Bit(), 0644), 0);      // system
    QCOMPARE(symlink("/nonexistent", files.Path("Sub/dangling").toLocal8Bit()), 0);
    QCOMPARE(chmod(files.Path("locked").toLocal8Bit(), 0555), 0);  // a read-only directory
}

}  // namespace

class DirDlgTest : public QObject {
    Q_OBJECT

private slots:
    void startsInTheWorkingDirectoryWhenGivenNone();
    void startsInTheGivenDirectoryWithItsSubdirectories();
    void movesDownAndUpKeepingTheCaseOfNames();
    void driveListOffersTheMountPoints();
    void driveListShowsTheLastNameOfAMountPoint_data();
    void driveListShowsTheLastNameOfAMountPoint();
    void directoryThatCannotBeListedOffersTheWayUp();
    void okReturnsTheTypedTextCancelNothing();
};

void DirDlgTest::startsInTheWorkingDirectoryWhenGivenNone() {
    TestFiles files;
    files.MakeDir("here");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files.Dir()));
    TestWindow w;
    OpenChooser d(w, "");
    QDir::setCurrent(previous);
    QCOMPARE(d.dialog.windowTitle(), U("ディレクトリを選ぼう"));
    QCOMPARE(d.dialog.pos(), CentredPosition(&d.dialog));
    QCOMPARE(d.Edit()->text(), files.Dir());
    QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]", "[here]"}));
    QCOMPARE(d.Files()->count(), 0);
}

void DirDlgTest::startsInTheGivenDirectoryWithItsSubdirectories() {
    TestFiles files;
    MakeTree(files);
    TestWindow w;
    OpenChooser d(w, files.Dir());
    QCOMPARE(d.Edit()->text(), files.Dir());
    // A directory is listed whatever its mode and its name; sorted without regard to case.
    QCOMPARE(ItemTexts(d.SubDirs()),
             QStringList({"[..]", "[.hidden]", "[a]b]", "[alpha]", "[locked]", "[Sub]"}));
    QCOMPARE(d.Files()->count(), 0);  // until the first move
    chmod(files.Path("locked").toLocal8Bit(), 0755);
}

void DirDlgTest::movesDownAndUpKeepingTheCaseOfNames() {
    TestFiles files;
    MakeTree(files);
    TestWindow w;
    OpenChooser d(w, files.Dir());
    DoubleClickItem(d.SubDirs(), "[Sub]");
    QCOMPARE(d.Edit()->text(), files.Dir() + "Sub/");
    QCOMPARE(d.dialog.m_strSelDir, (files.Dir() + "Sub/").toStdString());
    QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]", "[deep]"}));
    // Ordinary and read-only files; no hidden file, pipe or dangling link.
    QCOMPARE(ItemTexts(d.Files()), QStringList({"fixed.htm", "page.htm"}));
    DoubleClickItem(d.SubDirs(), "[deep]");
    QCOMPARE(d.Edit()->text(), files.Dir() + "Sub/deep/");
    QCOMPARE(d.Files()->count(), 0);
    DoubleClickItem(d.SubDirs(), "[..]");
    DoubleClickItem(d.SubDirs(), "[..]");
    QCOMPARE(d.Edit()->text(), files.Dir());
    QCOMPARE(ItemTexts(d.Files()), QStringList({"top.htm"}));
    DoubleClickItem(d.SubDirs(), "[a]b]");  // the name between the first and the last bracket
    QCOMPARE(d.Edit()->text(), files.Dir() + "a]b/");
    chmod(files.Path("locked").toLocal8Bit(), 0755);
}

void DirDlgTest::driveListOffersTheMountPoints() {
    const std::vector<std::string> offered = RealMountPoints();
    if (std::find(offered.begin(), offered.end(), "/") == offered.end())
        QSKIP("the root file system is not offered on this machine");

    TestFiles files;
    files.MakeDir("inner");
    TestWindow w;
    OpenChooser d(w, files.Dir() + "inner/");
    // Each entry stands for its whole path and shows its last name, the whole path as tooltip.
    QListWidget* drives = d.Drives();
    QCOMPARE(drives->count(), static_cast<int>(offered.size()));
    for (int i = 0; i < drives->count(); ++i) {
        const QString point = QString::fromStdString(offered[i]);
        QCOMPARE(ItemBytes(drives->item(i)), offered[i]);
        QCOMPARE(drives->item(i)->text(), point == "/" ? point : point.section('/', -1));
        QCOMPARE(drives->item(i)->toolTip(), point == "/" ? QString() : point);
    }

    // The entry that holds the directory keeps it; the lists are read again.
    const std::string holding =
        MountPointHolding(AllMountPoints(), (files.Dir() + "inner/").toStdString());
    const auto held = std::find(offered.begin(), offered.end(), holding);
    if (held != offered.end()) {
        drives->setCurrentRow(static_cast<int>(held - offered.begin()));
        DoubleClickItem(drives, drives->currentItem()->text());
        QCOMPARE(d.Edit()->text(), files.Dir() + "inner/");
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]"}));
    }
    // Another one goes to its root: from /proc (a virtual file system) to "/".
    OpenChooser proc(w, "/proc/");
    DoubleClickItem(proc.Drives(), "/");
    QCOMPARE(proc.Edit()->text(), QStringLiteral("/"));
    QVERIFY(!ItemTexts(proc.SubDirs()).contains("[..]"));
    QVERIFY(ItemTexts(proc.SubDirs()).contains("[usr]"));
}

void DirDlgTest::driveListShowsTheLastNameOfAMountPoint_data() {
    QTest::addColumn<QString>("name");  // below the test's directory, which stands for a point
    QTest::addColumn<QString>("shown");
    QTest::newRow("one name") << "usb"
                              << "usb";
    QTest::newRow("long") << "yamada-shoten/backup-1996-12"
                          << "backup-1996-12";
    QTest::newRow("blank") << "yamada/USB DISK"
                           << "USB DISK";
    QTest::newRow("Japanese") << U("mnt/共有") << U("共有");
}

void DirDlgTest::driveListShowsTheLastNameOfAMountPoint() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    TestFiles files;
    files.MakeDir(name + "/inside");
    const QString point = files.Dir() + name;
    TestWindow w;
    OpenChooser d(w, files.Dir());
    QListWidget* drives = d.Drives();
    AddMountPoint(*drives, point.toStdString());
    QListWidgetItem* item = drives->item(drives->count() - 1);
    QCOMPARE(item->text(), shown);
    QCOMPARE(item->toolTip(), point);
    // The entry shows whole in the list.
    QVERIFY(drives->fontMetrics().horizontalAdvance(shown) <= drives->viewport()->width());
    // A double-click goes by the whole path.
    const QRect rect = drives->visualItemRect(item);
    QTest::mouseClick(drives->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(drives->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(d.Edit()->text(), point + "/");
    QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]", "[inside]"}));
}

void DirDlgTest::directoryThatCannotBeListedOffersTheWayUp() {
    // Directories that root cannot list either: one that is gone, one removed after it was
    // listed, and a file.
    TestFiles files;
    files.MakeDir("Sub");
    files.Write("page.htm", "x");
    TestWindow w;
    {
        OpenChooser d(w, files.Dir() + "gone/deeper/");
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]"}));
        DoubleClickItem(d.SubDirs(), "[..]");
        QCOMPARE(d.Edit()->text(), files.Dir() + "gone/");
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]"}));
        DoubleClickItem(d.SubDirs(), "[..]");
        QCOMPARE(d.Edit()->text(), files.Dir());
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]", "[Sub]"}));
        QCOMPARE(ItemTexts(d.Files()), QStringList({"page.htm"}));
    }
    {
        OpenChooser d(w, files.Dir());
        QVERIFY(QDir(files.Dir()).rmdir("Sub"));
        DoubleClickItem(d.SubDirs(), "[Sub]");
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]"}));
        QCOMPARE(d.Files()->count(), 0);
        DoubleClickItem(d.SubDirs(), "[..]");
        QCOMPARE(d.Edit()->text(), files.Dir());
    }
    {
        OpenChooser d(w, files.Path("page.htm/"));
        QCOMPARE(ItemTexts(d.SubDirs()), QStringList({"[..]"}));
    }
}

void DirDlgTest::okReturnsTheTypedTextCancelNothing() {
    TestFiles files;
    files.MakeDir("Sub");
    TestWindow w;
    {
        OpenChooser d(w, files.Dir());
        WhenEventsRun([&] {
            d.Edit()->setText(QStringLiteral("not/checked here"));
            Click(Child<QPushButton>(&d.dialog, "okButton"));
        });
        QCOMPARE(d.dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(d.dialog.m_strSelDir, std::string("not/checked here"));
    }
    {
        OpenChooser d(w, files.Dir());
        WhenEventsRun([&] {
            DoubleClickItem(d.SubDirs(), "[Sub]");
            Click(Child<QPushButton>(&d.dialog, "cancelButton"));
        });
        QCOMPARE(d.dialog.exec(), int(QDialog::Rejected));
    }
    {
        // A directory whose name is Shift-JIS, not UTF-8, comes back with its bytes.
        const QByteArray sjisName("\x95\x5C");  // 表
        const std::string dir = files.Dir().toStdString() + sjisName.toStdString() + "/";
        QCOMPARE(mkdir(dir.c_str(), 0755), 0);
        CDirDlg d(dir, &w.Frame());
        WhenEventsRun([&] { Click(Child<QPushButton>(&d, "okButton")); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.m_strSelDir, dir);
        // QTemporaryDir cannot remove a name that is not UTF-8; the test removes its own.
        QCOMPARE(rmdir(dir.c_str()), 0);
    }
}

QTEST_MAIN(DirDlgTest)
#include "DirDlgTest.moc"
