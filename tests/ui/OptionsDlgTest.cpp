// The options dialog: what it shows from the profile, its enabling and exclusive rules, the
// checks of OK in their order, what OK stores, and that Cancel, Esc and the close box store
// nothing. The two choosers it opens are driven as a user drives them.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CDirDlg.h"
#include "CGroupSelectDlg.h"
#include "COptionsDlg.h"
#include "DialogTestSupport.h"
#include "ProfileSchema.h"
#include "UiText.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Drives the dialog over a profile seeded through TestWindow, then compares what the controls
// show, what AlertRecorder logged and what the profile holds. OpenOptions shows the dialog without
// a modal loop, so a test can click its children directly. Where a modal loop does run, the clicks
// are registered with WhenModal beforehand, because the call that opens the loop returns only
// after that dialog has closed. A recorder is created before the dialog, so alerts raised while
// opening count as well. This constant is the start of each logged message: title, bar, then the
// text.
const QString kTitle = QStringLiteral("Velmara for Win32|");

// The check boxes in a fixed order, for comparing states as one string of x and -.
constexpr const char* kChecks[] = {
    "numberCheck",   "askCheck",          "overwriteCheck", "jisCheck",
    "eucCheck",      "dirStructureCheck", "deleteCheck",    "replaceCheck",
    "delSpaceCheck", "subDirCheck",       "binaryCheck",    "partialCheck",
    "indentCheck",   "numCheck",          "shortenCheck",   "metaCheck"};

// Holds the dialog as a member, built on the settings and the frame of w. Declare it after the
// TestWindow, so that it is destroyed first and never outlives what it was built on.
struct OpenOptions {
    explicit OpenOptions(TestWindow& w) : dialog(w.App().App().Settings(), &w.Frame()) {
        dialog.show();
    }
    QCheckBox* Check(const char* name) { return Child<QCheckBox>(&dialog, name); }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(&dialog, name); }
    // The position in the string is the index in kChecks, so a reordered or inserted box shifts
    // each expected string. "x-----x---------" reads as index 0 (numberCheck) and index 6
    // (deleteCheck) checked, the other fourteen clear.
    QString Checks() {
        QString s;
        for (const char* name : kChecks) s += Check(name)->isChecked() ? 'x' : '-';
        return s;
    }
    // "1" for each enabled control of 136, 161, 164, 165, 167, 168 in that order.
    QString Enabled() {
        QString s;
        // The casts give the braced list one element type; with check boxes, labels and edits
        // mixed, the loop could not deduce it. Tests cut the result in two: left(2) is the
        // structure and partial pair, mid(2) is the indent label and field followed by the
        // blank-line field and label.
        for (QWidget* w : {static_cast<QWidget*>(Check("dirStructureCheck")),
                           static_cast<QWidget*>(Check("partialCheck")),
                           static_cast<QWidget*>(Child<QLabel>(&dialog, "indentColsLabel")),
                           static_cast<QWidget*>(Edit("indentColsEdit")),
                           static_cast<QWidget*>(Edit("breakLimitEdit")),
                           static_cast<QWidget*>(Child<QLabel>(&dialog, "breakLimitLabel"))})
            s += w->isEnabled() ? '1' : '0';
        return s;
    }
    void PressOk() { Click(Child<QPushButton>(&dialog, "okButton")); }

    COptionsDlg dialog;
};

// Returns a function that TestWindow runs on its settings store, so the values are there before
// the dialog reads them. Subdirectories are on and partial is off, because the dialog never leaves
// both checked; the structure box may then be on too.
std::function<void(SettingsStore&)> Filled() {
    return [](SettingsStore& s) {
        s.PutString(setting::kExt, "doc");
        s.PutInt(setting::kMode, 1);
        s.PutInt(setting::kCharCodeConv, 1);
        s.PutInt(setting::kEuc2Sjis, 1);
        s.PutString(setting::kOutDir, "/srv/out/");
        s.PutInt(setting::kDirStructure, 1);
        s.PutInt(setting::kDelete, 0);
        s.PutInt(setting::kReplace, 1);
        s.PutString(setting::kCurName, "MEMO");
        s.PutInt(setting::kDelSpace, 1);
        s.PutInt(setting::kSubDir, 1);
        s.PutInt(setting::kBinary, 1);
        s.PutInt(setting::kPartial, 0);
        s.PutInt(setting::kIndent, 1);
        s.PutInt(setting::kNum, 1);
        s.PutString(setting::kIndentCols, "4");
        s.PutInt(setting::kSucceedingLFOn, 1);
        // Written by section and key because the value is text that no integer could carry. The
        // trailing letters let the tests tell the stored text "12abc" from the number 12 that
        // GetInt reads out of it.
        s.PutString(setting::kSucceedingLF.section, setting::kSucceedingLF.key, "12abc");
        s.PutInt(setting::kMetaCode, 1);
    };
}

}  // namespace

// QtTest finds the tests as private slots and runs them in the order declared here. A slot ending
// in _data fills a table first, and the slot of the same name without the suffix then runs once
// per row, fetching the columns by name. Each run builds its own TestWindow, so no test depends on
// what an earlier one stored.
class OptionsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnAnEmptyProfile();
    void opensOnAFilledProfile();
    void modeAndDeleteReplaceAsStored_data();
    void modeAndDeleteReplaceAsStored();
    void existingFileBoxesKeepExactlyOneChecked();
    void deleteAndReplaceAreOpposite();
    void subdirectoryBoxesEnableEachOther();
    void indentAndBlankLineBoxesEnableTheirFields();
    void htmlExtensionIsRefusedWhileTyping();
    void extendedInputCodeGreysTheCodeBoxes_data();
    void extendedInputCodeGreysTheCodeBoxes();
    void okChecksInOrder_data();
    void okChecksInOrder();
    void negativeBlankLineLimitIsResetSilently();
    void okStoresEverySetting();
    void okCreatesTheLastLevelOfTheOutputDirectory();
    void cancelEscapeAndCloseStoreNothing_data();
    void cancelEscapeAndCloseStoreNothing();
    void browseFillsTheOutputDirectory();
    void groupChooserWithoutUserGroups();
    void groupChooserSetsTheNameAndKeepsOtherChanges();
    void okKeepsTheStoredBytesOfTheGroupName();
};

void OptionsDlgTest::opensOnAnEmptyProfile() {
    TestWindow w;
    OpenOptions d(w);
    QCOMPARE(d.dialog.windowTitle(), U("ｵﾌﾟｼｮﾝ設定"));
    QCOMPARE(d.dialog.pos(), CentredPosition(&d.dialog));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(d.dialog.minimumSize(), d.dialog.maximumSize());
    // The profile holds nothing here, so these texts are the fallbacks used on reading. The empty
    // profile at the end of the test shows that they were not written back as a side effect.
    QCOMPARE(d.Edit("extEdit")->text(), QStringLiteral("txt"));
    QCOMPARE(d.Edit("outDirEdit")->text(), QString());
    QCOMPARE(d.Edit("curNameEdit")->text(), QStringLiteral("Replace"));
    QCOMPARE(d.Edit("indentColsEdit")->text(), QStringLiteral("2"));
    QCOMPARE(d.Edit("breakLimitEdit")->text(), QStringLiteral("3"));
    QCOMPARE(d.Checks(), QStringLiteral("x-----x---------"));
    // Only the partial box is available at first: structure needs subdirectories or partial to be
    // on, and the indent and blank-line fields wait for their own boxes.
    QCOMPARE(d.Enabled(), QStringLiteral("010000"));
    QVERIFY(Child<QPushButton>(&d.dialog, "okButton")->isDefault());
    QVERIFY(ProfileBytes(w).isEmpty());  // opening writes nothing
}

void OptionsDlgTest::opensOnAFilledProfile() {
    TestWindow w(Filled());
    // Taken before the dialog exists, so the last comparison catches any write made while opening,
    // even one that stores an equal value in another form.
    const QByteArray before = ProfileBytes(w);
    OpenOptions d(w);
    QCOMPARE(d.Edit("extEdit")->text(), QStringLiteral("doc"));
    QCOMPARE(d.Edit("outDirEdit")->text(), QStringLiteral("/srv/out/"));
    QCOMPARE(d.Edit("curNameEdit")->text(), QStringLiteral("MEMO"));
    QCOMPARE(d.Edit("indentColsEdit")->text(), QStringLiteral("4"));
    QCOMPARE(d.Edit("breakLimitEdit")->text(), QStringLiteral("12abc"));  // the text, as stored
    QCOMPARE(d.Checks(), QStringLiteral("-x-xxx-xxxx-xxxx"));
    // With "SubDir" 1, 136 is enabled and 161 keeps its template state (enabled).
    QCOMPARE(d.Enabled(), QStringLiteral("111111"));
    QCOMPARE(ProfileBytes(w), before);
}

// The delete and replace settings are two integers for one choice, so the rows go through all four
// combinations of 0 and 1. Only delete 0 with replace 1 shows the replace box; the contradictory
// pairs 0/0 and 1/1 fall back to delete. Modes outside 0 to 2 fall back to the number box in the
// same way.
void OptionsDlgTest::modeAndDeleteReplaceAsStored_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("del");
    QTest::addColumn<int>("rep");
    QTest::addColumn<QString>("checks");  // 118 119 120 141 142
    QTest::newRow("mode 0") << 0 << 1 << 0 << "x--x-";
    QTest::newRow("mode 1") << 1 << 1 << 0 << "-x-x-";
    QTest::newRow("mode 2") << 2 << 1 << 0 << "--xx-";
    QTest::newRow("mode 7 acts as 0") << 7 << 1 << 0 << "x--x-";
    QTest::newRow("mode -1 acts as 0") << -1 << 1 << 0 << "x--x-";
    QTest::newRow("replace mode") << 0 << 0 << 1 << "x---x";
    QTest::newRow("both 0 shows delete") << 0 << 0 << 0 << "x--x-";
    QTest::newRow("both 1 shows delete") << 0 << 1 << 1 << "x--x-";
}

void OptionsDlgTest::modeAndDeleteReplaceAsStored() {
    QFETCH(int, mode);
    QFETCH(int, del);
    QFETCH(int, rep);
    QFETCH(QString, checks);
    TestWindow w([&](SettingsStore& s) {
        s.PutInt(setting::kMode, mode);
        s.PutInt(setting::kDelete, del);
        s.PutInt(setting::kReplace, rep);
    });
    OpenOptions d(w);
    QString shown;
    for (const char* name :
         {"numberCheck", "askCheck", "overwriteCheck", "deleteCheck", "replaceCheck"})
        shown += d.Check(name)->isChecked() ? 'x' : '-';
    QCOMPARE(shown, checks);
}

void OptionsDlgTest::existingFileBoxesKeepExactlyOneChecked() {
    TestWindow w;
    OpenOptions d(w);
    // The steps build on one another: each click acts on the state the previous row left, so their
    // order matters. The first row clicks the box that an empty profile already has checked. A
    // plain check box would go clear there, so the dialog has to set the mark again.
    const struct {
        const char* click;
        const char* checks;
    } steps[] = {
        {"numberCheck", "x--"},     // the only checked box stays checked
        {"askCheck", "-x-"},        //
        {"askCheck", "-x-"},        //
        {"overwriteCheck", "--x"},  //
        {"numberCheck", "x--"},     //
    };
    for (const auto& step : steps) {
        Click(d.Check(step.click));
        QString shown;
        for (const char* name : {"numberCheck", "askCheck", "overwriteCheck"})
            shown += d.Check(name)->isChecked() ? 'x' : '-';
        QCOMPARE(shown, QString::fromLatin1(step.checks));
    }
}

// An empty profile starts with delete checked. Checking one box clears the other, and unchecking
// one passes the mark over, so exactly one is on after each of the three clicks.
void OptionsDlgTest::deleteAndReplaceAreOpposite() {
    TestWindow w;
    OpenOptions d(w);
    Click(d.Check("replaceCheck"));
    QVERIFY(d.Check("replaceCheck")->isChecked() && !d.Check("deleteCheck")->isChecked());
    Click(d.Check("replaceCheck"));
    QVERIFY(!d.Check("replaceCheck")->isChecked() && d.Check("deleteCheck")->isChecked());
    Click(d.Check("deleteCheck"));
    QVERIFY(!d.Check("deleteCheck")->isChecked() && d.Check("replaceCheck")->isChecked());
}

// The two characters compared are the structure box (136) and the partial box (161). From "01" at
// the start, partial on gives "11", subdirectories on gives "10", and subdirectories off returns
// to "01". Subdirectories and partial thus exclude each other, and structure is available while
// either is on.
void OptionsDlgTest::subdirectoryBoxesEnableEachOther() {
    TestWindow w;
    OpenOptions d(w);
    // Partial on: 136 becomes available; structure on; subdirectories on clears both.
    Click(d.Check("partialCheck"));
    QCOMPARE(d.Enabled().left(2), QStringLiteral("11"));
    Click(d.Check("dirStructureCheck"));
    QVERIFY(d.Check("dirStructureCheck")->isChecked());
    Click(d.Check("subDirCheck"));
    QVERIFY(!d.Check("partialCheck")->isChecked());
    QVERIFY(!d.Check("dirStructureCheck")->isChecked());
    QCOMPARE(d.Enabled().left(2), QStringLiteral("10"));
    // Checked again so that switching subdirectories off has a mark to clear; without this click
    // the check that follows would pass even if nothing were cleared.
    Click(d.Check("dirStructureCheck"));
    QVERIFY(d.Check("dirStructureCheck")->isChecked());
    // Subdirectories off: both cleared again, 136 disabled, 161 enabled.
    Click(d.Check("subDirCheck"));
    QVERIFY(!d.Check("dirStructureCheck")->isChecked());
    QCOMPARE(d.Enabled().left(2), QStringLiteral("01"));
    // Partial on and off again: the structure box is cleared each time.
    Click(d.Check("partialCheck"));
    Click(d.Check("dirStructureCheck"));
    Click(d.Check("partialCheck"));
    QVERIFY(!d.Check("dirStructureCheck")->isChecked());
    QCOMPARE(d.Enabled().left(2), QStringLiteral("01"));
}

// The two pairs of fields follow their own boxes independently. The steps go through 1100, 1111,
// 0011 and 0000, so indent is switched off while blank lines are still on, which would reveal one
// box acting on the other's fields.
void OptionsDlgTest::indentAndBlankLineBoxesEnableTheirFields() {
    TestWindow w;
    OpenOptions d(w);
    Click(d.Check("indentCheck"));
    QCOMPARE(d.Enabled().mid(2), QStringLiteral("1100"));
    Click(d.Check("shortenCheck"));
    QCOMPARE(d.Enabled().mid(2), QStringLiteral("1111"));
    Click(d.Check("indentCheck"));
    QCOMPARE(d.Enabled().mid(2), QStringLiteral("0011"));
    Click(d.Check("shortenCheck"));
    QCOMPARE(d.Enabled().mid(2), QStringLiteral("0000"));
}

void OptionsDlgTest::htmlExtensionIsRefusedWhileTyping() {
    AlertRecorder alerts;
    TestWindow w;
    OpenOptions d(w);
    Click(d.Check("askCheck"));  // a change since the last exchange survives the refusal
    QLineEdit* ext = d.Edit("extEdit");
    // Two letters must pass without an alert. The third completes "hTm", which matches without
    // regard to case: the dialog beeps, shows the message, empties the field and keeps the focus
    // in it.
    Retype(ext, QStringLiteral("hT"));
    QVERIFY(alerts.alerts.empty());
    QTest::keyClicks(ext, QStringLiteral("m"));
    QCOMPARE(alerts.Log(), QStringList({"beep", kTitle + U("その拡張子はご遠慮ください(^_^;)")}));
    QCOMPARE(ext->text(), QString());
    // Asks the dialog for its focus widget rather than the application, so the answer does not
    // depend on the test window being the active one.
    QCOMPARE(d.dialog.focusWidget(), ext);
    QVERIFY(d.Check("askCheck")->isChecked());
    // Longer extensions that begin with it pass.
    alerts.alerts.clear();
    // setText puts the whole text in at once. Typed key by key, "htmx" would pass through "htm"
    // and be refused before the last letter arrived.
    ext->setText(QStringLiteral("htmx"));
    ext->setText(QStringLiteral("shtml"));
    QVERIFY(alerts.alerts.empty());
    QCOMPARE(ext->text(), QStringLiteral("shtml"));
}

// Each row names all the messages of one press of OK, in order. The Windows-style and
// missing-slash messages are warnings after which checking goes on; the others end the attempt
// with the dialog open. "C:\OUT\" therefore logs the warning and then the relative-path refusal,
// while "@/out" logs one warning and is stored as "@/out/".
void OptionsDlgTest::okChecksInOrder_data() {
    QTest::addColumn<QString>("outDir");  // "@" stands for a temporary directory
    QTest::addColumn<QString>("storedExt");
    QTest::addColumn<QString>("curName");
    QTest::addColumn<QStringList>("messages");  // after the title; "beep" as it is
    QTest::addColumn<QString>("savedOutDir");   // "" when the dialog stays open

    const QString windowsWay = U("この書き方はサポートしておりませんので、ご注意ください。");
    const QString relative = U("相対パスはサポートしていません");
    const QString noSlash = U("ディレクトリ名の末尾は/でなくてはいけません。勝手に追加します");
    const QString noExt = U("拡張子はチャンと指定してね");
    const QString html = U("その拡張子はだめだってば(^_^;) HTML形式にしないのに");
    const QString badName =
        U("このグループ名は使えません。空の名前、「]」「|」や改行を含む名前、前後に空白のある名前は"
          "保存できません。");
    QTest::newRow("empty") << ""
                           << "txt"
                           << "Replace"
                           << QStringList{U("ドライブ名はアルファベットで始めて下さい")} << "";
    QTest::newRow("relative") << "out/"
                              << "txt"
                              << "Replace" << QStringList{relative} << "";
    // The tilde is not expanded. The path does not begin with a slash, so it counts as relative.
    QTest::newRow("home shorthand") << "~/out/"
                                    << "txt"
                                    << "Replace" << QStringList{relative} << "";
    QTest::newRow("windows drive") << "C:\\OUT\\"
                                   << "txt"
                                   << "Replace" << QStringList{windowsWay, relative} << "";
    // There is no backslash in this path, so the drive letter and colon alone must be enough to
    // bring the Windows-style warning.
    QTest::newRow("drive relative") << "C:OUT"
                                    << "txt"
                                    << "Replace" << QStringList{windowsWay, relative} << "";
    // Both messages are only warnings, so OK succeeds. The backslash stays in the stored path as
    // an ordinary character, and only the final slash is added.
    QTest::newRow("backslash in an absolute path")
        << "@/a\\b"
        << "txt"
        << "Replace" << QStringList{windowsWay, noSlash} << "@/a\\b/";
    QTest::newRow("no final slash") << "@/out"
                                    << "txt"
                                    << "Replace" << QStringList{noSlash} << "@/out/";
    QTest::newRow("accepted") << "@/"
                              << "txt"
                              << "Replace" << QStringList{} << "@/";
    // Shows the order of two checks: the directory is dealt with first, its slash warning
    // included, and the missing extension stops OK afterwards. Nothing is stored, although the
    // directory alone would have been accepted.
    QTest::newRow("no slash, then no extension") << "@/out"
                                                 << ""
                                                 << "Replace" << QStringList{noSlash, noExt} << "";
    QTest::newRow("HTM") << "@/"
                         << "HTM"
                         << "Replace" << QStringList{"beep", html} << "";
    QTest::newRow("Html") << "@/"
                          << "Html"
                          << "Replace" << QStringList{"beep", html} << "";
    QTest::newRow("htmx passes") << "@/"
                                 << "htmx"
                                 << "Replace" << QStringList{} << "@/";
    QTest::newRow("empty group name") << "@/"
                                      << "txt"
                                      << "" << QStringList{badName} << "";
    QTest::newRow("group name with ]") << "@/"
                                       << "txt"
                                       << "A]B" << QStringList{badName} << "";
    // The bar separates the names in the stored list of user groups, as in "MEMO|abc|" in the
    // group chooser test, so a name containing one could not be read back whole.
    QTest::newRow("group name with |") << "@/"
                                       << "txt"
                                       << "A|B" << QStringList{badName} << "";
    // The message names just the characters that have no Shift-JIS code, in the order they occur:
    // ü, ß and € out of "Grüße€". The letters G, r and e can be stored and are left out.
    QTest::newRow("group name outside Shift-JIS")
        << "@/"
        << "txt" << U("Grüße€")
        << QStringList{U("「üß€」はShift-JISにない文字なので保存できません。")} << "";
    QTest::newRow("Japanese group name") << "@/"
                                         << "txt" << U("日本語") << QStringList{} << "@/";
    // Second bytes 0x7C and 0x5D are no "|" and no "]" (ポイント, 翻訳, ゾ).
    QTest::newRow("group names with 7C and 5D as second bytes")
        << "@/"
        << "txt" << U("ポイント翻訳ゾ") << QStringList{} << "@/";
    const QString programSection =
        U("このグループ名は使えません。設定の節の名前(Regist、Options、Setting、Initial、Exclude、"
          "Verify、#Diacritics#)は大文字小文字を問わずグループ名にできません。");
    // Lower case on purpose: "initial" must be recognised as the section Initial, since the
    // comparison ignores case.
    QTest::newRow("a program section as group name")
        << "@/"
        << "txt"
        << "initial" << QStringList{programSection} << "";
}

void OptionsDlgTest::okChecksInOrder() {
    QFETCH(QString, outDir);
    QFETCH(QString, storedExt);
    QFETCH(QString, curName);
    QFETCH(QStringList, messages);
    QFETCH(QString, savedOutDir);
    TestFiles files;
    // Dir() ends with a slash, which is cut here so that "@/out" in a row becomes the directory,
    // one slash and "out". An empty expected path contains no "@" and stays empty, which keeps its
    // meaning of a refused OK.
    const QString base = files.Dir().chopped(1);
    outDir.replace('@', base);
    savedOutDir.replace('@', base);
    // Recording starts before the dialog opens. The rows with "HTM" and "Html" expect one beep and
    // one message, both from OK, so merely showing such a stored extension must not raise an
    // alert.
    AlertRecorder alerts;
    // The extension comes from the profile: typing "htm" would be refused at once.
    TestWindow w([&](SettingsStore& s) { s.PutString(setting::kExt, storedExt.toStdString()); });
    const QByteArray before = ProfileBytes(w);
    OpenOptions d(w);
    d.Edit("outDirEdit")->setText(outDir);
    d.Edit("curNameEdit")->setText(curName);
    d.PressOk();

    QStringList expected;
    for (const QString& m : messages) expected << (m == "beep" ? m : kTitle + m);
    QCOMPARE(alerts.Log(), expected);
    // An empty expected path means that OK was refused, so the dialog must be visible exactly when
    // that column is empty.
    QCOMPARE(d.dialog.isVisible(), savedOutDir.isEmpty());
    // The extension's and the group name's refusals put the focus on their field.
    if (messages.contains(U("拡張子はチャンと指定してね")) || messages.contains("beep"))
        QCOMPARE(d.dialog.focusWidget(), d.Edit("extEdit"));
    // Assumes that a refused row with a name other than "Replace" was refused because of that
    // name. A new row that changes the name but fails on the directory or the extension would
    // break this check.
    if (curName != QStringLiteral("Replace") && savedOutDir.isEmpty())
        QCOMPARE(d.dialog.focusWidget(), d.Edit("curNameEdit"));
    // A refusal must leave the profile byte for byte as it was: OK stores nothing until all checks
    // have passed, not even the fields already found good.
    if (savedOutDir.isEmpty()) {
        QCOMPARE(ProfileBytes(w), before);
        return;
    }
    QCOMPARE(QString::fromStdString(w.Profile().GetString(setting::kOutDir)), savedOutDir);
    // Group names are stored in Shift-JIS.
    const QByteArray storedName =
        QByteArray::fromStdString(w.Profile().GetString(setting::kCurName));
    QCOMPARE(storedName, QByteArray::fromStdString(ToSjis(curName)));
}

void OptionsDlgTest::negativeBlankLineLimitIsResetSilently() {
    TestFiles files;
    AlertRecorder alerts;
    TestWindow w;
    OpenOptions d(w);
    // A valid directory is needed first, since an empty one would bring its own alert and hide the
    // silent reset this test is about.
    d.Edit("outDirEdit")->setText(files.Dir());
    // The second text has leading blanks and trailing letters, so the sign must be found from the
    // number at its start, -5, and not by comparing the whole text. Each round leaves "3" in the
    // field and the dialog open with nothing stored.
    for (const char* negative : {"-1", "  -5x"}) {
        d.Edit("breakLimitEdit")->setText(QString::fromLatin1(negative));
        d.PressOk();
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.Edit("breakLimitEdit")->text(), QStringLiteral("3"));
        QVERIFY(alerts.alerts.empty());
        QVERIFY(ProfileBytes(w).isEmpty());
    }
    // The field now holds the "3" that the dialog put there itself, so this press passes and
    // stores it.
    d.PressOk();
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(w.Profile().GetString(setting::kSucceedingLF.section, setting::kSucceedingLF.key),
             std::string("3"));
}

void OptionsDlgTest::okStoresEverySetting() {
    TestFiles files;
    AlertRecorder alerts;
    TestWindow w;
    OpenOptions d(w);
    Retype(d.Edit("extEdit"), QStringLiteral("doc"));
    d.Edit("outDirEdit")->setText(files.Dir() + U("出力/"));
    // The order matters from an empty profile. The structure box is disabled until subdirectories
    // are on, so it comes after them; clicked earlier, it would not take the mark. Clicking
    // replace also clears delete, which is why delete is not in the list.
    for (const char* name : {"overwriteCheck", "jisCheck", "eucCheck", "replaceCheck",
                             "delSpaceCheck", "subDirCheck", "dirStructureCheck", "binaryCheck",
                             "indentCheck", "numCheck", "shortenCheck", "metaCheck"})
        Click(d.Check(name));
    // This field and the next are enabled only by the indent and shorten clicks above, so typing
    // into them has to come after the loop.
    Retype(d.Edit("indentColsEdit"), QStringLiteral("4"));
    Retype(d.Edit("breakLimitEdit"), QStringLiteral("12abc"));
    Retype(d.Edit("curNameEdit"), QStringLiteral("MEMO"));
    d.PressOk();
    QVERIFY(alerts.alerts.empty());
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    // The dialog's own member keeps the answer after closing, beside the copy in the profile.
    QCOMPARE(d.dialog.m_bSubDir, 1);

    SettingsStore& p = w.Profile();
    QCOMPARE(p.GetString(setting::kExt), std::string("doc"));
    QCOMPARE(p.GetInt(setting::kMode), 2);
    QCOMPARE(p.GetInt(setting::kCharCodeConv), 1);
    QCOMPARE(p.GetInt(setting::kEuc2Sjis), 1);
    // The directory is read back as UTF-8, unlike the group name, which the profile holds in
    // Shift-JIS.
    QCOMPARE(QString::fromStdString(p.GetString(setting::kOutDir)), files.Dir() + U("出力/"));
    QCOMPARE(p.GetInt(setting::kDirStructure), 1);
    QCOMPARE(p.GetInt(setting::kReplace), 1);
    QCOMPARE(p.GetInt(setting::kDelete), 0);
    QCOMPARE(p.GetInt(setting::kDelSpace), 1);
    QCOMPARE(p.GetInt(setting::kSubDir), 1);
    QCOMPARE(p.GetInt(setting::kBinary), 1);
    QCOMPARE(p.GetInt(setting::kPartial), 0);
    QCOMPARE(p.GetInt(setting::kIndent), 1);
    QCOMPARE(p.GetInt(setting::kNum), 1);
    QCOMPARE(p.GetString(setting::kIndentCols), std::string("4"));
    QCOMPARE(p.GetInt(setting::kSucceedingLFOn), 1);
    QCOMPARE(p.GetString(setting::kSucceedingLF.section, setting::kSucceedingLF.key),
             std::string("12abc"));
    QCOMPARE(p.GetInt(setting::kSucceedingLF), 12);  // what a run reads
    QCOMPARE(p.GetInt(setting::kMetaCode), 1);
    QCOMPARE(p.GetString(setting::kCurName), std::string("MEMO"));

    // The next opening shows what was stored, with the ask box for mode 1 this time.
    p.PutInt(setting::kMode, 1);
    // Opened over the same profile while the first dialog still exists hidden, so the marks must
    // come from the store. With mode 2 as saved, the string would begin "--x"; the changed mode
    // moves that mark to the second place.
    OpenOptions again(w);
    QCOMPARE(again.Checks(), QStringLiteral("-x-xxx-xxxx-xxxx"));
    QCOMPARE(again.Edit("outDirEdit")->text(), files.Dir() + U("出力/"));
}

void OptionsDlgTest::okCreatesTheLastLevelOfTheOutputDirectory() {
    TestFiles files;
    AlertRecorder alerts;
    TestWindow w;
    {
        // The path has no final slash, so this OK gives the one warning the test expects, adds the
        // slash, and then creates the directory.
        OpenOptions d(w);
        d.Edit("outDirEdit")->setText(files.Dir() + "new");
        d.PressOk();
        QVERIFY(!d.dialog.isVisible());
    }
    QVERIFY(QFileInfo(files.Path("new")).isDir());
    {
        // Only one level is made; the missing parent is not reported.
        OpenOptions d(w);
        d.Edit("outDirEdit")->setText(files.Dir() + "a/b/");
        d.PressOk();
        QVERIFY(!d.dialog.isVisible());
    }
    // The parent "a" did not exist, so neither level was made, yet the path was accepted and
    // stored. The log holds only the slash warning of the first dialog, which shows that the
    // failed creation stayed silent.
    QVERIFY(!files.Exists("a"));
    QCOMPARE(QString::fromStdString(w.Profile().GetString(setting::kOutDir)), files.Dir() + "a/b/");
    QCOMPARE(
        alerts.Log(),
        QStringList({kTitle + U("ディレクトリ名の末尾は/でなくてはいけません。勝手に追加します")}));
}

void OptionsDlgTest::cancelEscapeAndCloseStoreNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void OptionsDlgTest::cancelEscapeAndCloseStoreNothing() {
    QFETCH(int, way);
    TestFiles files;
    AlertRecorder alerts;
    TestWindow w(Filled());
    const QByteArray before = ProfileBytes(w);
    // Neither Accepted (1) nor Rejected (0), so the value cannot pass for an answer of the dialog.
    int result = -1;
    // Registered before exec, which blocks until the dialog closes. Each way must therefore end
    // the dialog inside this function, or the test would hang. The changes cover a directory, a
    // text and two boxes, so there is something to lose in each case.
    WhenModal<COptionsDlg>([&](COptionsDlg* d) {
        Child<QLineEdit>(d, "outDirEdit")->setText(files.Dir() + "x/");
        Retype(Child<QLineEdit>(d, "extEdit"), QStringLiteral("rtf"));
        Click(Child<QCheckBox>(d, "jisCheck"));
        Click(Child<QCheckBox>(d, "deleteCheck"));
        if (way == 0) Click(Child<QPushButton>(d, "cancelButton"));
        if (way == 1) QTest::keyClick(d, Qt::Key_Escape);
        if (way == 2) d->close();
    });
    COptionsDlg dialog(w.App().App().Settings(), &w.Frame());
    result = dialog.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(w), before);
    // Creating the directory belongs to OK, so a cancelled dialog must leave no trace on disk
    // either.
    QVERIFY(!files.Exists("x"));
    QVERIFY(alerts.alerts.empty());
}

void OptionsDlgTest::browseFillsTheOutputDirectory() {
    TestFiles files;
    files.MakeDir("out/sub");
    TestWindow w;
    OpenOptions d(w);
    d.Edit("outDirEdit")->setText(files.Dir() + "out/");
    Click(d.Check("askCheck"));

    // The chooser starts at the field's directory; Cancel leaves the field.
    QString start;
    WhenModal<CDirDlg>([&](CDirDlg* chooser) {
        // The text is copied out and compared after the click. A failing QCOMPARE returns from the
        // function it stands in, and inside this lambda that would leave the chooser open and its
        // modal loop running.
        start = Child<QLineEdit>(chooser, "selDirEdit")->text();
        Click(Child<QPushButton>(chooser, "cancelButton"));
    });
    Click(Child<QPushButton>(&d.dialog, "browseButton"));
    QCOMPARE(start, files.Dir() + "out/");
    QCOMPARE(d.Edit("outDirEdit")->text(), files.Dir() + "out/");

    // OK brings the chooser's directory back; the other controls keep what the user set.
    WhenModal<CDirDlg>([&](CDirDlg* chooser) {
        DoubleClickItem(Child<QListWidget>(chooser, "subDirList"), QStringLiteral("[sub]"));
        Click(Child<QPushButton>(chooser, "okButton"));
    });
    Click(Child<QPushButton>(&d.dialog, "browseButton"));
    // The chooser's result ends with a slash, the form that OK accepts without a warning.
    QCOMPARE(d.Edit("outDirEdit")->text(), files.Dir() + "out/sub/");
    QVERIFY(d.Check("askCheck")->isChecked());
    // Browsing fills only the field; the profile is still empty because the options dialog has not
    // been accepted.
    QVERIFY(ProfileBytes(w).isEmpty());
}

void OptionsDlgTest::groupChooserWithoutUserGroups() {
    AlertRecorder alerts;
    TestWindow w;
    OpenOptions d(w);
    // No WhenModal is registered, because no chooser may open here: with only Replace to choose
    // from, the button answers with an alert. A chooser would keep this click from returning.
    Click(Child<QPushButton>(&d.dialog, "selectButton"));
    QCOMPARE(alerts.Log(), QStringList({"beep", kTitle + U("Replace以外は選択できません!!")}));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(d.Edit("curNameEdit")->text(), QStringLiteral("Replace"));
}

void OptionsDlgTest::groupChooserSetsTheNameAndKeepsOtherChanges() {
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "MEMO|abc|"); });
    {
        OpenOptions d(w);
        Click(d.Check("replaceCheck"));  // set directly on the boxes, not yet exchanged
        Click(d.Check("overwriteCheck"));
        QString shownName;
        QStringList groups;
        WhenModal<CGroupSelectDlg>([&](CGroupSelectDlg* chooser) {
            shownName = Child<QLineEdit>(chooser, "nameEdit")->text();
            groups = ItemTexts(Child<QListWidget>(chooser, "nameList"));
            DoubleClickItem(Child<QListWidget>(chooser, "nameList"), QStringLiteral("MEMO"));
            Click(Child<QPushButton>(chooser, "okButton"));
        });
        Click(Child<QPushButton>(&d.dialog, "selectButton"));
        QCOMPARE(shownName, QStringLiteral("Replace"));
        // The names are sorted without regard to case, so "abc" comes before "MEMO", although it
        // was stored after it and byte order would put the capitals first. Replace is listed
        // although the profile names only the two user groups.
        QCOMPARE(groups, QStringList({"abc", "MEMO", "Replace"}));
        QCOMPARE(d.Edit("curNameEdit")->text(), QStringLiteral("MEMO"));
        QVERIFY(d.Check("replaceCheck")->isChecked());
        QVERIFY(!d.Check("deleteCheck")->isChecked());
        QVERIFY(d.Check("overwriteCheck")->isChecked());
        // The chooser stored its choice itself; cancelling the options keeps it.
        Click(Child<QPushButton>(&d.dialog, "cancelButton"));
    }
    QCOMPARE(w.Profile().GetString(setting::kCurName), std::string("MEMO"));
    // The replace box was checked but the options were cancelled, so that click never reached the
    // profile; only the group name, stored by the chooser, did.
    QCOMPARE(w.Profile().GetInt(setting::kReplace), 0);
}

void OptionsDlgTest::okKeepsTheStoredBytesOfTheGroupName() {
    // 87 90 and 81 E0 are both ≒: the name shown and left as it is keeps its code.
    const std::string group = "\x87\x90G";
    TestFiles files;
    AlertRecorder alerts;
    TestWindow w([&](SettingsStore& s) { s.PutString(setting::kCurName, group); });
    OpenOptions d(w);
    QCOMPARE(d.Edit("curNameEdit")->text(), U("≒G"));
    d.Edit("outDirEdit")->setText(files.Dir());
    d.PressOk();
    QVERIFY(alerts.alerts.empty());
    // Encoding the shown text again could not tell which of the two codes it came from, and might
    // turn 87 90 into 81 E0. The comparison is therefore on the raw bytes, not on the decoded
    // name.
    QCOMPARE(w.Profile().GetString(setting::kCurName), group);
}

// The second column is the choice's name as the tooltip quotes it. An empty one means that the
// boxes stay usable, which also holds for a stored value that is not among the choices, such as
// "latin1".
void OptionsDlgTest::extendedInputCodeGreysTheCodeBoxes_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decides");  // the extended choice named, "" for none
    QTest::newRow("follow the options") << ""
                                        << "";
    QTest::newRow("a value not listed") << "latin1"
                                        << "";
    QTest::newRow("auto") << "auto" << U("自動判別");
    QTest::newRow("Shift-JIS") << "sjis"
                               << "SHIFT-JIS";
    QTest::newRow("EUC") << "euc" << U("日本語EUC");
    QTest::newRow("JIS") << "jis"
                         << "JIS";
    QTest::newRow("UTF-8") << "utf8"
                           << "UTF-8";
}

// While the extended settings choose the input code, the EUC and JIS boxes are greyed with a
// tooltip naming that choice; a click does not change them and OK stores their marks as they were.
void OptionsDlgTest::extendedInputCodeGreysTheCodeBoxes() {
    QFETCH(QString, stored);
    QFETCH(QString, decides);
    AlertRecorder alerts;
    TestFiles out;
    const std::string outDir = out.Dir().toStdString();
    // One of the two code settings is 1 and the other 0, so the test sees both a checked and a
    // clear box keep its state. The output directory is valid, so OK can go through without an
    // alert.
    TestWindow w([stored, outDir](SettingsStore& s) {
        s.PutString(setting::kOutDir, outDir);
        s.PutString(setting::kInputCode, stored.toStdString());
        s.PutInt(setting::kEuc2Sjis, 1);
        s.PutInt(setting::kCharCodeConv, 0);
    });
    OpenOptions d(w);
    const QString tip = decides.isEmpty()
                            ? QString()
                            : U("入力の文字ｺｰﾄﾞは「拡張設定」の「%1」に従います").arg(decides);
    for (const char* name : {"eucCheck", "jisCheck"}) {
        QCheckBox* box = d.Check(name);
        QCOMPARE(box->isEnabled(), decides.isEmpty());
        QCOMPARE(box->toolTip(), tip);
        const bool before = box->isChecked();
        // A disabled box ignores the mouse, so its mark stays; an enabled one toggles. The second
        // click below undoes that toggle, so all rows can expect the same stored values after OK.
        Click(box);
        QCOMPARE(box->isChecked(), decides.isEmpty() ? !before : before);
        if (decides.isEmpty()) Click(box);  // back as stored
    }
    d.PressOk();
    QVERIFY2(alerts.alerts.empty(), qPrintable(alerts.Log().join(' ')));
    QCOMPARE(w.Profile().GetInt(setting::kEuc2Sjis), 1);
    QCOMPARE(w.Profile().GetInt(setting::kCharCodeConv), 0);
}

// Supplies main with a QApplication and runs the class's slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, and the generated code needs to see
// that definition.
QTEST_MAIN(OptionsDlgTest)
#include "OptionsDlgTest.moc"
