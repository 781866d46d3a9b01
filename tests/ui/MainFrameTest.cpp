// The main window: its menu, its keys, its size, help, and the refusal to close during a run.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <optional>

#include "ProfileSchema.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Looks the action up by object name, so id 57665 finds "command57665". The result is null when
// the window has no such action; menuItemsAndTheirStates checks for that, while the other tests
// use the pointer directly.
QAction* Command(TestWindow& w, int id) {
    return w.Frame().findChild<QAction*>(QStringLiteral("command%1").arg(id));
}

// Gives TestWindow a settings step that makes the test directory the previous one. The path is
// captured by value, so the returned function does not depend on `files`, but the directory itself
// must outlast the run.
std::function<void(SettingsStore&)> InDir(const TestFiles& files) {
    const std::string dir = files.Dir().toStdString();
    return [dir](SettingsStore& s) { s.PutString(setting::kPrevDir, dir); };
}

// The desktop's opener, as a script first on PATH while it lives: it notes each page it is
// given in "opened" beside it and ends with `exitStatus`. Without a status there is no opener.
class Opener {
public:
    // The old PATH is saved before anything changes it. Create the Opener before help is asked
    // for, since the PATH in force at launch decides which opener is found.
    explicit Opener(std::optional<int> exitStatus) : m_path(qgetenv("PATH")) {
        if (exitStatus) {
            // printf repeats its format for each argument, so every argument ends up on a line of
            // its own. Appending keeps the pages of earlier calls, and arg() leaves "%s" alone
            // because it replaces only numbered markers.
            m_dir.Write("xdg-open",
                        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\nexit %2\n")
                            .arg(m_dir.Path("opened"))
                            .arg(*exitStatus)
                            .toUtf8());
            // A PATH search passes over a file that may not be executed.
            QFile::setPermissions(m_dir.Path("xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // With a status the old PATH follows, so this script wins over an installed opener and
        // other programs are still found. Without one, PATH holds just this directory, which has
        // no opener in it.
        qputenv("PATH", m_dir.Dir().toLocal8Bit() + (exitStatus ? ":" + m_path : QByteArray()));
    }
    ~Opener() { qputenv("PATH", m_path); }

    // The script ends each line with a newline, so splitting leaves an empty last piece, which is
    // skipped: "p\np\n" gives two entries.
    QStringList Opened() const {
        return QString::fromUtf8(m_dir.Read("opened")).split('\n', Qt::SkipEmptyParts);
    }

private:
    TestFiles m_dir;
    QByteArray m_path;
};

// Waits until no opener started by the window is at work any more.
bool OpenersEnded(TestWindow& w) {
    // Relies on the window deleting each QProcess child once it has ended. qWaitFor keeps events
    // running meanwhile, which that needs, and gives false after 10 seconds. With no process
    // started it is true at once.
    return QTest::qWaitFor([&] { return w.Frame().findChildren<QProcess*>().isEmpty(); }, 10000);
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. Each test builds its own window, so none depends on what an earlier one
// left behind.
class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void titleIconAndFixedSize();
    void menuItemsAndTheirStates_data();
    void menuItemsAndTheirStates();
    void documentKeysDoNothing();
    void exitClosesTheWindow();
    void closingIsRefusedDuringARun();
    void stopCommandEndsTheRun();
    void helpOpensTheHelpPage();
    void helpThatNoViewerShowsIsReported_data();
    void helpThatNoViewerShowsIsReported();
    void missingHelpPageIsReported();
};

void MainFrameTest::titleIconAndFixedSize() {
    TestWindow w;
    CMainFrame& frame = w.Frame();
    QCOMPARE(frame.windowTitle(), U("HTMLタグ削除・置換ツール Velmara"));
    QVERIFY(!frame.windowIcon().isNull());
    const Qt::WindowFlags flags = frame.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.layout()->sizeConstraint(), QLayout::SetFixedSize);
    // Equal limits leave the user no room to resize; the layout constraint above sets both from
    // the size hint.
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    // The client area is the form, whole.
    QCOMPARE(w.View().size(), w.View().FormSize());
    // Menu bar plus form must make up the whole height, so a status bar or a margin would fail
    // here.
    QCOMPARE(frame.height(), frame.menuBar()->height() + w.View().FormSize().height());
    QCOMPARE(frame.width(), w.View().FormSize().width());
}

// The tab in a text parts the label from the key shown at the right of the menu. "作業中断" is
// expected to be enabled even though no run is under way.
void MainFrameTest::menuItemsAndTheirStates_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    const struct {
        int id;
        const char* text;
        bool enabled;
    } items[] = {
        {57600, "新規作成(&N)\tCtrl+N", false},
        {57601, "開く(&O)...\tCtrl+O", false},
        {57603, "上書き保存(&S)\tCtrl+S", false},
        {57604, "名前を付けて保存(&A)...", false},
        {57616, "以前開いたファイル", false},
        {57665, "終了(&X)", true},
        {57643, "アンドゥ(&U)\tCtrl+Z", false},
        {57635, "切り取り(&T)\tCtrl+X", false},
        {57634, "コピー(&C)\tCtrl+C", false},
        {57637, "貼り付け(&P)\tCtrl+V", false},
        {32771, "作業中断", true},
        {57666, "目次\t(F1)", true},
        {57664, "バージョン情報(&A)...", true},
    };
    for (const auto& item : items)
        QTest::newRow(item.text) << item.id << U(item.text) << item.enabled;
}

void MainFrameTest::menuItemsAndTheirStates() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    TestWindow w;
    QAction* action = Command(w, id);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isEnabled(), enabled);
}

void MainFrameTest::documentKeysDoNothing() {
    AlertRecorder alerts;
    TestWindow w;
    QStringList titles;
    for (QAction* popup : w.Frame().menuBar()->actions()) titles << popup->text();
    QCOMPARE(titles, QStringList({U("ﾌｧｲﾙ(&F)"), U("編集(&E)"), U("ｵﾌﾟｼｮﾝ設定"), U("ﾍﾙﾌﾟ(&H)")}));
    // Shortcuts are matched only in the active window; without this wait the keys could go nowhere
    // and the test would pass for nothing.
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    for (const char* keys : {"Ctrl+N", "Ctrl+O", "Ctrl+S"})
        QTest::keySequence(&w.Frame(), QKeySequence(QString::fromLatin1(keys)));
    QVERIFY(w.Frame().isVisible());
    QVERIFY(QApplication::topLevelWidgets().size() >= 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(alerts.alerts.empty());
}

void MainFrameTest::exitClosesTheWindow() {
    TestWindow w;
    QVERIFY(w.Frame().isVisible());
    Command(w, 57665)->trigger();
    QVERIFY(!w.Frame().isVisible());
}

// The run takes place inside the last Click, which returns when it is over. The steps given to
// WhenEventsRun must therefore be queued first, to be carried out while the run handles events.
void MainFrameTest::closingIsRefusedDuringARun() {
    TestFiles files;
    files.Write("a.htm", LongHtml());
    files.Write("b.htm", LongHtml());
    AlertRecorder alerts;
    TestWindow w(InDir(files));
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    auto* button = w.Find<QPushButton>("runButton");
    bool visibleAfterRefusals = false;
    WhenEventsRun([&] {
        QTest::keyClick(&w.Frame(), Qt::Key_F4, Qt::AltModifier);
        Command(w, 57665)->trigger();  // "終了"
        w.Frame().close();             // the close box
        // Kept in a variable and checked after the run, because a failing QVERIFY in the lambda
        // would leave only the lambda.
        visibleAfterRefusals = w.Frame().isVisible() && w.App().App().running == 1;
        Click(button);
    });
    Click(button);

    const QString busy = U("Velmara for Win32|作業中です。しばらくお待ちください。");
    // One alert for each way of closing: Alt+F4, the menu command and close().
    QCOMPARE(alerts.Log(), QStringList({busy, busy, busy}));
    QVERIFY(visibleAfterRefusals);
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));  // the run went on
    QTest::keyClick(&w.Frame(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!w.Frame().isVisible());
    // Still three: once the run is over, Alt+F4 closes the window without a further alert.
    QCOMPARE(alerts.alerts.size(), size_t{3});
}

void MainFrameTest::stopCommandEndsTheRun() {
    TestFiles files;
    files.Write("a.htm", LongHtml());
    files.Write("b.htm", LongHtml());
    TestWindow w(InDir(files));
    WhenEventsRun([&] { Command(w, 32771)->trigger(); });
    Click(w.Find<QPushButton>("runButton"));
    // The stop arrives during the run: a.htm has its output, but b.htm is never reached. The
    // button's text then shows that the window is ready for a new run.
    QVERIFY(files.Exists("A.TXT"));
    QVERIFY(!files.Exists("B.TXT"));
    QCOMPARE(w.Find<QPushButton>("runButton")->text(), U("削除開始"));
}

void MainFrameTest::helpOpensTheHelpPage() {
    TestFiles files;
    files.Write("help.html", "<html lang=\"ja\"></html>");
    Opener desktop(0);
    AlertRecorder alerts;
    TestWindow w({}, files.Path("help.html"));
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    QTest::keyClick(&w.Frame(), Qt::Key_F1);
    Command(w, 57666)->trigger();
    // The script runs in a process of its own, so its notes are complete only after it has ended.
    QVERIFY(OpenersEnded(w));
    const QString page = QUrl::fromLocalFile(files.Path("help.html")).toString();
    // Two entries, one from F1 and one from the menu command, both holding the page as a file URL.
    QCOMPARE(desktop.Opened(), QStringList({page, page}));
    QVERIFY(alerts.alerts.empty());
}

void MainFrameTest::helpThatNoViewerShowsIsReported_data() {
    QTest::addColumn<int>("exitStatus");  // -1: no opener is installed
    // 3 and 4 are xdg-open's own exit codes for a missing tool and a failed action.
    QTest::newRow("no method available") << 3;
    QTest::newRow("the viewer failed") << 4;
    QTest::newRow("no opener installed") << -1;
}

void MainFrameTest::helpThatNoViewerShowsIsReported() {
    QFETCH(int, exitStatus);
    TestFiles files;
    files.Write("help.html", "<html lang=\"ja\"></html>");
    Opener desktop(exitStatus >= 0 ? std::optional<int>(exitStatus) : std::nullopt);
    AlertRecorder alerts;
    TestWindow w({}, files.Path("help.html"));
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    QTest::keyClick(&w.Frame(), Qt::Key_F1);
    // A failing opener is known only from its exit status, so the alert has to be waited for.
    QVERIFY(OpenersEnded(w));
    QCOMPARE(alerts.Log(), QStringList({"Velmara for Win32|Failed to launch help."}));
    // The opener is tried once and not again after failing; with none installed nothing is noted.
    QCOMPARE(desktop.Opened().size(), exitStatus >= 0 ? 1 : 0);
}

void MainFrameTest::missingHelpPageIsReported() {
    TestFiles files;
    Opener desktop(0);
    AlertRecorder alerts;
    TestWindow w({}, files.Path("missing.html"));
    Command(w, 57666)->trigger();
    // Checked before any waiting, so the alert must come within trigger() itself. The opener here
    // would succeed, which leaves the missing page as the only cause.
    QCOMPARE(alerts.Log(), QStringList({"Velmara for Win32|Failed to launch help."}));
    QVERIFY(OpenersEnded(w));
    QVERIFY(desktop.Opened().isEmpty());
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
