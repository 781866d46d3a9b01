// The main form: start-up, navigation, patterns, the TIME switches, runs and drops.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <csignal>

#include "DirectoryListing.h"
#include "MountPoints.h"
#include "ProfileSchema.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Rows come back in display order, so a comparison with an expected list checks the sorting as
// well as the content.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Reads the list entries and not the text in the edit box. A pattern that is typed or stored but
// not listed, such as the default "*.htm", does not show up here, so tests check currentText()
// separately.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// The first status line for n files: CountLine(2) starts with "2 個". Zero has no wording of its
// own.
QString CountLine(int n) { return U("%1 個のファイルが選択されています。").arg(n); }

// Finds the row by its full text, brackets included for a directory, and clicks the centre of its
// rectangle. visualItemRect() gives viewport coordinates, so the events go to the viewport and not
// to the list widget itself. The plain click comes first because the view takes a double click as
// one only on the row it last saw pressed.
void DoubleClick(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // A failed QVERIFY returns from this helper and not from the test that called it. The test is
    // marked as failed but runs on, so later failures may be mere consequences of this one.
    QVERIFY2(found.size() == 1, qPrintable(text));
    const QRect rect = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Opens the combo's list and chooses the entry with the keyboard, as a user does.
void ChooseEntry(QComboBox* combo, int index) {
    // An entry that is missing arrives here as -1, the result of findText() or of a currentIndex()
    // with nothing selected.
    QVERIFY(index >= 0);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // Moves the highlight inside the popup; the combo takes the entry over with the Return that
    // follows. This also works for the entry that is already current, which the drive tests use to
    // choose the same file system again.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(combo->currentIndex(), index);
}

// Sends a real drop of the files to the form, as a file manager does.
void DropUrls(QWidget* target, const QList<QUrl>& urls) {
    // The mime data lives on this stack frame and the events hold a pointer to it. Whatever the
    // form wants to convert after the drop event returns, it must have copied by then.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Qt delivers a drop only to a widget that accepted the drag entering it, so the enter event
    // goes first and its acceptance is checked. sendEvent() is synchronous: the form has handled
    // each event by the time the next line runs.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

// For names that a QString can hold. A name with other bytes needs a percent-encoded URL handed to
// DropUrls() directly.
void DropFiles(QWidget* target, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    DropUrls(target, urls);
}

// Returns a profile filler that makes the form start in the test's directory. It captures a copy
// of the path, not a reference to files, and can be called from a longer filler that adds further
// settings.
std::function<void(SettingsStore&)> InDir(const TestFiles& files) {
    const std::string dir = files.Dir().toStdString();
    return [dir](SettingsStore& s) { s.PutString(setting::kPrevDir, dir); };
}

}  // namespace

// Every test builds its own files, profile and window, so the tests share no members and do not
// depend on their order. The window is declared after the TestFiles and the AlertRecorder it works
// with, so it is destroyed before them. QtTest runs the private slots as tests and calls a slot
// ending in _data first to get the rows for the slot of the same name.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startUpOnEmptyProfile();
    void startUpOnFilledProfile();
    void startUpAsksTheSubdirectoryQuestion_data();
    void startUpAsksTheSubdirectoryQuestion();
    void listsFollowTheListingRules();
    void directoryNavigation();
    void driveComboGoesToTheRootOfAnotherFileSystem();
    void stalePrevDirStartsInTheWorkingDirectory_data();
    void stalePrevDirStartsInTheWorkingDirectory();
    void removedDirectoryStillOffersTheWayOut();
    void typingAPatternFiltersTheFileList();
    void choosingAPatternFromTheList();
    void doubleClickedFileBecomesThePattern();
    void shortExtensionToggleKeepsTheSelectedIndex();
    void shortExtensionOnAndOffFollowsThePatternBox();
    void timeModeEnablesMmddyy();
    void mmddyyAsksForSubdirectories_data();
    void mmddyyAsksForSubdirectories();
    void runStartedByAClick();
    void secondClickStopsTheRun();
    void enterPressesTheRunButton_data();
    void enterPressesTheRunButton();
    void enterInTheOpenPatternListOnlyChooses();
    void partialRunWithoutSelectionIsRefused();
    void japaneseNamesAreShownAndEntered();
    void writeErrorIsReported();
    void droppedFilesAreConverted();
    void droppedNameThatIsNotUtf8();
    void dropBeforeTheFirstButtonRunReadsTheListOptions();
    void dropDuringARunIsRefused();
};

// Without a stored directory the form starts in the working directory of the process, so the test
// changes that directory around the construction of the window. The files are written out of order
// and with mixed case, and c.html must stay out of the list because "*.htm" has to match the whole
// name.
void MainFormTest::startUpOnEmptyProfile() {
    TestFiles files;
    files.Write("b.htm", "<P>b");
    files.Write("A.htm", "<P>a");
    files.Write("c.html", "<P>c");
    files.MakeDir("sub");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files.Dir()));
    AlertRecorder alerts;
    TestWindow w;
    // The working directory belongs to the whole process, so it is put back as soon as the form
    // has read it. From here on the form has to rely on the path it took at start-up.
    QDir::setCurrent(previous);

    QCOMPARE(w.Find<QLineEdit>("dirEdit")->text(), files.Dir());
    QCOMPARE(Items(w.Find<QComboBox>("patternCombo")),
             QStringList({"*.html", "*.shtml", "*.txt", "*.cgi", "*.*"}));
    // The stored default "*.htm" stays the pattern; it is not the listed "*.html".
    QCOMPARE(w.Find<QComboBox>("patternCombo")->currentText(), QStringLiteral("*.htm"));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"A.htm", "b.htm"}));
    QCOMPARE(Items(w.Find<QListWidget>("dirList")), QStringList({"[..]", "[sub]"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(2));
    QCOMPARE(w.Find<QLabel>("statusLine2")->text(), QString());
    QCOMPARE(w.Find<QPushButton>("runButton")->text(), U("削除開始"));
    QCOMPARE(w.Find<QLineEdit>("columnsEdit")->text(), QStringLiteral("70"));
    for (const char* check :
         {"englishCheck", "conv2NormCheck", "timeModeCheck", "mmddyyCheck", "shortExtCheck"})
        QVERIFY2(!w.Find<QCheckBox>(check)->isChecked(), check);
    // The MMDDYY box and its label depend on the TIME mode, which is off in an empty profile.
    QVERIFY(!w.Find<QCheckBox>("mmddyyCheck")->isEnabled());
    QVERIFY(!w.Find<QLabel>("yymmddLabel")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("timeModeCheck")->isEnabled());

    // The file system that holds the test's directory is looked up among all mount points, while
    // the combo offers the real ones. A temporary directory may be on one that is not offered;
    // then nothing is selected and the index is -1.
    const std::string holding = MountPointHolding(AllMountPoints(), files.Dir().toStdString());
    const std::vector<std::string> offered = RealMountPoints();
    auto* drives = w.Find<QComboBox>("driveCombo");
    QCOMPARE(drives->count(), static_cast<int>(offered.size()));
    if (std::find(offered.begin(), offered.end(), holding) != offered.end())
        QCOMPARE(drives->currentText(), QString::fromStdString(holding));
    else
        QCOMPARE(drives->currentIndex(), -1);
    QVERIFY(alerts.alerts.empty());
    QCOMPARE(w.App().App().running, 0);
}

void MainFormTest::startUpOnFilledProfile() {
    TestFiles files;
    files.Write("notes.txt", "x");
    files.Write("page.htm", "x");
    AlertRecorder alerts;
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutString(setting::kFileName, "*.txt");
        s.PutInt(setting::kShreExt, 1);
        s.PutInt(setting::kTimeMode, 1);
        s.PutInt(setting::kConv2Norm, 1);
        s.PutInt(setting::kTimeRenDir, 1);
        s.PutInt(setting::kSubDir, 1);
        s.PutInt(setting::kReplace, 1);
        // The numbers of the user patterns have gaps: 2 and 10 are set, 1 and 3 to 9 are not. The
        // gaps must leave no blank entries, and the order is by number, so "*.dat" comes before
        // "n*" although "UserDef10" sorts before "UserDef2" as text.
        s.PutString(section::kInitial, "UserDef2", "*.dat");
        s.PutString(section::kInitial, "UserDef10", "n*");
    });

    auto* patterns = w.Find<QComboBox>("patternCombo");
    QCOMPARE(Items(patterns),
             QStringList({"*.htm", "*.sht", "*.txt", "*.cgi", "*.*", "*.dat", "n*"}));
    // A stored pattern that is in the list selects its entry, here the third one. In the test with
    // the empty profile "*.htm" is not listed and is shown as plain text.
    QCOMPARE(patterns->currentIndex(), 2);
    QCOMPARE(patterns->currentText(), QStringLiteral("*.txt"));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"notes.txt"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(1));
    // With kReplace set, the idle caption of the button is the one for replacing; the empty
    // profile shows the one for deleting.
    QCOMPARE(w.Find<QPushButton>("runButton")->text(), U("置換開始"));
    QVERIFY(w.Find<QCheckBox>("shortExtCheck")->isChecked());
    QVERIFY(w.Find<QCheckBox>("timeModeCheck")->isChecked());
    QVERIFY(w.Find<QCheckBox>("conv2NormCheck")->isChecked());
    QVERIFY(w.Find<QCheckBox>("mmddyyCheck")->isChecked());
    QVERIFY(w.Find<QCheckBox>("mmddyyCheck")->isEnabled());
    QVERIFY(w.Find<QLabel>("yymmddLabel")->isEnabled());
    QVERIFY(alerts.alerts.empty());  // "SubDir" is already 1: no question
}

void MainFormTest::startUpAsksTheSubdirectoryQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The stored profile asks for MMDDYY while subdirectories are off, so the form puts its question
// while it is being built. The answer must therefore be in the recorder before the window is
// constructed.
void MainFormTest::startUpAsksTheSubdirectoryQuestion() {
    QFETCH(bool, yes);
    TestFiles files;
    AlertRecorder alerts;
    alerts.answers = {yes};
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutInt(setting::kTimeRenDir, 1);  // with "TimeMode" 0 and "SubDir" 0
    });

    // The log has one entry for each alert in the order they came: the sound as "beep", a message
    // box as its caption and text joined by "|".
    QCOMPARE(alerts.Log(),
             QStringList({"beep", U("Velmara for Win16|サブディレクトリ名が処理対象になります。"
                                    "サブディレクトリ以下のファイルも処理しますか？")}));
    QCOMPARE(alerts.alerts.back().kind, Alert::Kind::Question);
    // The answer goes to the profile: yes turns "SubDir" on, no leaves it at 0.
    QCOMPARE(w.Profile().GetInt(setting::kSubDir), yes ? 1 : 0);
    // The TIME mode is off, so MMDDYY is cleared and disabled whatever the answer.
    QVERIFY(!w.Find<QCheckBox>("mmddyyCheck")->isChecked());
    QVERIFY(!w.Find<QCheckBox>("mmddyyCheck")->isEnabled());
}

// Six names here end in ".htm", and three of them belong in the file list. The directory goes to
// the other list, the hidden file and the pipe are left out, and a read-only file is listed even
// when it is hidden. Directories are listed whether or not they are hidden or read-only, and the
// pattern does not apply to them.
void MainFormTest::listsFollowTheListingRules() {
    TestFiles files;
    files.MakeDir("plain");
    files.MakeDir(".hidden");
    files.MakeDir("locked");
    QCOMPARE(chmod(files.Path("locked").toLocal8Bit(), 0555), 0);  // a directory: 0x10 alone
    files.MakeDir("dir.htm");                                      // a directory: 0x10
    files.Write("page.htm", "x");
    files.Write("fixed.htm", "x");
    QCOMPARE(chmod(files.Path("fixed.htm").toLocal8Bit(), 0444), 0);  // read-only: 0x01
    files.Write(".secret.htm", "x");                                  // hidden: 0x02
    files.Write(".kept.htm", "x");
    QCOMPARE(chmod(files.Path(".kept.htm").toLocal8Bit(), 0444), 0);  // hidden read-only: 0x03
    // A pipe matches the pattern by name. Opening one for reading blocks until a writer comes, so
    // listing must judge it by its attributes and not by its content.
    QCOMPARE(mkfifo(files.Path("pipe.htm").toLocal8Bit(), 0644), 0);  // system: 0x04
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutString(setting::kFileName, "*.htm");
    });

    QCOMPARE(Items(w.Find<QListWidget>("dirList")),
             QStringList({"[..]", "[.hidden]", "[dir.htm]", "[locked]", "[plain]"}));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")),
             QStringList({".kept.htm", "fixed.htm", "page.htm"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(3));
    chmod(files.Path("locked").toLocal8Bit(), 0755);
}

// Walks two levels down and back up, then into a directory with an awkward name. After each move
// the path must end in a slash, as the form joins and compares directories in that shape.
void MainFormTest::directoryNavigation() {
    TestFiles files;
    files.MakeDir("Sub/deep");
    // Shown in the list as "[a]b]". Only the outer brackets are decoration: a name cut at the
    // first "]" would be "a", which does not exist.
    files.MakeDir("a]b");
    files.Write("Sub/one.htm", "x");
    files.Write("Sub/two.htm", "x");
    files.Write("a]b/x.htm", "x");
    files.Write("top.htm", "x");
    TestWindow w(InDir(files));
    auto* dirs = w.Find<QListWidget>("dirList");
    auto* dirEdit = w.Find<QLineEdit>("dirEdit");
    // Puts text in the second line by hand, so that the check after the first move proves that a
    // change of directory clears it.
    w.Find<QLabel>("statusLine2")->setText("stale");

    DoubleClick(dirs, "[Sub]");
    QCOMPARE(dirEdit->text(), files.Dir() + "Sub/");  // the case is kept
    QCOMPARE(Items(dirs), QStringList({"[..]", "[deep]"}));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"one.htm", "two.htm"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(2));
    QCOMPARE(w.Find<QLabel>("statusLine2")->text(), QString());

    DoubleClick(dirs, "[deep]");
    QCOMPARE(dirEdit->text(), files.Dir() + "Sub/deep/");
    DoubleClick(dirs, "[..]");
    QCOMPARE(dirEdit->text(), files.Dir() + "Sub/");
    DoubleClick(dirs, "[..]");
    QCOMPARE(dirEdit->text(), files.Dir());
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"top.htm"}));

    // A name with a bracket of its own is entered whole.
    DoubleClick(dirs, "[a]b]");
    QCOMPARE(dirEdit->text(), files.Dir() + "a]b/");
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"x.htm"}));

    // The run uses the directory the form shows.
    QCOMPARE(w.View().FormFields().m_strDir, (files.Dir() + "a]b/").toStdString());
}

void MainFormTest::driveComboGoesToTheRootOfAnotherFileSystem() {
    const std::vector<std::string> offered = RealMountPoints();
    // Later steps choose "/" from the combo, which is possible only where the root file system is
    // among the entries offered.
    if (std::find(offered.begin(), offered.end(), "/") == offered.end())
        QSKIP("the root file system is not offered on this machine");

    // Choosing the entry of the directory's own file system keeps the directory.
    TestFiles files;
    files.MakeDir("inner");
    TestWindow here([&](SettingsStore& s) {
        s.PutString(setting::kPrevDir, (files.Dir() + "inner/").toStdString());
    });
    auto* hereDrives = here.Find<QComboBox>("driveCombo");
    // The index is -1 when the temporary directory is on a file system that the combo leaves out;
    // then there is no entry of its own to choose and this part is passed over.
    if (hereDrives->currentIndex() >= 0) {
        // Chooses the entry that is already selected. If the form went to the root of the file
        // system on every choice, the user would lose the directory "inner" here.
        ChooseEntry(hereDrives, hereDrives->currentIndex());
        QCOMPARE(here.Find<QLineEdit>("dirEdit")->text(), files.Dir() + "inner/");
    }

    // /proc is held by a virtual file system, which the combo does not offer: nothing is
    // selected, and choosing "/" goes to another file system's root.
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kPrevDir, "/proc/"); });
    auto* drives = w.Find<QComboBox>("driveCombo");
    QCOMPARE(drives->currentIndex(), -1);
    ChooseEntry(drives, drives->findText("/"));
    // The root is shown as a single slash: appending one to the mount point without a check would
    // give "//".
    QCOMPARE(w.Find<QLineEdit>("dirEdit")->text(), QStringLiteral("/"));
    QCOMPARE(w.View().FormFields().m_strDir, std::string("/"));
    const QStringList dirs = Items(w.Find<QListWidget>("dirList"));
    QVERIFY(!dirs.contains("[..]"));  // no way up from the root
    QVERIFY(dirs.contains("[usr]"));
    // How many files in the root match depends on the machine, so only the text after the number
    // is compared.
    QVERIFY(w.Find<QLabel>("statusLine1")->text().endsWith(U(" 個のファイルが選択されています。")));
}

// Three ways in which a stored directory can have become useless: it no longer exists, its name
// now belongs to a file, or one of its parents is a file.
void MainFormTest::stalePrevDirStartsInTheWorkingDirectory_data() {
    QTest::addColumn<QString>("prevDir");  // relative to the test's directory
    QTest::newRow("removed") << "gone/";
    QTest::newRow("a file") << "page.htm/";
    QTest::newRow("below a file") << "page.htm/sub/";
}

void MainFormTest::stalePrevDirStartsInTheWorkingDirectory() {
    QFETCH(QString, prevDir);
    TestFiles files;
    files.Write("page.htm", "x");
    // A second directory with other content. The lists below can then show whether the form fell
    // back to the working directory or listed the place where the stale path points: "[here]" and
    // w.htm exist only in this one.
    TestFiles working;
    working.MakeDir("here");
    working.Write("w.htm", "x");
    const QString previous = QDir::currentPath();
    // Must come before the window is built, as the form settles on its directory during
    // construction.
    QVERIFY(QDir::setCurrent(working.Dir()));
    TestWindow w([&](SettingsStore& s) {
        s.PutString(setting::kPrevDir, files.Path(prevDir).toStdString());
    });
    QDir::setCurrent(previous);
    QCOMPARE(w.Find<QLineEdit>("dirEdit")->text(), working.Dir());
    QCOMPARE(Items(w.Find<QListWidget>("dirList")), QStringList({"[..]", "[here]"}));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"w.htm"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(1));
    // The fallback also has to reach the form's fields and not just the edit box.
    QCOMPARE(w.View().FormFields().m_strDir, working.Dir().toStdString());
}

void MainFormTest::removedDirectoryStillOffersTheWayOut() {
    // A directory that cannot be listed, made so that root cannot list it either: it is removed
    // after the form has listed it.
    TestFiles files;
    files.MakeDir("Sub");
    files.MakeDir("Other");
    files.Write("top.htm", "x");
    TestWindow w(InDir(files));
    auto* dirs = w.Find<QListWidget>("dirList");
    auto* dirEdit = w.Find<QLineEdit>("dirEdit");
    QCOMPARE(Items(dirs), QStringList({"[..]", "[Other]", "[Sub]"}));
    // The list on the form was filled before this, so it still shows both rows and the test can
    // double-click one whose directory is gone.
    QVERIFY(QDir(files.Dir()).rmdir("Sub"));
    QVERIFY(QDir(files.Dir()).rmdir("Other"));

    DoubleClick(dirs, "[Sub]");
    // The form enters the removed directory and shows its path. The entry "[..]" has to be there
    // although nothing could be read, or the user would be stuck.
    QCOMPARE(dirEdit->text(), files.Dir() + "Sub/");
    QCOMPARE(Items(dirs), QStringList({"[..]"}));
    QCOMPARE(w.Find<QListWidget>("fileList")->count(), 0);
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(0));
    DoubleClick(dirs, "[..]");
    QCOMPARE(dirEdit->text(), files.Dir());
    // Going up reads the parent afresh, so the rows of both removed directories are gone now.
    QCOMPARE(Items(dirs), QStringList({"[..]"}));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"top.htm"}));

    // The entry of the file system holding the directory keeps a directory that can be listed
    // and goes to its root from one that cannot.
    auto* drives = w.Find<QComboBox>("driveCombo");
    // Kept because the same entry is chosen twice below, once from a directory that can be listed
    // and once from one that cannot.
    const int holding = drives->currentIndex();
    if (holding < 0) return;  // the test's directory is on a file system not offered
    files.MakeDir("Again");
    ChooseEntry(drives, holding);
    QCOMPARE(dirEdit->text(), files.Dir());
    // "Again" was made after the last listing. That it appears shows that choosing the current
    // entry reads the directory again while staying in it.
    QCOMPARE(Items(dirs), QStringList({"[..]", "[Again]"}));
    QVERIFY(QDir(files.Dir()).rmdir("Again"));
    DoubleClick(dirs, "[Again]");
    QCOMPARE(Items(dirs), QStringList({"[..]"}));
    // The same choice as above, but the form is now in a removed directory, so keeping the place
    // is no use and the choice leads to the root of the file system.
    ChooseEntry(drives, holding);
    const QString root = drives->itemText(holding);
    // The mount point "/" already ends in a slash and stays as it is; one such as "/home" is shown
    // as "/home/".
    QCOMPARE(dirEdit->text(), root.endsWith('/') ? root : root + "/");
}

// The list follows every keystroke without Return. The steps go through an empty pattern, which
// matches nothing, an unfinished one, a full one and one with "?".
void MainFormTest::typingAPatternFiltersTheFileList() {
    TestFiles files;
    files.Write("a.htm", "x");
    files.Write("b.txt", "x");
    files.Write("c.txt", "x");
    TestWindow w(InDir(files));
    QLineEdit* edit = w.Find<QComboBox>("patternCombo")->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(w.Find<QListWidget>("fileList")->count(), 0);
    QTest::keyClicks(edit, "*.t");
    // "*.t" is the beginning of the listed "*.txt". A box that completed the text while the user
    // types would already show both text files here.
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList());
    QTest::keyClicks(edit, "xt");
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"b.txt", "c.txt"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(2));
    QCOMPARE(edit->text(), QStringLiteral("*.txt"));
    QCOMPARE(w.View().FormFields().m_strFileName, std::string("*.txt"));
    // Turns "*.txt" into "*.tx?", where "?" stands for one character, so the same two files match
    // again through another pattern.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "?");
    QCOMPARE(edit->text(), QStringLiteral("*.tx?"));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"b.txt", "c.txt"}));
}

void MainFormTest::choosingAPatternFromTheList() {
    TestFiles files;
    files.Write("a.html", "x");
    files.Write("b.txt", "x");
    files.Write("c.cgi", "x");
    TestWindow w(InDir(files));
    auto* patterns = w.Find<QComboBox>("patternCombo");
    ChooseEntry(patterns, 0);
    QCOMPARE(patterns->currentText(), QStringLiteral("*.html"));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"a.html"}));
    // From here the keys go to the closed combo: Down moves from entry 0 to entry 4, one at a
    // time, and each move must act like a choice from the open list.
    patterns->setFocus();
    struct Step {
        Qt::Key key;
        const char* pattern;
        QStringList files;
    };
    // The entry "*.shtml" matches none of the files, which checks that the list is emptied and the
    // count falls to 0 before the next entry fills it again.
    const Step steps[] = {
        {Qt::Key_Down, "*.shtml", {}},
        {Qt::Key_Down, "*.txt", {"b.txt"}},
        {Qt::Key_Down, "*.cgi", {"c.cgi"}},
        {Qt::Key_Down, "*.*", {"a.html", "b.txt", "c.cgi"}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(patterns, step.key);
        QCOMPARE(patterns->currentText(), QString::fromLatin1(step.pattern));
        QCOMPARE(w.View().FormFields().m_strFileName, std::string(step.pattern));
        QCOMPARE(Items(w.Find<QListWidget>("fileList")), step.files);
        QCOMPARE(w.Find<QLabel>("statusLine1")->text(),
                 CountLine(static_cast<int>(step.files.size())));
    }
}

// Double-clicks the second of two files, so a form that took the first row instead would be
// noticed. The new pattern is the bare file name, which narrows the list to that one file.
void MainFormTest::doubleClickedFileBecomesThePattern() {
    TestFiles files;
    files.Write("first.htm", "x");
    files.Write("second.htm", "x");
    TestWindow w(InDir(files));
    DoubleClick(w.Find<QListWidget>("fileList"), "second.htm");
    QCOMPARE(w.Find<QComboBox>("patternCombo")->currentText(), QStringLiteral("second.htm"));
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"second.htm"}));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(1));
}

// The switch replaces the first two entries, "*.html" and "*.shtml", with "*.htm" and "*.sht" and
// leaves the others. The form must hold on to the position and not to the text, since "*.sht"
// cannot be found in the long list.
void MainFormTest::shortExtensionToggleKeepsTheSelectedIndex() {
    TestFiles files;
    files.Write("a.txt", "x");
    TestWindow w(InDir(files));
    auto* patterns = w.Find<QComboBox>("patternCombo");
    auto* shortExt = w.Find<QCheckBox>("shortExtCheck");
    ChooseEntry(patterns, 2);
    QCOMPARE(patterns->currentText(), QStringLiteral("*.txt"));

    Click(shortExt);
    QCOMPARE(Items(patterns), QStringList({"*.htm", "*.sht", "*.txt", "*.cgi", "*.*"}));
    QCOMPARE(patterns->currentIndex(), 2);
    QCOMPARE(patterns->currentText(), QStringLiteral("*.txt"));
    QCOMPARE(w.Profile().GetInt(setting::kShreExt), 1);
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({"a.txt"}));

    // Entry 1 differs between the two lists, unlike "*.txt" above: it must change from "*.sht" to
    // "*.shtml" when the switch goes off.
    ChooseEntry(patterns, 1);  // "*.sht"
    Click(shortExt);
    QCOMPARE(patterns->currentIndex(), 1);
    QCOMPARE(patterns->currentText(), QStringLiteral("*.shtml"));
    QCOMPARE(w.Profile().GetInt(setting::kShreExt), 0);
}

// Starts with "*.htm", which is not in the long list. Switching on and off does not lead back to
// the start: the pattern ends as "*.html", and the fields, the file list, the count and the next
// run must all agree on that.
void MainFormTest::shortExtensionOnAndOffFollowsThePatternBox() {
    TestFiles files;
    files.Write("a.htm", "<P>a</P>");
    files.Write("b.htm", "<P>b</P>");
    files.Write("c.html", "<P>c</P>");
    AlertRecorder alerts;
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutString(setting::kFileName, "*.htm");
    });
    auto* patterns = w.Find<QComboBox>("patternCombo");
    auto* shortExt = w.Find<QCheckBox>("shortExtCheck");
    auto* fileList = w.Find<QListWidget>("fileList");
    auto* line1 = w.Find<QLabel>("statusLine1");
    QCOMPARE(patterns->currentText(), QStringLiteral("*.htm"));
    QCOMPARE(Items(fileList), QStringList({"a.htm", "b.htm"}));

    struct Step {
        const char* pattern;
        QStringList files;
    };
    // The first click turns short extensions on, where "*.htm" is entry 0, so nothing changes for
    // the user. The second turns them off, where entry 0 is "*.html", so c.html takes the place of
    // the other two files.
    const Step steps[] = {{"*.htm", {"a.htm", "b.htm"}}, {"*.html", {"c.html"}}};
    for (const Step& step : steps) {
        Click(shortExt);
        QCOMPARE(patterns->currentText(), QString::fromLatin1(step.pattern));
        QCOMPARE(w.View().FormFields().m_strFileName, std::string(step.pattern));
        QCOMPARE(Items(fileList), step.files);
        QCOMPARE(line1->text(), CountLine(static_cast<int>(step.files.size())));
    }
    // The run takes the files the list shows.
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(line1->text(), U("作業終了しました。"));
    // Output names are in capitals with the extension TXT, so c.html gives C.TXT. An A.TXT would
    // mean that the run had used the earlier pattern.
    QVERIFY(files.Exists("C.TXT"));
    QVERIFY(!files.Exists("A.TXT"));
    QVERIFY(alerts.alerts.empty());
}

void MainFormTest::timeModeEnablesMmddyy() {
    TestFiles files;
    AlertRecorder alerts;
    // Used up when MMDDYY is ticked below: subdirectories are off in this profile, so the form
    // asks about them.
    alerts.answers = {true};
    TestWindow w(InDir(files));
    auto* time = w.Find<QCheckBox>("timeModeCheck");
    auto* mmddyy = w.Find<QCheckBox>("mmddyyCheck");
    auto* label = w.Find<QLabel>("yymmddLabel");

    Click(time);
    QVERIFY(mmddyy->isEnabled());
    QVERIFY(label->isEnabled());
    QVERIFY(!mmddyy->isChecked());
    Click(mmddyy);
    QVERIFY(mmddyy->isChecked());
    // Switching TIME off with MMDDYY ticked must both clear and disable the box. A box that was
    // disabled but still ticked would leave the option in force with no way to change it.
    Click(time);
    QVERIFY(!mmddyy->isChecked());
    QVERIFY(!mmddyy->isEnabled());
    QVERIFY(!label->isEnabled());
    QCOMPARE(w.View().FormFields().m_bTimeRenDir, 0);
    Click(time);
    QVERIFY(mmddyy->isEnabled());
    // Switching TIME on again gives the box back but not its old tick.
    QVERIFY(!mmddyy->isChecked());
}

// In the last row "yes" has no effect, as no question is asked when subdirectories are already on.
// After a "no" the tick is taken back, because MMDDYY needs subdirectories.
void MainFormTest::mmddyyAsksForSubdirectories_data() {
    QTest::addColumn<int>("subDir");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("subDirAfter");
    QTest::newRow("yes") << 0 << true << true << true << 1;
    QTest::newRow("no") << 0 << false << true << false << 0;
    QTest::newRow("subdirectories already on") << 1 << false << false << true << 1;
}

void MainFormTest::mmddyyAsksForSubdirectories() {
    QFETCH(int, subDir);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, checked);
    QFETCH(int, subDirAfter);
    TestFiles files;
    AlertRecorder alerts;
    alerts.answers = {yes};
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutInt(setting::kTimeMode, 1);
        s.PutInt(setting::kSubDir, subDir);
    });
    Click(w.Find<QCheckBox>("mmddyyCheck"));
    // A question counts twice in the recorder, once for the beep and once for the box, hence 2 and
    // not 1.
    QCOMPARE(alerts.alerts.size(), asked ? size_t{2} : size_t{0});
    if (asked) QCOMPARE(alerts.Log().front(), QStringLiteral("beep"));
    QCOMPARE(w.Find<QCheckBox>("mmddyyCheck")->isChecked(), checked);
    QCOMPARE(w.Profile().GetInt(setting::kSubDir), subDirAfter);

    // Clearing the box asks nothing.
    alerts.alerts.clear();
    // Skipped in the "no" row: the box is already clear there, so a click would tick it and bring
    // the question up again.
    if (checked) Click(w.Find<QCheckBox>("mmddyyCheck"));
    QVERIFY(alerts.alerts.empty());
}

void MainFormTest::runStartedByAClick() {
    TestFiles files;
    // Long enough for the form to handle events in the middle of the conversion, which is when the
    // callback below takes its samples.
    files.Write("a.htm", LongHtml());
    files.Write("b.htm", "<P>second</P>");
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    QString line1, line2, caption;
    // Neither 0 nor 1, so the check below also fails if the callback was never called.
    int running = -1;
    // Has to be set up before the click, because the click returns only when the whole run is
    // over. The widgets show their state during the run just for that time, so it is copied into
    // the variables and compared afterwards.
    WhenEventsRun([&] {
        line1 = w.Find<QLabel>("statusLine1")->text();
        line2 = w.Find<QLabel>("statusLine2")->text();
        caption = w.Find<QPushButton>("runButton")->text();
        running = w.App().App().running;
    });
    Click(w.Find<QPushButton>("runButton"));

    QCOMPARE(running, 1);
    QCOMPARE(line1, "[ " + files.Path("a.htm") + " ]==>");
    QCOMPARE(line2, "[ " + files.Path("A.TXT") + " ]");
    QCOMPARE(caption, U("検索中止"));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
    QCOMPARE(w.Find<QLabel>("statusLine2")->text(), QString());
    QCOMPARE(w.Find<QPushButton>("runButton")->text(), U("削除開始"));
    QCOMPARE(w.App().App().running, 0);
    // Text from far down the long file: finding it shows that the output is complete, although
    // events were handled during the conversion.
    QVERIFY(files.Read("A.TXT").contains("line 19999"));
    QVERIFY(files.Read("B.TXT").contains("second\r\n"));
    QCOMPARE(w.Profile().GetString(setting::kPrevDir), files.Dir().toStdString());
    QVERIFY(alerts.alerts.empty());
}

void MainFormTest::secondClickStopsTheRun() {
    TestFiles files;
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) files.Write(name, LongHtml());
    TestWindow w(InDir(files));
    auto* button = w.Find<QPushButton>("runButton");
    // Clicks the button from inside the run that the next line starts. The second click is handled
    // while the first is still on the call stack, and it has to stop the run instead of starting
    // another.
    WhenEventsRun([&] { Click(button); });
    Click(button);

    QVERIFY(files.Exists("A.TXT"));
    // The file in progress stays on disk with what was written so far, unlike after a write error.
    // Less than half the size of the source is a rough bound that a full conversion of this text
    // would exceed.
    QVERIFY(files.Read("A.TXT").size() < files.Read("a.htm").size() / 2);  // cut short
    QVERIFY(!files.Exists("B.TXT"));
    QVERIFY(!files.Exists("C.TXT"));
    // A run that was stopped ends with the same message, caption and running count as one that
    // went to its end.
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
    QCOMPARE(button->text(), U("削除開始"));
    QCOMPARE(w.App().App().running, 0);
}

// Keys and modifiers are stored as plain int and turned back into their Qt types in the test. The
// Enter key of the number pad has a code of its own and comes with KeypadModifier, so it gets its
// own row.
void MainFormTest::enterPressesTheRunButton_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the pattern box") << "patternCombo" << int(Qt::Key_Return) << 0;
    QTest::newRow("Enter in the pattern box")
        << "patternCombo" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return in the column box") << "columnsEdit" << int(Qt::Key_Return) << 0;
    QTest::newRow("Return in the directory list") << "dirList" << int(Qt::Key_Return) << 0;
    QTest::newRow("Return on a check box") << "englishCheck" << int(Qt::Key_Return) << 0;
    QTest::newRow("Return in the closed drive box") << "driveCombo" << int(Qt::Key_Return) << 0;
}

void MainFormTest::enterPressesTheRunButton() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestFiles files;
    for (const char* name : {"a.htm", "b.htm"}) files.Write(name, LongHtml());
    TestWindow w(InDir(files));
    w.Frame().activateWindow();
    // Without an active window QApplication::focusWidget() returns null, and the keys would have
    // no target.
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    auto* button = w.Find<QPushButton>("runButton");
    QVERIFY(button->isDefault());
    w.Find<QWidget>(qPrintable(box))->setFocus();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // The pattern box is editable, so the focus lands on the line edit inside it. The widget with
    // the focus is then a child of the box and not the box itself.
    QVERIFY(focused == w.Find<QWidget>(qPrintable(box)) ||
            focused->parentWidget() == w.Find<QWidget>(qPrintable(box)));
    // Pressed again during the run, the button (now "検索中止") stops it after a.htm.
    QString caption;
    // Sends the same key to the same widget during the run, which shows that the default button
    // works from there in both of its roles, starting and stopping.
    WhenEventsRun([&] {
        caption = button->text();
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(caption, U("検索中止"));
    QVERIFY(files.Exists("A.TXT"));
    QVERIFY(!files.Exists("B.TXT"));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
    QCOMPARE(button->text(), U("削除開始"));
    // An editable QComboBox adds the typed text to its list on Return unless it is told not to.
    // Five entries are the built-in patterns alone.
    QCOMPARE(w.Find<QComboBox>("patternCombo")->count(), 5);  // Enter added no pattern
}

// Return in the open list belongs to the list. If it also reached the default button, a.htm would
// be converted to A.TXT and the status line would show the end of a run instead of the count.
void MainFormTest::enterInTheOpenPatternListOnlyChooses() {
    TestFiles files;
    files.Write("a.htm", "<P>a");
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    auto* patterns = w.Find<QComboBox>("patternCombo");
    ChooseEntry(patterns, patterns->findText("*.*"));
    QCOMPARE(patterns->currentText(), QStringLiteral("*.*"));
    QVERIFY(!files.Exists("A.TXT"));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), CountLine(1));
    QVERIFY(alerts.alerts.empty());
}

void MainFormTest::partialRunWithoutSelectionIsRefused() {
    TestFiles files;
    files.MakeDir("sub");
    files.Write("sub/a.htm", "x");
    AlertRecorder alerts;
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutInt(setting::kPartial, 1);
    });
    // No row of the directory list is selected yet, so a partial run has nothing to work on: the
    // form beeps, shows the message and converts nothing.
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(
        alerts.Log(),
        QStringList(
            {"beep", U("Velmara for Win32|処理対象のサブディレクトリが指定されていません!!")}));
    QVERIFY(!files.Exists("A.TXT"));

    // With the subdirectory selected in the list, its files are converted.
    alerts.alerts.clear();
    auto* dirs = w.Find<QListWidget>("dirList");
    const QRect rect = dirs->visualItemRect(dirs->findItems("[sub]", Qt::MatchExactly).front());
    // A single click, since a double click would enter the directory instead of selecting it.
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, rect.center());
    Click(w.Find<QPushButton>("runButton"));
    QVERIFY(alerts.alerts.empty());
    // The source is in "sub", but the output goes to the directory the form shows.
    QVERIFY(files.Exists("A.TXT"));
}

void MainFormTest::japaneseNamesAreShownAndEntered() {
    TestFiles files;
    files.MakeDir(U("資料"));
    files.Write(U("資料/表.htm"), LongHtml());
    // A name written in Shift-JIS by an older system: 表 is 0x95 0x5C.
    const QByteArray sjisName = (files.Dir() + U("資料/")).toUtf8() +
                                "\x95\x5C"
                                "2.htm";
    // Created through the system call because a QString cannot carry these bytes to the file
    // system unchanged. The second byte of the character is the ASCII backslash, so code that
    // takes a backslash for a path separator would split the name. In the list the byte 0x95 sorts
    // before 0xE8, with which the UTF-8 name starts.
    const int fd = ::open(sjisName.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    TestWindow w(InDir(files));
    DoubleClick(w.Find<QListWidget>("dirList"), U("[資料]"));
    QCOMPARE(w.Find<QLineEdit>("dirEdit")->text(), files.Dir() + U("資料/"));
    // Sorted by their bytes: the Shift-JIS name first.
    QCOMPARE(Items(w.Find<QListWidget>("fileList")), QStringList({U("表2.htm"), U("表.htm")}));
    // With this file gone, the run below starts with the UTF-8 name, which is the one the status
    // line is compared with.
    QCOMPARE(::unlink(sjisName.constData()), 0);  // a name QTemporaryDir cannot spell

    QString line1;
    WhenEventsRun([&] { line1 = w.Find<QLabel>("statusLine1")->text(); });
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(line1, "[ " + files.Path(U("資料/表.htm")) + " ]==>");
    QVERIFY(files.Exists(U("資料/表.TXT")));
    QCOMPARE(w.Profile().GetString(setting::kPrevDir), (files.Dir() + U("資料/")).toStdString());
}

void MainFormTest::writeErrorIsReported() {
    TestFiles files;
    QByteArray html;
    while (html.size() < 600 * 1024) html += "<P>text</P>\n";
    // 614400 bytes of input, twice the limit of 307200 bytes that is set for files written below.
    files.Write("a.htm", html);
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    // A disk that fills up during the file: writes past 300 KB fail.
    struct sigaction ignore = {}, signalBefore;
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with EFBIG instead, which the form can report. It must be ignored before the
    // limit is lowered.
    ignore.sa_handler = SIG_IGN;
    QCOMPARE(sigaction(SIGXFSZ, &ignore, &signalBefore), 0);
    struct rlimit before, limit;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Starts from the current values so that the hard limit stays as it is. Only the soft limit
    // goes down, and an ordinary user may raise that again.
    limit = before;
    limit.rlim_cur = 300 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    Click(w.Find<QPushButton>("runButton"));
    // Limit and signal action apply to the whole process, so both are put back before the first
    // check: a failed check returns from the test at once and would leave them in force for the
    // tests that follow. The limit goes first, so there is no moment with a low limit and the
    // deadly default action.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &signalBefore, nullptr);
    QVERIFY(!files.Exists("A.TXT"));  // no output cut short under its name
    QCOMPARE(alerts.alerts.size(), size_t{2});
    QCOMPARE(alerts.Log().front(), QStringLiteral("beep"));
    const Alert& box = alerts.alerts.back();
    QCOMPARE(box.caption, QStringLiteral("Velmara for Win32"));
    // Only the beginning and the end of the message are compared; the part in the parentheses is
    // left open.
    QVERIFY2(box.text.startsWith(files.Path("A.TXT") + U("\nの読み書き中にエラーが起きました(")),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(U("。出力ファイルは途中までしか書かれていません。")));
    // The error does not break off the usual ending: the status line reports the end of the run as
    // after a success.
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
}

void MainFormTest::droppedFilesAreConverted() {
    TestFiles files;
    files.MakeDir("elsewhere");
    files.Write("z.htm", LongHtml());
    files.Write("elsewhere/y.htm", "<P>y</P>");
    TestWindow w(InDir(files));
    QString line1, caption;
    // The drop handler returns before the conversion starts, as the callback set up after it still
    // sees the run. The first file is long for the same reason as in the button tests.
    DropFiles(&w.View(), {files.Path("z.htm"), files.Path("elsewhere/y.htm")});
    WhenEventsRun([&] {
        line1 = w.Find<QLabel>("statusLine1")->text();
        caption = w.Find<QPushButton>("runButton")->text();
    });
    // The conversion starts from the event loop, so the test has to keep the loop turning until
    // the final message appears, instead of checking at once as after a click.
    QTRY_COMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));

    QCOMPARE(line1, "[ " + files.Path("z.htm") + " ]==>");  // in the order of the drop
    QCOMPARE(caption, U("削除開始"));                       // a drop keeps the caption
    QVERIFY(files.Exists("Z.TXT"));
    // The source y.htm is in "elsewhere", yet its output lies beside Z.TXT in the directory the
    // form shows.
    QVERIFY(files.Read("Y.TXT").contains("y\r\n"));
    QCOMPARE(w.App().App().running, 0);
}

void MainFormTest::droppedNameThatIsNotUtf8() {
    TestFiles files;
    // A name written in Shift-JIS by an older system: 表 is 0x95 0x5C. No QString spells it.
    const QByteArray dir = files.Dir().toUtf8();
    // The dot ends the escape \x5C here. Before a hexadecimal digit, as in the name with "2.htm"
    // further up, the literal has to be split, or the digit would be read as part of the escape.
    const QByteArray source = dir + "\x95\x5C.htm";
    const int fd = ::open(source.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "<P>sjis</P>", 11), ssize_t{11});
    ::close(fd);
    files.Write("plain.htm", "<P>plain</P>");
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    // The raw bytes travel as %95%5C in the URL. The slashes are excluded from the encoding so
    // that they still separate directories. The form must take the path from the encoded URL, as a
    // detour through a QString would lose the name.
    DropUrls(&w.View(), {QUrl::fromEncoded("file://" + source.toPercentEncoding("/")),
                         QUrl::fromLocalFile(files.Path("plain.htm"))});
    QTRY_COMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));

    // The extension changes but the two bytes of the name stay as they are, while plain.htm next
    // to it becomes PLAIN.TXT.
    const QByteArray output = dir + "\x95\x5C.TXT";
    char text[64] = {};
    const int in = ::open(output.constData(), O_RDONLY);
    QVERIFY(in >= 0);
    // Reads one byte less than the array holds. As the array starts zeroed, the text stays
    // terminated for the QByteArray made from it.
    QVERIFY(::read(in, text, sizeof text - 1) > 0);
    ::close(in);
    QVERIFY2(QByteArray(text).contains("sjis\r\n"), text);
    QVERIFY(files.Exists("PLAIN.TXT"));
    QVERIFY(alerts.alerts.empty());
    ::unlink(output.constData());  // names QTemporaryDir cannot spell
    ::unlink(source.constData());
}

// The list options come from the settings when files are dropped before any button run, and from
// the last button run after that. The two files have the same content, so equal output means that
// the same options were used.
void MainFormTest::dropBeforeTheFirstButtonRunReadsTheListOptions() {
    TestFiles files;
    files.Write("first.htm", "<OL><LI>a<LI>b</OL>");
    files.Write("second.htm", "<OL><LI>a<LI>b</OL>");
    AlertRecorder alerts;
    TestWindow w([&](SettingsStore& s) {
        InDir(files)(s);
        s.PutInt(setting::kIndent, 1);
        s.PutInt(setting::kNum, 1);
        s.PutString(setting::kIndentCols, "3");
    });
    auto* line1 = w.Find<QLabel>("statusLine1");
    DropFiles(&w.View(), {files.Path("first.htm")});
    QTRY_COMPARE(line1->text(), U("作業終了しました。"));
    // Three columns of indent and a number for each item, as set in the profile: "   1.a" and "
    // 2.b".
    QCOMPARE(files.Read("FIRST.TXT"), QByteArray("\r\n   1.a\r\n   2.b"));

    // After a button run a drop keeps that run's list options.
    w.Find<QComboBox>("patternCombo")->setEditText("none");
    // The pattern "none" matches none of the files, so this run converts nothing here but still
    // fixes the list options for later drops.
    Click(w.Find<QPushButton>("runButton"));
    // Changes the settings behind the form's back. A drop that read them again would show the
    // items without the three columns of indent.
    w.App().App().Settings().PutInt(setting::kIndent, 0);
    w.App().App().Settings().PutString(setting::kIndentCols, "1");
    // The line still holds the final message of an earlier run. Without clearing it, the wait
    // below would succeed at once, before the second file is converted.
    line1->clear();
    DropFiles(&w.View(), {files.Path("second.htm")});
    QTRY_COMPARE(line1->text(), U("作業終了しました。"));
    QCOMPARE(files.Read("SECOND.TXT"), QByteArray("\r\n   1.a\r\n   2.b"));
}

void MainFormTest::dropDuringARunIsRefused() {
    TestFiles files;
    files.Write("a.htm", LongHtml());
    files.Write("b.htm", LongHtml());
    files.Write("dropped.htm", "<P>d</P>");
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    auto* button = w.Find<QPushButton>("runButton");
    WhenEventsRun([&] {
        // The drop event itself is accepted even during a run, as DropUrls() checks. The refusal
        // comes as a message when the form gets to the dropped files.
        DropFiles(&w.View(), {files.Path("dropped.htm")});
        QCoreApplication::processEvents();  // the dropped files' turn comes during the run
        // Stops the run, so that the rest of the long files need not be converted.
        Click(button);
    });
    Click(button);

    QCOMPARE(alerts.Log(),
             QStringList(
                 {"beep", U("Velmara for Win32|作業中です。もうしばらくお待ちください。m(__)m")}));
    // Refused files are dropped for good and not kept for the end of the run.
    QVERIFY(!files.Exists("DROPPED.TXT"));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
    QCOMPARE(w.App().App().running, 0);
}

// Creates the QApplication that the widgets need and runs the test slots. The class with Q_OBJECT
// is defined in this source and not in a header, so the generated moc code has to be included
// after it.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
