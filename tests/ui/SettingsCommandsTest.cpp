// The form's four settings commands: each opens its dialog from the menu; after the options
// dialog the subdirectory question and the run button's caption; and a run uses what the
// dialogs stored.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "CDiacriticsDlg.h"
#include "COptionsDlg.h"
#include "CReplaceStringDlg.h"
#include "DialogTestSupport.h"
#include "ProfileSchema.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Runs the settings dialogs from the main window's menu and checks what they leave behind in the
// profile, the form and the next run. Triggering a menu command blocks until its modal dialog
// closes, so each test registers its action on the dialog first and triggers the command
// afterwards. Stored values are read through a second store or straight from the file, which shows
// that they were saved and not just held in memory. The last test makes saving fail by having a
// child process hold the profile's lock.
QByteArray ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null when the frame has no action named "command" plus the id, for example "command32768" for
// the options.
QAction* Command(TestWindow& w, int id) {
    return w.Frame().findChild<QAction*>(QStringLiteral("command%1").arg(id));
}

QString RunCaption(TestWindow& w) { return w.Find<QPushButton>("runButton")->text(); }

// Opens the options dialog from the menu, lets `edit` change it and presses OK (the output
// directory is set to one that passes the checks first).
void OptionsOk(TestWindow& w, const QString& outDir, std::function<void(COptionsDlg*)> edit) {
    // Has to come before the trigger, which does not return while the dialog is open. The lambda
    // copies `outDir` and `edit`, so it does not depend on this call's parameters.
    WhenModal<COptionsDlg>([=](COptionsDlg* d) {
        // Filled in before `edit` runs, so `edit` may still replace it.
        Child<QLineEdit>(d, "outDirEdit")->setText(outDir);
        if (edit) edit(d);
        Click(Child<QPushButton>(d, "okButton"));
        // A dialog that is still visible means that OK was refused by one of its checks.
        QVERIFY(!d->isVisible());
    });
    Command(w, 32768)->trigger();
}

}  // namespace

// Slots ending in _data fill the table for the test of the same name, which then runs once per
// row.
class SettingsCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void menuCommandsOpenTheirDialogs_data();
    void menuCommandsOpenTheirDialogs();
    void optionsAskTheSubdirectoryQuestion_data();
    void optionsAskTheSubdirectoryQuestion();
    void runButtonCaptionFollowsTheStoredMode();
    void runButtonKeepsItsStopCaptionDuringARun();
    void aRunUsesWhatTheDialogsStored();
    void settingsThatCannotBeSavedAreNamed();
};

// Menu text and window caption are separate columns because they differ for two commands: the
// options' caption is longer, and the entity table's is spelled differently.
void SettingsCommandsTest::menuCommandsOpenTheirDialogs_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("caption");
    // The class name includes the namespace, since that is how the meta object reports it.
    QTest::newRow("options") << 32768 << U("ｵﾌﾟｼｮﾝ") << "velmara::COptionsDlg" << U("ｵﾌﾟｼｮﾝ設定");
    QTest::newRow("replacement strings")
        << 32770 << U("置換文字列設定") << "velmara::CReplaceStringDlg" << U("置換文字列設定");
    QTest::newRow("entity table") << 32772 << U("ﾀﾞｲｱｸﾘﾃｨｸｽ設定") << "velmara::CDiacriticsDlg"
                                  << U("ﾀﾞｲｱｸﾘﾃｨｯｸｽ");
    QTest::newRow("extended settings")
        << 32773 << U("拡張設定") << "velmara::CExtendedDlg" << U("拡張設定");
}

void SettingsCommandsTest::menuCommandsOpenTheirDialogs() {
    QFETCH(int, id);
    QFETCH(QString, item);
    QFETCH(QString, dialogClass);
    QFETCH(QString, caption);
    AlertRecorder alerts;
    TestWindow w;
    QAction* action = Command(w, id);
    QVERIFY(action);
    QCOMPARE(action->text(), item);
    QVERIFY(action->isEnabled());
    QString opened, title;
    WhenEventsRun([&] {
        // The dialog is caught as a plain modal widget, so one test body serves all four dialog
        // classes.
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        opened = QString::fromLatin1(modal->metaObject()->className());
        title = modal->windowTitle();
        QCOMPARE(modal->parentWidget(), &w.Frame());
        // Closes the dialog; without it the trigger below would never return.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    action->trigger();
    // Both strings stay empty if the action on the dialog never ran, so these comparisons also
    // prove that a dialog opened.
    QCOMPARE(opened, dialogClass);
    QCOMPARE(title, caption);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(alerts.alerts.empty());
    QCOMPARE(RunCaption(w), U("削除開始"));
}

// The question comes only when the dialog is left with subdirectories off. Yes then stores 1 after
// all, No stores 0 and clears the MMDDYY check box. With subdirectories on nothing is asked, and
// the answer column has no effect.
void SettingsCommandsTest::optionsAskTheSubdirectoryQuestion_data() {
    QTest::addColumn<bool>("subDirInDialog");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("storedSubDir");
    QTest::addColumn<bool>("mmddyyAfter");
    QTest::newRow("no subdirectories, Yes") << false << true << true << 1 << true;
    QTest::newRow("no subdirectories, No") << false << false << true << 0 << false;
    QTest::newRow("subdirectories on") << true << true << false << 1 << true;
}

void SettingsCommandsTest::optionsAskTheSubdirectoryQuestion() {
    QFETCH(bool, subDirInDialog);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(int, storedSubDir);
    QFETCH(bool, mmddyyAfter);
    TestFiles files;
    AlertRecorder alerts;
    // Queued before the dialog opens, because the question is asked while its command is still
    // running.
    alerts.answers.push_back(answer);
    // "SubDir" 1 at start-up, so that the start asks nothing.
    TestWindow w([](SettingsStore& s) {
        s.PutInt(setting::kTimeMode, 1);
        s.PutInt(setting::kTimeRenDir, 1);
        s.PutInt(setting::kSubDir, 1);
    });
    QVERIFY(w.Find<QCheckBox>("mmddyyCheck")->isChecked());
    OptionsOk(w, files.Dir(), [=](COptionsDlg* d) {
        auto* subDir = Child<QCheckBox>(d, "subDirCheck");
        // Clicked only when the state differs, so the row's value holds whatever the dialog
        // started with.
        if (subDir->isChecked() != subDirInDialog) Click(subDir);
    });
    const QStringList question = {"beep",
                                  U("Velmara for Win16|サブディレクトリ名が処理対象に"
                                    "なります。サブディレクトリ以下のファイルも処理しますか？")};
    QCOMPARE(alerts.Log(), asked ? question : QStringList());
    // Read through the second store on the same file, so the value must really have reached the
    // profile.
    QCOMPARE(w.Profile().GetInt(setting::kSubDir), storedSubDir);
    QCOMPARE(w.Find<QCheckBox>("mmddyyCheck")->isChecked(), mmddyyAfter);

    // Cancel asks nothing.
    alerts.alerts.clear();
    WhenModal<COptionsDlg>([](COptionsDlg* d) { Click(Child<QPushButton>(d, "cancelButton")); });
    Command(w, 32768)->trigger();
    QVERIFY(alerts.alerts.empty());
}

void SettingsCommandsTest::runButtonCaptionFollowsTheStoredMode() {
    TestFiles files;
    TestWindow w;
    // One click turns replacing on, and the caption changes from "delete" to "replace" once OK has
    // stored it.
    OptionsOk(w, files.Dir(), [](COptionsDlg* d) { Click(Child<QCheckBox>(d, "replaceCheck")); });
    QCOMPARE(RunCaption(w), U("置換開始"));
    // Cancel too sets the caption from the profile, whatever changed it meanwhile.
    w.Profile().PutInt(setting::kReplace, 0);
    WhenModal<COptionsDlg>([](COptionsDlg* d) { QTest::keyClick(d, Qt::Key_Escape); });
    Command(w, 32768)->trigger();
    // The 0 came from another store on the same file and the dialog was cancelled, so the caption
    // can be right only if it is read from the profile again.
    QCOMPARE(RunCaption(w), U("削除開始"));
}

void SettingsCommandsTest::runButtonKeepsItsStopCaptionDuringARun() {
    TestFiles files;
    files.Write("a.htm", LongHtml());
    files.Write("b.htm", LongHtml());
    TestWindow w(
        [&](SettingsStore& s) { s.PutString(setting::kPrevDir, files.Dir().toStdString()); });
    QString during;
    bool runningThen = false;
    // Two levels of waiting: the outer action runs from the run's message pump, and inside it the
    // options dialog is given its own action before the command opens it. The trigger returns when
    // the dialog closes, with the run still unfinished.
    WhenEventsRun([&] {
        // The menu works during a run; the dialog holds the run until it closes.
        WhenModal<COptionsDlg>(
            [](COptionsDlg* d) { Click(Child<QPushButton>(d, "cancelButton")); });
        Command(w, 32768)->trigger();
        during = RunCaption(w);
        // Shows that the action really ran inside the run, without which the caption check would
        // mean nothing.
        runningThen = w.App().App().running == 1;
    });
    Click(w.Find<QPushButton>("runButton"));
    QVERIFY(runningThen);
    QCOMPARE(during, U("検索中止"));
    QCOMPARE(RunCaption(w), U("削除開始"));
    // A late line of the second file: after the dialog closed, the run went on through both files.
    QVERIFY(files.Read("B.TXT").contains("line 19999"));
}

void SettingsCommandsTest::aRunUsesWhatTheDialogsStored() {
    TestFiles files;
    files.Write("page.htm", "<B>bold</B> caf&eacute;\n");
    AlertRecorder alerts;
    TestWindow w(
        [&](SettingsStore& s) { s.PutString(setting::kPrevDir, files.Dir().toStdString()); });

    // The three dialogs are used one after the other as a user would, and each one's OK has to
    // store its part before the run.
    WhenModal<CReplaceStringDlg>([](CReplaceStringDlg* d) {
        auto* tags = Child<QListWidget>(d, "tagList");
        auto* text = Child<QLineEdit>(d, "replaceEdit");
        DoubleClickItem(tags, "<B>");
        text->setFocus();
        TypeKeys(text, "[");
        DoubleClickItem(tags, "</B>");
        TypeKeys(text, "]");
        Click(Child<QPushButton>(d, "okButton"));
    });
    Command(w, 32770)->trigger();
    WhenModal<CDiacriticsDlg>([](CDiacriticsDlg* d) {
        DoubleClickItem(Child<QListWidget>(d, "entityList"), "&eacute;");
        auto* text = Child<QLineEdit>(d, "replaceEdit");
        text->setFocus();
        TypeKeys(text, "e");
        Click(Child<QPushButton>(d, "okButton"));
    });
    Command(w, 32772)->trigger();
    // This directory does not exist yet; the check after this call shows that it does once OK is
    // done.
    OptionsOk(w, files.Dir() + "out/", [](COptionsDlg* d) {
        Click(Child<QCheckBox>(d, "replaceCheck"));
        Retype(Child<QLineEdit>(d, "extEdit"), "doc");
    });
    QVERIFY(files.Exists("out"));
    Click(w.Find<QCheckBox>("conv2NormCheck"));
    QCOMPARE(RunCaption(w), U("置換開始"));
    Click(w.Find<QPushButton>("runButton"));

    QVERIFY(alerts.alerts.empty());
    // From "<B>bold</B> caf&eacute;" the tags become "[" and "]" and the entity becomes "e". The
    // extension "doc" appears as "DOC" in the output's name, and the page's final line feed is not
    // in the output.
    QCOMPARE(files.Read("out/PAGE.DOC"), QByteArray("[bold] cafe"));
}

// A writer that holds the profile's lock and is stopped (Ctrl-Z on a reset): the options
// dialog's OK stores nothing, and one message box names what was lost and why.
void SettingsCommandsTest::settingsThatCannotBeSavedAreNamed() {
    TestFiles files;
    AlertRecorder alerts;
    // With subdirectories already on, OK asks no question that would add to the log counted below.
    TestWindow w([](SettingsStore& s) { s.PutInt(setting::kSubDir, 1); });
    const std::string profile = w.Profile().ProfilePath();
    const QByteArray before = ReadBytes(profile);
    const pid_t holder = fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        // Ends the child if it would otherwise wait for the lock without end.
        alarm(60);
        const int lock = open((profile + ".lock").c_str(), O_RDONLY | O_CREAT, 0666);
        // _exit leaves at once and so skips the clean-up of the Qt objects copied by fork, which
        // belong to the parent.
        if (lock < 0 || flock(lock, LOCK_EX) != 0) _exit(2);
        raise(SIGSTOP);
        _exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return when the child stops, not just when it ends. The child stops
    // only after taking the lock, so from here on the lock is held.
    QCOMPARE(waitpid(holder, &status, WUNTRACED), holder);
    QVERIFY(WIFSTOPPED(status));

    OptionsOk(w, files.Dir() + "out/", {});
    QTest::qWait(50);  // the box comes once the dialog's OK is done
    // SIGKILL also ends a stopped process, and its lock goes with it. The waitpid after it makes
    // sure the child is gone before the lock is needed again.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    QCOMPARE(ReadBytes(profile), before);
    const QStringList log = alerts.Log();
    // One beep and one box for all the lost settings together, not one for each.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], QStringLiteral("beep"));
    QVERIFY2(log[1].startsWith(U("Velmara for Win32|設定を ") + QString::fromStdString(profile) +
                               U(" に保存できませんでした。別のプログラムが設定ファイルを書き込み"
                                 "中のまま止まっています。\n保存されなかった設定: ")),
             qPrintable(log[1]));
    for (const char* key : {"Regist/OutDir", "Regist/Ext", "Options/Indent", "Regist/SubDir"})
        QVERIFY2(log[1].contains(QString::fromLatin1(key)), key);

    // With the lock free again, the same OK stores everything and says nothing.
    OptionsOk(w, files.Dir() + "out/", {});
    QTest::qWait(50);
    // The log was not cleared, so still two entries means that the second OK added none.
    QCOMPARE(alerts.Log().size(), 2);
    QCOMPARE(w.Profile().GetString(setting::kOutDir), (files.Dir() + "out/").toStdString());
}

QTEST_MAIN(SettingsCommandsTest)
#include "SettingsCommandsTest.moc"
