// The end of a run in the window: "作業終了しました。" on status line 1, and on status line 2 how
// many files could not be converted and the first of them, for button runs and drops alike.

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "ProfileSchema.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// The whole text of a status line (its tooltip when the line shows it shortened).
QString WholeText(const QLabel* line) {
    return line->toolTip().isEmpty() ? line->text() : line->toolTip();
}

QString Failures(int count, const QString& first) {
    return U("%1 件、変換できませんでした。最初は [ %2 ]").arg(count).arg(first);
}

void DropFiles(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

}  // namespace

class RunEndTest : public QObject {
    Q_OBJECT

private slots:
    void failedFilesAreCountedAtTheEnd();
    void dropWithAMissingFileSaysSo();
};

// Outputs that cannot be created (their directory does not exist): both files fail, silently
// during the run; its end names the count and the first output. A clean run after it shows the
// classic end alone.
void RunEndTest::failedFilesAreCountedAtTheEnd() {
    TestFiles files;
    files.Write("a.htm", "<P>a</P>");
    files.Write("b.htm", "<P>b</P>");
    AlertRecorder alerts;
    const std::string dir = files.Dir().toStdString();
    TestWindow w([dir](SettingsStore& s) {
        s.PutString(setting::kPrevDir, dir);
        s.PutString(setting::kOutDir, "/nonexistent-velmara-out/");
    });
    auto* line1 = w.Find<QLabel>("statusLine1");
    auto* line2 = w.Find<QLabel>("statusLine2");
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(line1->text(), U("作業終了しました。"));
    QCOMPARE(WholeText(line2), Failures(2, "/nonexistent-velmara-out/A.TXT"));
    QVERIFY(alerts.alerts.empty());  // no box, as before

    w.App().App().Settings().PutString(setting::kOutDir, "");
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(line1->text(), U("作業終了しました。"));
    QCOMPARE(WholeText(line2), QString());
    QVERIFY(files.Exists("A.TXT") && files.Exists("B.TXT"));
}

void RunEndTest::dropWithAMissingFileSaysSo() {
    TestFiles files;
    files.Write("a.htm", "<P>a</P>");
    AlertRecorder alerts;
    const std::string dir = files.Dir().toStdString();
    TestWindow w([dir](SettingsStore& s) { s.PutString(setting::kPrevDir, dir); });
    DropFiles(&w.View(), {files.Path("a.htm"), files.Path("gone.htm")});
    auto* line2 = w.Find<QLabel>("statusLine2");
    QTRY_COMPARE(WholeText(line2), Failures(1, files.Path("gone.htm")));
    QCOMPARE(w.Find<QLabel>("statusLine1")->text(), U("作業終了しました。"));
    QVERIFY(files.Exists("A.TXT"));
}

QTEST_MAIN(RunEndTest)
#include "RunEndTest.moc"
