// The existing-file dialog: what it offers, its radio rules, the refused extension, that only
// OK ends it, and its place in a run.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CExistFileDlg.h"
#include "ProfileSchema.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// The dialog as the naming step opens it, over the window of a fresh profile.
struct OpenDialog {
    // The default name suits tests that do not look at it; nothing here needs that file to exist.
    explicit OpenDialog(TestWindow& w, const std::string& existing = "/out/INDEX.TXT")
        : dialog(w.App().App().Settings(), w.View(), existing, &w.Frame()) {}

    // Gives null when no child of type W has this name, and the callers use the result unchecked.
    template <typename W>
    W* Find(const char* name) {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }
    // The checked action boxes and 124, as "auto overwrite changeExt noAsk" letters.
    QString Checks() {
        QString checks;
        for (const char* name : {"autoCheck", "overwriteCheck", "changeExtCheck", "noAskCheck"})
            checks += Find<QCheckBox>(name)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
        return checks;
    }
    // Replaces the extension by key events instead of setText, so the dialog sees each
    // intermediate text, on which the refusal of html depends. Selecting all first lets one
    // Backspace empty the field.
    void Type(const QString& text) {
        QLineEdit* edit = Find<QLineEdit>("newExtEdit");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Runs the dialog modally and presses OK from inside.
    int ExecAndPressOk() {
        // Queued before exec, which blocks until the dialog ends; the click has to come from the
        // events that exec processes.
        WhenEventsRun([this] { Click(Find<QPushButton>("okButton")); });
        return dialog.exec();
    }

    CExistFileDlg dialog;
};

}  // namespace

class ExistFileDlgTest : public QObject {
    Q_OBJECT

private slots:
    void firstUseOffersNumberingAndTxt();
    void chosenActionAndExtensionAreRemembered();
    void actionBoxesBehaveLikeRadioButtons();
    void htmlIsRefusedAsItIsTyped();
    void onlyOkEndsTheDialog();
    void runAsksAboutATakenName();
};

void ExistFileDlgTest::firstUseOffersNumberingAndTxt() {
    TestWindow w;
    OpenDialog d(w, "/work/out/INDEX.TXT");
    QCOMPARE(d.dialog.windowTitle(), U("確認させていただきます"));
    QCOMPARE(d.Find<QLabel>("existingName")->text(), QStringLiteral("/work/out/INDEX.TXT"));
    QCOMPARE(d.Find<QLabel>("heading")->text(), U("以下のファイルが既に存在します。"));
    QCOMPARE(d.Checks(), QStringLiteral("x---"));
    QCOMPARE(d.Find<QLineEdit>("newExtEdit")->text(), QStringLiteral("TXT"));
    QVERIFY(d.Find<QPushButton>("okButton")->isDefault());
    // Equal limits mean that the user cannot resize the dialog.
    QCOMPARE(d.dialog.minimumSize(), d.dialog.maximumSize());
}

void ExistFileDlgTest::chosenActionAndExtensionAreRemembered() {
    // One window serves all the dialogs of this test, so a later dialog reads what an earlier one
    // stored in the same profile.
    TestWindow w;
    {
        OpenDialog d(w);
        Click(d.Find<QCheckBox>("changeExtCheck"));
        d.Type("DOC");
        QCOMPARE(d.ExecAndPressOk(), int(QDialog::Accepted));
        const ExistFileAnswer answer = d.dialog.Answer();
        QCOMPARE(answer.m_action, ExistingFileAction::kNewExtension);
        QCOMPARE(answer.m_strNewExt, std::string("DOC"));
        QCOMPARE(answer.m_bNoAsk, 0);
    }
    // The stored number stands for the action: 1 for the new extension here, 2 for overwriting
    // below.
    QCOMPARE(w.Profile().GetInt(setting::kVerifyMode), 1);
    QCOMPARE(w.Profile().GetString(setting::kVerifyNewExt), std::string("DOC"));
    OpenDialog again(w);
    QCOMPARE(again.Checks(), QStringLiteral("--x-"));
    QCOMPARE(again.Find<QLineEdit>("newExtEdit")->text(), QStringLiteral("DOC"));

    // The order matters: the profile starts this dialog with changeExtCheck set, and noAskCheck
    // cannot be set beside it. Choosing overwriteCheck first makes the second click count.
    Click(again.Find<QCheckBox>("overwriteCheck"));
    Click(again.Find<QCheckBox>("noAskCheck"));
    again.ExecAndPressOk();
    QCOMPARE(again.dialog.Answer().m_action, ExistingFileAction::kOverwrite);
    QCOMPARE(again.dialog.Answer().m_bNoAsk, 1);
    QCOMPARE(w.Profile().GetInt(setting::kVerifyMode), 2);
}

void ExistFileDlgTest::actionBoxesBehaveLikeRadioButtons() {
    TestWindow w;
    OpenDialog d(w);
    // The rows form one sequence: each click acts on the state the row before left, so a row
    // cannot be moved or removed alone. The first starts from the "x---" of a fresh profile.
    const struct {
        const char* click;
        const char* checks;
    } steps[] = {
        {"autoCheck", "x---"},       // the checked box cannot be cleared
        {"noAskCheck", "x--x"},      //
        {"overwriteCheck", "-x-x"},  //
        {"changeExtCheck", "--x-"},  // clears 124
        {"noAskCheck", "--x-"},      // 124 never with 123
        {"changeExtCheck", "--x-"},  //
        {"autoCheck", "x---"},       //
    };
    for (const auto& step : steps) {
        Click(d.Find<QCheckBox>(step.click));
        QCOMPARE(d.Checks(), QString::fromLatin1(step.checks));
    }
}

void ExistFileDlgTest::htmlIsRefusedAsItIsTyped() {
    AlertRecorder alerts;
    TestWindow w;
    OpenDialog d(w);
    d.Type("HTM");
    QVERIFY(alerts.alerts.empty());
    // The fourth letter completes the word, in capitals here. The alert must come at that key,
    // without OK, and the field is emptied.
    QTest::keyClicks(d.Find<QLineEdit>("newExtEdit"), "L");
    QCOMPARE(alerts.Log(),
             QStringList({"beep", "Velmara for Win32|Incredible!! DO NOT USE THIS EXTENSION!!"}));
    QCOMPARE(d.Find<QLineEdit>("newExtEdit")->text(), QString());
    alerts.alerts.clear();
    // Three letters are accepted, in small letters too, so the refusal looks at the whole word and
    // not at how it begins.
    d.Type("htm");
    QCOMPARE(d.Find<QLineEdit>("newExtEdit")->text(), QStringLiteral("htm"));
    // Typed in front of a 5, the text never reads html alone.
    d.Type("5");
    // With the cursor before the 5 the field reads h5, hT5, hTm5 and hTmL5 in turn.
    QTest::keyClick(d.Find<QLineEdit>("newExtEdit"), Qt::Key_Home);
    QTest::keyClicks(d.Find<QLineEdit>("newExtEdit"), "hTmL");
    QCOMPARE(d.Find<QLineEdit>("newExtEdit")->text(), QStringLiteral("hTmL5"));
    QVERIFY(alerts.alerts.empty());
}

void ExistFileDlgTest::onlyOkEndsTheDialog() {
    TestWindow w;
    OpenDialog d(w);
    // Starts as false, so the test also fails if the queued steps never run.
    bool openAfterEscapeAndClose = false;
    WhenEventsRun([&] {
        QTest::keyClick(&d.dialog, Qt::Key_Escape);
        d.dialog.close();
        // Only recorded here and checked after exec: a failing QVERIFY would leave the lambda
        // before the click on OK, and exec would go on waiting.
        openAfterEscapeAndClose = d.dialog.isVisible();
        Click(d.Find<QPushButton>("okButton"));
    });
    QCOMPARE(d.dialog.exec(), int(QDialog::Accepted));
    QVERIFY(openAfterEscapeAndClose);
}

void ExistFileDlgTest::runAsksAboutATakenName() {
    TestFiles files;
    files.Write("a.htm", "<P>new</P>");
    files.Write("A.TXT", "old");
    // The output name for a.htm is A.TXT, which exists already, so the run has to ask.
    TestWindow w([&](SettingsStore& s) {
        s.PutString(setting::kPrevDir, files.Dir().toStdString());
        s.PutInt(setting::kMode, 1);
    });
    QString shownName;
    // Queued before the click on runButton, because that click returns only when the run is over;
    // the dialog must be answered from inside it.
    WhenEventsRun([&] {
        auto* dialog = qobject_cast<CExistFileDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shownName = dialog->findChild<QLabel*>("existingName")->text();
        Click(dialog->findChild<QCheckBox*>("overwriteCheck"));
        Click(dialog->findChild<QPushButton*>("okButton"));
    });
    Click(w.Find<QPushButton>("runButton"));
    QCOMPARE(shownName, files.Path("A.TXT"));
    QVERIFY(files.Read("A.TXT").contains("new\r\n"));  // overwritten
    QVERIFY(!files.Exists("A.000"));
    // A choice made during a run is stored just as one made in a dialog opened directly.
    QCOMPARE(w.Profile().GetInt(setting::kVerifyMode), 2);
}

QTEST_MAIN(ExistFileDlgTest)
#include "ExistFileDlgTest.moc"
