// The extended settings: what the boxes show for absent, stored and unknown values, the keys OK
// writes as docs/profile.md lists them, and that Cancel, Esc and the close box write nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "CExtendedDlg.h"
#include "DialogTestSupport.h"
#include "ProfileSchema.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Shows the dialog without exec(), so a test can work its widgets directly and read result() after
// a click on OK.
struct OpenDialog {
    explicit OpenDialog(TestWindow& w) : dialog(w.App().App().Settings(), &w.Frame()) {
        dialog.show();
    }
    QComboBox* Box(const char* name) { return Child<QComboBox>(&dialog, name); }
    QCheckBox* Html() { return Child<QCheckBox>(&dialog, "htmlCheck"); }
    QCheckBox* KeepNames() { return Child<QCheckBox>(&dialog, "keepNamesCheck"); }
    QLineEdit* Wrap() { return Child<QLineEdit>(&dialog, "wrapEdit"); }
    QLineEdit* ListMark() { return Child<QLineEdit>(&dialog, "listMarkEdit"); }
    // The order is the one of the "stored" column in okWritesEveryKey: input code, output code,
    // line ends, unmappable, HTML, kept names, tables, wrap. The list mark is left out; it has a
    // test of its own.
    QStringList Shown() {
        return {Box("inputCodeCombo")->currentText(), Box("outputCodeCombo")->currentText(),
                Box("lineEndsCombo")->currentText(),  Box("unmappableCombo")->currentText(),
                Html()->isChecked() ? "on" : "off",   KeepNames()->isChecked() ? "on" : "off",
                Box("tablesCombo")->currentText(),    Wrap()->text()};
    }
    // Held by value although it is built on the window's frame, so each test declares its
    // TestWindow first and the dialog is destroyed before the window.
    CExtendedDlg dialog;
};

// The fallback "(absent)" tells a missing key from one stored as an empty string, which is what OK
// writes for the default input code.
std::string Stored(TestWindow& w, std::string_view key) {
    return w.Profile().GetString(section::kExtended, key, "(absent)");
}

}  // namespace

// QtTest runs the private slots one by one; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test builds its own TestWindow.
class ExtendedDlgTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheDefaultsForAbsentKeys();
    void showsTheStoredValues();
    void okWritesEveryKey_data();
    void okWritesEveryKey();
    void unmappableIsGreyedForUtf8Output();
    void listMarkTablesAndWrapFollowTheHtmlSwitch();
    void wrapTakesOnlyAColumnCount();
    void listMarkIsWrittenOnlyWhenChanged();
    void cancelEscapeAndCloseStoreNothing_data();
    void cancelEscapeAndCloseStoreNothing();
};

void ExtendedDlgTest::showsTheDefaultsForAbsentKeys() {
    TestWindow w;
    OpenDialog d(w);
    QCOMPARE(d.dialog.windowTitle(), U("拡張設定"));
    QCOMPARE(d.Shown(), (QStringList{U("ｵﾌﾟｼｮﾝに従う"), "SHIFT-JIS", "CR+LF", U("〓"), "off", "off",
                                     U("TAB区切り"), "0"}));
    // Six entries make 5 the last valid index, which the "utf8" row of okWritesEveryKey_data uses.
    QCOMPARE(d.Box("inputCodeCombo")->count(), 6);
    QCOMPARE(d.Html()->text(), U("HTMLとして読む(今日の読み方)"));
    QCOMPARE(d.KeepNames()->text(), U("ﾌｧｲﾙ名を残す(最後の拡張子だけ替える)"));
}

void ExtendedDlgTest::showsTheStoredValues() {
    // The lambda puts the values into the store before the dialog is opened, each one different
    // from the default that showsTheDefaultsForAbsentKeys expects.
    TestWindow w([](SettingsStore& s) {
        s.PutString(setting::kInputCode, "euc");
        s.PutString(setting::kOutputCode, "utf8");
        s.PutString(setting::kLineEnds, "lf");
        s.PutString(setting::kUnmappable, "reference");
        s.PutInt(setting::kHtml, 1);
        s.PutInt(setting::kKeepNames, 1);
        s.PutString(setting::kTables, "aligned");
        s.PutInt(setting::kWrap, 40);
    });
    OpenDialog d(w);
    QCOMPARE(d.Shown(), (QStringList{U("日本語EUC"), "UTF-8", "LF", "&#NNNN;", "on", "on",
                                     U("桁揃え"), "40"}));
    // A value the dialog does not know shows the key's default.
    w.Profile().PutString(setting::kInputCode, "latin1");
    w.Profile().PutString(setting::kTables, "grid");
    // A negative width is a number but not a column count, so -5 has to show as 0 and not as
    // typed.
    w.Profile().PutInt(setting::kWrap, -5);
    OpenDialog again(w);
    QCOMPARE(again.Box("inputCodeCombo")->currentText(), U("ｵﾌﾟｼｮﾝに従う"));
    QCOMPARE(again.Box("tablesCombo")->currentText(), U("TAB区切り"));
    QCOMPARE(again.Wrap()->text(), "0");  // as a run reads it
}

// input, unmappable and tables are combo box indices. The output code and the line ends have no
// column, because the test derives them from input; their expected values still stand second and
// third in "stored".
void ExtendedDlgTest::okWritesEveryKey_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("unmappable");
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("keepNames");
    QTest::addColumn<int>("tables");
    QTest::addColumn<QString>("wrap");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("defaults") << 0 << 0 << false << false << 0 << "0"
                              << QStringList{"", "sjis", "crlf", "geta", "0", "0", "tab", "0"};
    QTest::newRow("auto, UTF-8, LF, ?, aligned, wrap 40")
        << 1 << 1 << true << false << 1 << "40"
        << QStringList{"auto", "utf8", "lf", "question", "1", "0", "aligned", "40"};
    // An empty wrap box is stored as "0", not as an empty string.
    QTest::newRow("utf8, reference, kept names, an empty wrap")
        << 5 << 2 << false << true << 0 << ""
        << QStringList{"utf8", "utf8", "lf", "reference", "0", "1", "tab", "0"};
}

void ExtendedDlgTest::okWritesEveryKey() {
    QFETCH(int, input);
    QFETCH(int, unmappable);
    QFETCH(bool, html);
    QFETCH(bool, keepNames);
    QFETCH(int, tables);
    QFETCH(QString, wrap);
    QFETCH(QStringList, stored);
    TestWindow w;
    OpenDialog d(w);
    d.Box("inputCodeCombo")->setCurrentIndex(input);
    // Any input code but the first also moves the output code and the line ends to their second
    // entry: input 0 expects "sjis" and "crlf", inputs 1 and 5 expect "utf8" and "lf".
    const bool others = input != 0;
    d.Box("outputCodeCombo")->setCurrentIndex(others ? 1 : 0);
    d.Box("lineEndsCombo")->setCurrentIndex(others ? 1 : 0);
    // Setting a value from code works on a greyed widget too. The rows with UTF-8 output rely on
    // it here, and those with HTML off for the tables and the wrap below.
    d.Box("unmappableCombo")->setCurrentIndex(unmappable);
    d.Html()->setChecked(html);
    d.KeepNames()->setChecked(keepNames);
    d.Box("tablesCombo")->setCurrentIndex(tables);
    d.Wrap()->setText(wrap);
    Click(Child<QPushButton>(&d.dialog, "okButton"));
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    const QStringList written = {QString::fromStdString(Stored(w, "InputCode")),
                                 QString::fromStdString(Stored(w, "OutputCode")),
                                 QString::fromStdString(Stored(w, "LineEnds")),
                                 QString::fromStdString(Stored(w, "Unmappable")),
                                 QString::fromStdString(Stored(w, "Html")),
                                 QString::fromStdString(Stored(w, "KeepNames")),
                                 QString::fromStdString(Stored(w, "Tables")),
                                 QString::fromStdString(Stored(w, "Wrap"))};
    QCOMPARE(written, stored);
    // Opened again, it shows what it wrote (an empty wrap as the 0 it wrote).
    OpenDialog again(w);
    // Only the first seven texts are compared with the first dialog, as its wrap box may still be
    // empty where the new one shows 0. The wrap is checked against the stored value instead.
    QCOMPARE(again.Shown().mid(0, 7), d.Shown().mid(0, 7));
    QCOMPARE(again.Wrap()->text(), stored.back());
}

// The list mark shows "・" for an absent key; OK writes it only when it was changed, in Shift-JIS,
// and a mark Shift-JIS cannot hold is refused.
void ExtendedDlgTest::listMarkIsWrittenOnlyWhenChanged() {
    TestWindow w;
    {
        OpenDialog d(w);
        // The mark shown is only the default: OK without a change must leave the key absent, so
        // showing it does not count as storing it.
        QCOMPARE(d.ListMark()->text(), U("・"));
        Click(Child<QPushButton>(&d.dialog, "okButton"));
        QCOMPARE(Stored(w, "ListMark"), std::string("(absent)"));
    }
    {
        OpenDialog d(w);
        d.ListMark()->setText(U("◆"));
        Click(Child<QPushButton>(&d.dialog, "okButton"));
        // The profile holds the two Shift-JIS bytes of the mark, not its UTF-8 form; the dialog
        // opened next must turn them back into the same character.
        QCOMPARE(Stored(w, "ListMark"), std::string("\x81\x9F"));
    }
    OpenDialog again(w);
    QCOMPARE(again.ListMark()->text(), U("◆"));
}

// UTF-8 output holds every character: the unmappable box and its caption are greyed while it is
// chosen (with the keyboard, as a user does) and when the dialog opens on it.
void ExtendedDlgTest::unmappableIsGreyedForUtf8Output() {
    TestWindow w;
    OpenDialog d(w);
    QComboBox* output = d.Box("outputCodeCombo");
    QWidget* caption = Child<QWidget>(&d.dialog, "unmappableCaption");
    QVERIFY(d.Box("unmappableCombo")->isEnabled() && caption->isEnabled());
    output->setFocus();
    // Down moves the closed box from its first entry to the second, so the greying is driven by
    // the change of selection itself.
    QTest::keyClick(output, Qt::Key_Down);
    QCOMPARE(output->currentText(), "UTF-8");
    QVERIFY(!d.Box("unmappableCombo")->isEnabled() && !caption->isEnabled());
    QTest::keyClick(output, Qt::Key_Up);
    QCOMPARE(output->currentText(), "SHIFT-JIS");
    QVERIFY(d.Box("unmappableCombo")->isEnabled() && caption->isEnabled());

    w.Profile().PutString(setting::kOutputCode, "utf8");
    w.Profile().PutString(setting::kUnmappable, "question");
    // A new dialog is needed to test the state at opening: here no selection changes after the
    // window appears, yet the box must already be greyed.
    OpenDialog again(w);
    QVERIFY(!again.Box("unmappableCombo")->isEnabled());
    QCOMPARE(again.Box("unmappableCombo")->currentText(), "?");
    // OK keeps the greyed choice as it was.
    Click(Child<QPushButton>(&again.dialog, "okButton"));
    QCOMPARE(Stored(w, "Unmappable"), "question");
}

// The tables and the wrap act only with the HTML switch on: they and their captions are greyed
// while it is off, whether the dialog opens so or the box is switched (with the keyboard).
void ExtendedDlgTest::listMarkTablesAndWrapFollowTheHtmlSwitch() {
    TestWindow w;
    OpenDialog d(w);
    // A function and not a fixed list, because the second dialog below has widgets of its own. The
    // captions and the note are included, so that a label left enabled fails the test as well.
    const auto htmlOnlyOf = [](OpenDialog& open) {
        return QList<QWidget*>{open.ListMark(),
                               Child<QWidget>(&open.dialog, "listMarkCaption"),
                               open.Box("tablesCombo"),
                               open.Wrap(),
                               Child<QWidget>(&open.dialog, "tablesCaption"),
                               Child<QWidget>(&open.dialog, "wrapCaption"),
                               Child<QWidget>(&open.dialog, "wrapNote")};
    };
    const QList<QWidget*> htmlOnly = htmlOnlyOf(d);
    // The profile has no Html key yet, so the switch starts off and the whole group starts greyed.
    for (QWidget* widget : htmlOnly) QVERIFY(!widget->isEnabled());
    d.Html()->setFocus();
    QTest::keyClick(d.Html(), Qt::Key_Space);
    QVERIFY(d.Html()->isChecked());
    for (QWidget* widget : htmlOnly) QVERIFY(widget->isEnabled());
    // The second Space switches HTML off again, which proves that the group follows the switch
    // both ways.
    QTest::keyClick(d.Html(), Qt::Key_Space);
    for (QWidget* widget : htmlOnly) QVERIFY(!widget->isEnabled());

    w.Profile().PutInt(setting::kHtml, 1);
    OpenDialog again(w);
    for (QWidget* widget : htmlOnlyOf(again)) QVERIFY(widget->isEnabled());
}

// The wrap box takes digits from 0 to the widest column count; typed letters do not go in.
void ExtendedDlgTest::wrapTakesOnlyAColumnCount() {
    // HTML is on from the start because the wrap box is greyed otherwise, and a disabled widget
    // takes no key events.
    TestWindow w([](SettingsStore& s) { s.PutInt(setting::kHtml, 1); });
    OpenDialog d(w);
    // The box opens with "0" in it; without clearing, the typed digits would be added to that
    // text.
    d.Wrap()->clear();
    d.Wrap()->setFocus();
    // Rejected keys are dropped one by one and do not stop the typing: "7x2" leaves "72", and
    // "-40" below leaves "40", so a negative width cannot be typed.
    QTest::keyClicks(d.Wrap(), "7x2");
    QCOMPARE(d.Wrap()->text(), "72");
    d.Wrap()->clear();
    QTest::keyClicks(d.Wrap(), "-40");
    QCOMPARE(d.Wrap()->text(), "40");
    Click(Child<QPushButton>(&d.dialog, "okButton"));
    QCOMPARE(Stored(w, "Wrap"), "40");
}

void ExtendedDlgTest::cancelEscapeAndCloseStoreNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void ExtendedDlgTest::cancelEscapeAndCloseStoreNothing() {
    QFETCH(int, way);
    TestWindow w;
    // Comparing the file's bytes, not single keys, also catches a write to a key that this test
    // does not name.
    const QByteArray before = ProfileBytes(w);
    CExtendedDlg d(w.App().App().Settings(), &w.Frame());
    // Must be queued before exec(), which does not return until the dialog closes; the lambda
    // makes the changes and then closes it in the way under test.
    WhenEventsRun([&] {
        // Each widget gets a value other than its default, so a dialog that stored its contents on
        // leaving would change the file.
        Child<QComboBox>(&d, "inputCodeCombo")->setCurrentIndex(1);
        Child<QCheckBox>(&d, "htmlCheck")->setChecked(true);
        Child<QCheckBox>(&d, "keepNamesCheck")->setChecked(true);
        Child<QComboBox>(&d, "tablesCombo")->setCurrentIndex(1);
        Child<QLineEdit>(&d, "wrapEdit")->setText("40");
        if (way == 0) Click(Child<QPushButton>(&d, "cancelButton"));
        if (way == 1) QTest::keyClick(&d, Qt::Key_Escape);
        if (way == 2) d.close();
    });
    // Esc and the close box must end in Rejected just as Cancel does, since callers of exec() see
    // only this result.
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(w), before);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(ExtendedDlgTest)
#include "ExtendedDlgTest.moc"
