// The preview window, driven through the real main window: F5 and the menu item, the text it
// shows, its following of the form's switches, its greying during a run, and that it writes
// nothing.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "CPreviewDlg.h"
#include "Preview.h"
#include "ProfileSchema.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Drives the preview window through a real main window that each test builds on a profile of its
// own, then reads the results back from widgets found by object name. A test puts pages into a
// temporary directory, or takes the bundled site, points the profile at it and triggers the menu
// action. The preview is looked up as a child of the main frame at each use, so a null result
// means that it has not been created. Tests that must show nothing was written compare files or
// profile bytes from before and after.
constexpr int kCmdPreview = 32774;

// The action is found by its object name, so 32774 gives "command32774". The result is null when
// the frame has no such action.
QAction* Command(TestWindow& w, int id) {
    return w.Frame().findChild<QAction*>(QStringLiteral("command%1").arg(id));
}

// Builds the `prepare` callback for TestWindow. The directory is copied into the callback as a
// std::string, so the callback does not depend on the caller's QString. `more` runs last and can
// therefore add to or override what is set here.
std::function<void(SettingsStore&)> InDir(const QString& dir,
                                          std::function<void(SettingsStore&)> more = {}) {
    return [dir = dir.toStdString(), more](SettingsStore& s) {
        s.PutString(setting::kPrevDir, dir);
        // Calling an empty std::function throws, and the default for `more` is empty.
        if (more) more(s);
    };
}

// Null until a preview has been created; greyedDuringARun uses that to see that nothing opened.
CPreviewDlg* PreviewWindow(TestWindow& w) { return w.Frame().findChild<CPreviewDlg*>(); }

// Looks for a text view first and falls back to a label, so one helper reads both kinds. Without a
// preview window the result is a null string; with one, `name` must belong to an existing text
// view or label.
QString Shown(TestWindow& w, const char* name) {
    CPreviewDlg* preview = PreviewWindow(w);
    if (preview == nullptr) return {};
    if (auto* view = preview->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
        return view->toPlainText();
    return preview->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// The bytes of every file below `dir` with their names, to see that nothing was written.
QStringList Tree(const QString& dir) {
    QStringList entries;
    // Hidden entries are listed too, so a dot file left behind would show up as a difference.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A directory cannot be opened for reading and counts as empty bytes; its path still goes
        // into the list.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        entries << path + QLatin1Char('|') + QString::number(qHash(bytes));
    }
    // The iterator promises no order, so two listings can be compared only after sorting.
    entries.sort();
    return entries;
}

// Reads the file itself and not a SettingsStore, so the comparison sees each byte that changed on
// disk.
QByteArray Profile(TestWindow& w) {
    QFile file(QString::fromStdString(w.Profile().ProfilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The UTF-8 text in EUC-JP, by iconv.
QByteArray EucJp(const QString& text) {
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QStringLiteral("EUC-JP")});
    iconv.write(text.toUtf8());
    // Ends iconv's input. Without it iconv would wait for more text and the wait below would run
    // into its ten seconds.
    iconv.closeWriteChannel();
    iconv.waitForFinished(10000);
    return iconv.readAllStandardOutput();
}

void Select(TestWindow& w, const QString& name) {
    auto* list = w.Find<QListWidget>("fileList");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // QVERIFY returns from this helper only: the failure is recorded, but the calling test goes
    // on.
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

}  // namespace

// QtTest runs each private slot as one test. The tests share no state, because each makes its own
// window.
class PreviewDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuItemAndItsKey();
    void showsTheSelectedPageOfTheBundledSite();
    void followsTheFormsSwitches();
    void showsADetectedEucJpPage();
    void firstMegabyteOfALongerFile();
    void greyedDuringARun();
    void growsWithTheWindow();
    void labelsFitTheirRectangles();
};

void PreviewDlgTest::theMenuItemAndItsKey() {
    TestFiles files;
    files.Write("a.htm", "<p>first</p>");
    files.Write("b.htm", "<p>second</p>");
    TestWindow w(InDir(files.Dir()));
    QAction* item = Command(w, kCmdPreview);
    QVERIFY(item);
    QCOMPARE(item->text(), U("プレビュー(&V)\tF5"));
    QVERIFY(item->isEnabled());
    // The File menu is taken to be the first QMenu child of the menu bar, so a menu created before
    // it would break this lookup.
    QMenu* fileMenu = w.Frame().menuBar()->findChildren<QMenu*>().first();
    QVERIFY(fileMenu->actions().contains(item));

    // With no file selected, the menu item shows the list's first file.
    w.Find<QListWidget>("fileList")->clearSelection();
    // Clearing the selection leaves the current item in place, so that has to go as well to get
    // the "no file selected" case.
    w.Find<QListWidget>("fileList")->setCurrentItem(nullptr);
    item->trigger();
    QVERIFY(PreviewWindow(w) && PreviewWindow(w)->isVisible());
    QVERIFY(!PreviewWindow(w)->isModal());
    QVERIFY(Shown(w, "textView").contains(U("first")));
    // Closed so that the visibility check after F5 proves that the key showed the window again.
    PreviewWindow(w)->close();

    // F5 on the window shows the selected one.
    w.Frame().activateWindow();
    // Shortcuts work only in the active window, and activation arrives later through events.
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    Select(w, U("b.htm"));
    QTest::keyClick(w.Find<QListWidget>("fileList"), Qt::Key_F5);
    QVERIFY(PreviewWindow(w)->isVisible());
    QVERIFY(Shown(w, "textView").contains(U("second")));
    QVERIFY(Shown(w, "fileName").endsWith(U("b.htm")));
}

void PreviewDlgTest::showsTheSelectedPageOfTheBundledSite() {
    // The page's path is made below by plain concatenation, so this directory has to end with "/".
    const QString site = QStringLiteral(VELMARA_SITE_DIR);
    // Taken before the window exists, so that files written at start-up would be noticed too.
    const QStringList before = Tree(site);
    AlertRecorder alerts;
    TestWindow w(InDir(site));
    // Taken once the window is up: what the start itself stores is not counted as a change.
    const QByteArray profile = Profile(w);
    Select(w, U("index.htm"));
    Command(w, kCmdPreview)->trigger();

    const QString text = Shown(w, "textView");
    QVERIFY(text.contains(U("山田書店へようこそ")));
    QVERIFY(text.contains(U("当店は東京都新宿区にある小さな本屋です。")));
    QVERIFY(!text.contains(U("<H1>")));
    QCOMPARE(Shown(w, "inputCode"), U("Shift-JIS"));
    // The size and lines of the output as the view holds it, in Shift-JIS with CR LF.
    const velmara::Preview expected =
        PreviewFile(w.App().App().Settings(), w.View().FormFields(),
                    (site + QStringLiteral("index.htm")).toStdString());
    // The expected numbers come from calling PreviewFile directly with the same settings and form
    // fields, so the label is checked against the converter and not against fixed figures.
    QCOMPARE(Shown(w, "outputSize"),
             U("%1 ﾊﾞｲﾄ、%2 行  (Shift-JIS)").arg(expected.text.size()).arg(expected.lines));
    // A last line without a line feed still counts: "a\nb\n" has two line feeds and two lines,
    // "a\nb" has one line feed and also two lines.
    QCOMPARE(text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1),
             static_cast<qsizetype>(expected.lines));
    QVERIFY(Shown(w, "note").isEmpty());

    // Nothing was written, and the switches toggled since changed no setting either.
    Click(w.Find<QCheckBox>("conv2NormCheck"));
    Click(w.Find<QCheckBox>("timeModeCheck"));
    QCOMPARE(Tree(site), before);
    QCOMPARE(Profile(w), profile);
    QVERIFY(alerts.alerts.empty());
}

// The menu item is triggered once only. Each later check reads the same open window after a click
// on the form, so the text can change only if the preview follows the switches.
void PreviewDlgTest::followsTheFormsSwitches() {
    TestFiles files;
    files.Write("page.htm",
                "<p>Tom &amp; Jerry</p>\n<p>one two three four five six seven eight</p>\n");
    TestWindow w(InDir(files.Dir()));
    Command(w, kCmdPreview)->trigger();
    QVERIFY(Shown(w, "textView").contains(U("Tom &amp; Jerry")));

    Click(w.Find<QCheckBox>("conv2NormCheck"));  // 変換
    QVERIFY(Shown(w, "textView").contains(U("Tom & Jerry")));

    const int lines = Shown(w, "textView").count(QLatin1Char('\n'));
    // Set before the click, so that the conversion the click causes already finds the new width.
    w.Find<QLineEdit>("columnsEdit")->setText(QStringLiteral("10"));
    Click(w.Find<QCheckBox>("englishCheck"));
    // The second paragraph has 39 characters and needs at least four lines of 10 columns, which is
    // three more line feeds than before and so passes "more than two".
    QVERIFY(Shown(w, "textView").count(QLatin1Char('\n')) > lines + 2);

    Click(w.Find<QCheckBox>("conv2NormCheck"));
    QVERIFY(Shown(w, "textView").contains(U("&amp;")));
    // Compared as lists so that a failure prints the name of the file that should not be there.
    QCOMPARE(QStringList(files.Exists("PAGE.TXT") ? "PAGE.TXT" : ""), QStringList(""));
}

void PreviewDlgTest::showsADetectedEucJpPage() {
    TestFiles files;
    const QByteArray page =
        EucJp(U("<html><body><h1>日本語のページ</h1>\n"
                "<p>ｶﾀｶﾅと漢字、EUC-JPで書かれています。</p></body></html>\n"));
    // Empty when iconv is absent or fails; stopping here keeps that from looking like a detection
    // fault.
    QVERIFY(!page.isEmpty());
    files.Write("euc.htm", page);

    {
        // Input detection is on and the output is UTF-8, so the half-width kana and the kanji can
        // be compared as they were written. The scope ends this window before the next one opens
        // on the same files.
        TestWindow w(InDir(files.Dir(), [](SettingsStore& s) {
            s.PutString(setting::kInputCode, "auto");
            s.PutString(setting::kOutputCode, "utf8");
        }));
        Command(w, kCmdPreview)->trigger();
        QCOMPARE(Shown(w, "inputCode"), U("EUC-JP"));
        QVERIFY(Shown(w, "textView").contains(U("日本語のページ")));
        QVERIFY(Shown(w, "textView").contains(U("ｶﾀｶﾅと漢字、EUC-JPで書かれています。")));
        QVERIFY(Shown(w, "outputSize").endsWith(U("(UTF-8)")));
    }
    {
        // The classic EUC pass names its code too.
        TestWindow w(InDir(files.Dir(), [](SettingsStore& s) { s.PutInt(setting::kEuc2Sjis, 1); }));
        Command(w, kCmdPreview)->trigger();
        QCOMPARE(Shown(w, "inputCode"), U("EUC-JP"));
        QVERIFY(Shown(w, "textView").contains(U("日本語のページ")));
    }
    // One check for both windows: neither preview left an output file.
    QVERIFY(!files.Exists("EUC.TXT"));
}

void PreviewDlgTest::firstMegabyteOfALongerFile() {
    TestFiles files;
    // Each line adds 18 bytes and the loop stops at the first size above the limit. With the
    // 1048576 bytes named in the note that is 58255 lines or 1048590 bytes, just 14 too many.
    QByteArray big;
    while (big.size() <= static_cast<qsizetype>(kPreviewLimit)) big += "<p>0123456789</p>\n";
    files.Write("big.htm", big);
    TestWindow w(InDir(files.Dir()));
    Command(w, kCmdPreview)->trigger();
    QCOMPARE(Shown(w, "note"),
             U("1 MBを超えるﾌｧｲﾙなので、最初の1 MB (1048576 ﾊﾞｲﾄ)だけを変換しています。"));
    QVERIFY(Shown(w, "textView").contains(U("0123456789")));
}

void PreviewDlgTest::greyedDuringARun() {
    TestFiles files;
    files.Write("a.htm", LongHtml());
    AlertRecorder alerts;
    TestWindow w(InDir(files.Dir()));
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    QAction* item = Command(w, kCmdPreview);
    QMenu* fileMenu = w.Frame().menuBar()->findChildren<QMenu*>().first();
    bool greyed = false, keyIgnored = false, triggerIgnored = false;
    // Registered before the click on the run button, because that click returns only when the run
    // is over. The action runs from the run's message pump and reports through the three flags,
    // which start as false so that an action that never ran fails the test.
    WhenEventsRun([&] {
        QTest::keyClick(w.Find<QListWidget>("fileList"), Qt::Key_F5);
        // Null proves that F5 did nothing only because this test has not opened a preview before.
        keyIgnored = PreviewWindow(w) == nullptr;
        item->trigger();
        triggerIgnored = PreviewWindow(w) == nullptr;
        fileMenu->popup(w.Frame().mapToGlobal(QPoint(0, 0)));
        // Read while the menu is open, as the user would see it.
        greyed = !item->isEnabled();
        fileMenu->close();
    });
    Click(w.Find<QPushButton>("runButton"));
    QVERIFY(files.Exists("A.TXT"));
    QVERIFY(greyed);
    QVERIFY(keyIgnored);
    QVERIFY(triggerIgnored);

    // After the run the key and the item work again.
    QTRY_VERIFY(!fileMenu->isVisible());
    QApplication::setActiveWindow(&w.Frame());
    // The shortcut needs the main window active again after the popup, and that takes some events,
    // hence the retry.
    QTRY_COMPARE(QApplication::activeWindow(), &w.Frame());
    QTest::keyClick(w.Find<QListWidget>("fileList"), Qt::Key_F5);
    QVERIFY(PreviewWindow(w) && PreviewWindow(w)->isVisible());
    fileMenu->popup(w.Frame().mapToGlobal(QPoint(0, 0)));
    QVERIFY(item->isEnabled());
    fileMenu->close();
}

void PreviewDlgTest::growsWithTheWindow() {
    TestFiles files;
    files.Write("a.htm", "<p>x</p>");
    TestWindow w(InDir(files.Dir()));
    Command(w, kCmdPreview)->trigger();
    CPreviewDlg* preview = PreviewWindow(w);
    auto* view = preview->findChild<QPlainTextEdit*>(QStringLiteral("textView"));
    auto* close = preview->findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(view->isReadOnly());
    const QSize smallest = preview->size();
    // The size at opening is also the smallest one, so the layout can only grow from here.
    QCOMPARE(preview->minimumSize(), smallest);
    const QRect viewBefore = view->geometry();
    // QRect::right() is left + width - 1, so this is the gap plus one pixel. Only its staying the
    // same matters.
    const int closeRight = preview->width() - close->geometry().right();
    preview->resize(smallest + QSize(200, 150));
    QCOMPARE(preview->size(), smallest + QSize(200, 150));
    // The view's top left corner stays and the whole growth, 200 by 150, goes to its right and
    // bottom edges.
    QCOMPARE(view->geometry(), viewBefore.adjusted(0, 0, 200, 150));
    QCOMPARE(preview->width() - close->geometry().right(), closeRight);
}

void PreviewDlgTest::labelsFitTheirRectangles() {
    TestFiles files;
    files.Write("a.htm", "<p>x</p>");
    TestWindow w(InDir(files.Dir()));
    Command(w, kCmdPreview)->trigger();
    for (QLabel* label : PreviewWindow(w)->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        // Measured in the label's own font; the object name in the message tells which label is
        // too narrow.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
    auto* close = PreviewWindow(w)->findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(close->fontMetrics().horizontalAdvance(close->text()) < close->width());
}

// QTEST_MAIN supplies main() with a QApplication. The .moc include is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(PreviewDlgTest)
#include "PreviewDlgTest.moc"
