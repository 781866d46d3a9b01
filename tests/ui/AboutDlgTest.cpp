// The About box: its texts, its place on the screen, and OK.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "CAboutDlg.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

class AboutDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromTheMenuWithItsTexts();
};

void AboutDlgTest::opensFromTheMenuWithItsTexts() {
    TestWindow w;
    QString caption, version, description;
    QPoint position, centred;
    bool hasIcon = false;
    // Queued before trigger() opens the box, because the box is modal and has to be read and
    // closed from inside its own event loop. The texts are copied into locals so they can be
    // compared once it is gone.
    WhenEventsRun([&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        QVERIFY(about);
        caption = about->windowTitle();
        version = about->findChild<QLabel*>("versionLine")->text();
        description = about->findChild<QLabel*>("description")->text();
        hasIcon = !about->findChild<QLabel*>("icon")->pixmap().isNull();
        const QRect screen = about->screen()->geometry();
        position = about->pos();
        // Half of what the box leaves free on either axis, rounded toward zero: a box 401 wide on
        // a screen 1920 wide belongs at x = 1519 / 2 = 759.
        centred =
            QPoint((screen.width() - about->width()) / 2, (screen.height() - about->height()) / 2);
        auto* ok = about->findChild<QPushButton*>("okButton");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // Closing the box here is what lets the trigger() call below return.
        Click(ok);
    });
    w.Frame().findChild<QAction*>("command57664")->trigger();

    QCOMPARE(caption, U("Velmara のバージョン情報"));
    QCOMPARE(version, QStringLiteral("Velmara for Win16 ver.1.20J"));
    QCOMPARE(description,
             U("HTML文書のタグをはずして普通の文書にしてしまう恐るべきプログラムである。"));
    QVERIFY(hasIcon);
    QCOMPARE(position, centred);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);  // OK closed it
}

QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
