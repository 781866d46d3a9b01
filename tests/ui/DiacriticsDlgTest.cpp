// The entity table editor: the references it lists with and without "Code", what a
// double-click shows, the byte-length rule at every keystroke (full-width characters count
// two), the default table, the two copy buttons, and that closing stores nothing.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "CDiacriticsDlg.h"
#include "DialogTestSupport.h"
#include "EntityTable.h"
#include "ProfileSchema.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// The log entry for a text refused as too long. An entry is one string, with a bar between
// "Velmara for Win32" and the message.
const QString kTooLong =
    QStringLiteral("Velmara for Win32|") + U("すみません。長すぎます!もう少し短くして下さい。");

// The fallback "(absent)" tells a key that was never written from one stored with an empty value;
// the tests check for both.
std::string Stored(TestWindow& w, std::string_view key) {
    return w.Profile().GetString(section::kDiacritics, key, "(absent)");
}

// An editor opened with show() instead of exec(), so the test keeps control while it is open and
// can look at the profile between keystrokes. It works on the settings of the given window, and
// two may be open on the same window.
struct OpenEditor {
    explicit OpenEditor(TestWindow& w) : dialog(w.App().App().Settings(), &w.Frame()) {
        dialog.show();
    }
    QLineEdit* Entity() { return Child<QLineEdit>(&dialog, "entityEdit"); }
    QLineEdit* Text() { return Child<QLineEdit>(&dialog, "replaceEdit"); }
    QListWidget* List() { return Child<QListWidget>(&dialog, "entityList"); }
    void Press(const char* button) { Click(Child<QPushButton>(&dialog, button)); }
    void TypeText(const QString& keys) {
        Text()->setFocus();
        TypeKeys(Text(), keys);
    }

    CDiacriticsDlg dialog;
};

}  // namespace

// Qt Test runs the private slots as tests; one whose name ends in _data only fills the rows for
// the test of the same name without the suffix. A test makes its own TestWindow with a profile
// that starts empty, so values it needs are written by the function handed to the window's
// constructor.
class DiacriticsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheNamedReferences();
    void listsTheNumberedOnesTooWithCode();
    void doubleClickShowsTheStoredText();
    void aLoadedRowKeepsItsBytes();
    void textsShorterThanTheReferenceAreStoredAtEveryKeystroke_data();
    void textsShorterThanTheReferenceAreStoredAtEveryKeystroke();
    void emptyReferenceRefusesEveryChange();
    void typedReferenceOutsideTheTableIsStored();
    void referencesAndTextsTheProfileCannotHoldAreRefused();
    void defaultButtonResetsTheTableAndShowsTheDefault();
    void defaultTextsComeBackUnchangedThroughTheBox();
    void copyButtonsCopyWithoutRefreshingTheBox();
    void okEscapeAndCloseStoreNothing_data();
    void okEscapeAndCloseStoreNothing();
};

void DiacriticsDlgTest::listsTheNamedReferences() {
    TestWindow w;
    OpenEditor d(w);
    QCOMPARE(d.dialog.windowTitle(), U("ﾀﾞｲｱｸﾘﾃｨｯｸｽ"));
    QCOMPARE(d.dialog.pos(), CentredPosition(&d.dialog));
    QVERIFY(!Child<QPushButton>(&d.dialog, "fontButton")->isEnabled());
    QVERIFY(Child<QPushButton>(&d.dialog, "fontButton")->isVisible());
    const QStringList items = ItemTexts(d.List());
    QCOMPARE(items.size(), 93);
    // Sorted without regard to case, equal names in the table's order; never a "+".
    QCOMPARE(items.mid(0, 4), QStringList({"&Aacute;", "&aacute;", "&Acirc;", "&acirc;"}));
    QVERIFY(items.contains("&Agrave;") && items.contains("&yuml;"));
    QVERIFY(!items.join("").contains('+') && !items.join("").contains('#'));
    // Opening and listing must not write: the profile is still empty, and the defaults are not
    // filled in.
    QVERIFY(ProfileBytes(w).isEmpty());
}

void DiacriticsDlgTest::listsTheNumberedOnesTooWithCode() {
    // Only the value 1 adds the numbered references, doubling 93 rows to 186. The 2 is there to
    // show that being nonzero is not enough.
    for (const int code : {0, 1, 2}) {
        TestWindow w([&](SettingsStore& s) { s.PutInt(setting::kCode, code); });
        OpenEditor d(w);
        const QStringList items = ItemTexts(d.List());
        QCOMPARE(items.size(), code == 1 ? 186 : 93);
        QCOMPARE(items.contains("&#192;"), code == 1);
        // These two stay out of the list whatever "Code" says.
        QVERIFY(!items.contains("&#169;") && !items.contains("&#174;"));
    }
}

void DiacriticsDlgTest::doubleClickShowsTheStoredText() {
    TestWindow w([](SettingsStore& s) {
        // The key of &Agrave; ends in a plus and that of &agrave; does not, which keeps the two
        // letter cases as separate entries.
        s.PutString(section::kDiacritics, "&Agrave;+", "A1");
        s.PutString(section::kDiacritics, "&agrave;", "a1");
    });
    OpenEditor d(w);
    DoubleClickItem(d.List(), "&Agrave;");
    QCOMPARE(d.Entity()->text(), QStringLiteral("&Agrave;"));
    QCOMPARE(d.Text()->text(), QStringLiteral("A1"));
    DoubleClickItem(d.List(), "&agrave;");
    QCOMPARE(d.Text()->text(), QStringLiteral("a1"));
    DoubleClickItem(d.List(), "&Eacute;");
    // Nothing is stored for &Eacute;, so the box is empty; the default is not shown in its place.
    QCOMPARE(d.Text()->text(), QString());
    // Changing one case's row leaves the other.
    d.TypeText("E");
    QCOMPARE(Stored(w, "&Eacute;+"), std::string("E"));
    QCOMPARE(Stored(w, "&eacute;"), std::string("(absent)"));
}

// Two byte pairs can show as the same character, so the box's text alone cannot tell which pair
// was stored. Writing it back by plain conversion could turn 87 90 into 81 E0. The test therefore
// compares the profile's bytes, not the text, after loading a row and after adding to it.
void DiacriticsDlgTest::aLoadedRowKeepsItsBytes() {
    // 87 90 and 81 E0 are both ≒, EE F9 and 81 CA both ￢.
    TestWindow w([](SettingsStore& s) {
        s.PutString(section::kDiacritics, "&laquo;", "\x87\x90");
        s.PutString(section::kDiacritics, "&not;", "\xEE\xF9");
    });
    OpenEditor d(w);
    DoubleClickItem(d.List(), "&laquo;");
    QCOMPARE(d.Text()->text(), U("≒"));
    QCOMPARE(Stored(w, "&laquo;"), std::string("\x87\x90"));
    d.TypeText("x");
    // The typed letter is appended to the bytes that were loaded: 87 90 stays in front and does
    // not become 81 E0.
    QCOMPARE(Stored(w, "&laquo;"), std::string("\x87\x90x"));
    DoubleClickItem(d.List(), "&not;");
    QCOMPARE(Stored(w, "&not;"), std::string("\xEE\xF9"));
    // Loading another row must leave the one edited before it alone.
    QCOMPARE(Stored(w, "&laquo;"), std::string("\x87\x90x"));
    d.Press("defaultButton");  // the default 81 CA is shown and left as it is
    QCOMPARE(Stored(w, "&not;"), std::string("\x81\xCA"));
}

// A text must be at least one byte shorter in Shift-JIS than its reference. &Agrave; has 8
// characters, so 7 bytes fit and the eighth letter is refused.
void DiacriticsDlgTest::textsShorterThanTheReferenceAreStoredAtEveryKeystroke_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("fits");       // typed key by key, every prefix stored
    QTest::addColumn<QString>("oneMore");    // refused
    QTest::addColumn<QByteArray>("stored");  // the profile's bytes after the refusal
    QTest::addColumn<int>("code");
    QTest::newRow("&Agrave; takes 7 bytes") << "&Agrave;"
                                            << "ABCDEFG"
                                            << "H" << QByteArray("ABCDEFG") << 0;
    // Six characters allow 5 bytes: 2 for the full-width letter and 3 for abc, so d would be the
    // sixth. "Code" is 1 because the numbered row is listed only then. The literal is in two
    // pieces because a, b and c are hexadecimal digits and would otherwise join the \x60 escape.
    QTest::newRow("&#192; takes a full-width character and 3 letters")
        << "&#192;" << U("Ａabc") << "d"
        << QByteArray(
               "\x82\x60"
               "abc")
        << 1;
    // Again 5 bytes are allowed: two characters make 4, and a third would make 6, so one byte
    // stays unused.
    QTest::newRow("&cent; takes 2 full-width characters, not 3")
        << "&cent;" << U("￠￠") << U("￠") << QByteArray("\x81\x91\x81\x91") << 0;
    // Five characters allow 4 bytes, which four half-width katakana fill exactly.
    QTest::newRow("half-width katakana count one byte")
        << "&not;" << U("ｱｲｳｴ") << U("ｵ") << QByteArray("\xb1\xb2\xb3\xb4") << 0;
}

void DiacriticsDlgTest::textsShorterThanTheReferenceAreStoredAtEveryKeystroke() {
    QFETCH(QString, reference);
    QFETCH(QString, fits);
    QFETCH(QString, oneMore);
    QFETCH(QByteArray, stored);
    QFETCH(int, code);
    AlertRecorder alerts;
    // "Code" is set before the editor opens, so that the numbered row is there to double-click.
    TestWindow w([&](SettingsStore& s) { s.PutInt(setting::kCode, code); });
    OpenEditor d(w);
    DoubleClickItem(d.List(), reference);
    // The name the profile uses for the reference, such as &Agrave;+ for &Agrave;.
    const std::string key = EntityKeyOf(reference.toStdString());
    qsizetype previous = 0;
    for (const QChar c : fits) {
        d.TypeText(c);
        // Each keystroke stores the text so far: a longer beginning of the final bytes.
        const QByteArray now = QByteArray::fromStdString(Stored(w, key));
        // For the row &#192; the stored size goes 2, 3, 4, 5: the full-width letter arrives as a
        // whole pair, then one byte per letter.
        QVERIFY(now.size() > previous && stored.startsWith(now));
        previous = now.size();
    }
    QCOMPARE(QByteArray::fromStdString(Stored(w, key)), stored);
    QVERIFY(alerts.alerts.empty());
    d.TypeText(oneMore);
    QCOMPARE(alerts.Log(), QStringList({kTooLong}));  // no beep with this one
    QCOMPARE(d.Text()->text(), fits + oneMore);       // the box keeps what was typed
    // After a refusal the box and the profile differ: the last text that fitted stays stored.
    QCOMPARE(QByteArray::fromStdString(Stored(w, key)), stored);
}

// An empty reference has length 0 and no text is shorter than that. The box holds "a", "ab" and,
// after Backspace, "a" again, so there are three refusals; deleting counts as a change like
// typing.
void DiacriticsDlgTest::emptyReferenceRefusesEveryChange() {
    AlertRecorder alerts;
    TestWindow w;
    OpenEditor d(w);
    d.TypeText("ab");
    QTest::keyClick(d.Text(), Qt::Key_Backspace);
    QCOMPARE(alerts.Log(), QStringList({kTooLong, kTooLong, kTooLong}));
    QVERIFY(ProfileBytes(w).isEmpty());
}

void DiacriticsDlgTest::typedReferenceOutsideTheTableIsStored() {
    TestWindow w;
    OpenEditor d(w);
    d.Entity()->setText("&Scaron;");
    d.TypeText("S");
    // The plus is added for a capital even when the reference is not one of the table's.
    QCOMPARE(Stored(w, "&Scaron;+"), std::string("S"));
    QCOMPARE(d.List()->count(), 93);  // the list stays the table's
}

void DiacriticsDlgTest::referencesAndTextsTheProfileCannotHoldAreRefused() {
    AlertRecorder alerts;
    TestWindow w;
    OpenEditor d(w);
    const QString bad = QStringLiteral("Velmara for Win32|") +
                        U("この表現は使えません。「=」や改行を含む表現、「[」か「;」で始まる表現、"
                          "前後に空白のある表現は保存できません。");
    DoubleClickItem(d.List(), "&eacute;");
    d.TypeText(U("é"));
    // The length is no obstacle here: the message names the character that Shift-JIS lacks.
    QCOMPARE(alerts.Log(), QStringList({QStringLiteral("Velmara for Win32|") +
                                        U("「é」はShift-JISにない文字なので保存できません。")}));
    // One reference for each forbidden form: an equals sign inside, a leading bracket, a leading
    // semicolon and a leading space. All are longer than the single letter typed below, so the
    // refusal comes from the form and not from the length.
    for (const char* reference : {"&a=b;", "[x];", ";abc;", " &amp;"}) {
        d.Entity()->setText(QString::fromLatin1(reference));
        d.Text()->clear();
        // Emptied last, after both boxes were set, so the log holds only what the typed letter
        // causes.
        alerts.alerts.clear();
        d.TypeText("x");
        QCOMPARE(alerts.Log(), QStringList({bad}));
    }
    QVERIFY(ProfileBytes(w).isEmpty());
}

void DiacriticsDlgTest::defaultButtonResetsTheTableAndShowsTheDefault() {
    TestWindow w([](SettingsStore& s) { s.PutString(section::kDiacritics, "&cent;", "c"); });
    OpenEditor d(w);
    DoubleClickItem(d.List(), "&cent;");
    QCOMPARE(d.Text()->text(), QStringLiteral("c"));
    // Resets more than the row on show: &Agrave;+ had no entry before and has its default
    // afterwards.
    d.Press("defaultButton");
    QCOMPARE(d.Text()->text(), U("￠"));
    QCOMPARE(Stored(w, "&cent;"), std::string("\x81\x91"));
    QCOMPARE(Stored(w, "&Agrave;+"), std::string("A"));
    QCOMPARE(Stored(w, "&#162;"), std::string("(absent)"));  // "Code" is not 1
    // With an empty reference box the box is left as it is.
    OpenEditor fresh(w);
    fresh.Press("defaultButton");
    QCOMPARE(fresh.Text()->text(), QString());
}

void DiacriticsDlgTest::defaultTextsComeBackUnchangedThroughTheBox() {
    // 86 81 (the default of &ordf;) is no character of code page 932; the box shows it as a
    // stand-in that converts back to the same bytes, so loading it stores nothing else.
    AlertRecorder alerts;
    // The defaults are written before the editor opens, so the rows loaded below have stored bytes
    // that a faulty round trip would change.
    TestWindow w([](SettingsStore& s) { ResetEntityDefaults(s); });
    OpenEditor d(w);
    for (const char* reference : {"&ordf;", "&yen;", "&macr;", "&laquo;", "&micro;"}) {
        const std::string key = EntityKeyOf(reference);
        const std::string before = Stored(w, key);
        DoubleClickItem(d.List(), QString::fromLatin1(reference));
        QCOMPARE(Stored(w, key), before);
    }
    // Filling the box from a row must not set off the checks meant for typing.
    QVERIFY(alerts.alerts.empty());
    // The box still shows the last reference of the loop, &micro;, whose default is one character.
    QCOMPARE(d.Text()->text().size(), 1);  // "μ"
}

// The buttons copy between the named and the numbered row of the same character: 171 pairs with
// &laquo;, 192 with &Agrave; and 193 with &Aacute;. The X put on &#192; makes the first copy
// visible, since it has to give way to the A of the named row.
void DiacriticsDlgTest::copyButtonsCopyWithoutRefreshingTheBox() {
    TestWindow w([](SettingsStore& s) {
        s.PutInt(setting::kCode, 1);
        ResetEntityDefaults(s);
        s.PutString(section::kDiacritics, "&#192;", "X");
    });
    OpenEditor d(w);
    DoubleClickItem(d.List(), "&#171;");
    QCOMPARE(d.Text()->text(), U("《"));
    d.Press("nameToCodeButton");
    QCOMPARE(Stored(w, "&#171;"), std::string("\x81\xE1"));  // ≪, the named row's value
    QCOMPARE(Stored(w, "&#191;"), std::string("?"));
    QCOMPARE(Stored(w, "&#192;"), std::string("A"));
    QCOMPARE(d.Text()->text(), U("《"));  // not refreshed
    // Written straight to the profile, past the editor, so that the numbered row differs from the
    // named one and the copy back can be seen.
    w.Profile().PutString(section::kDiacritics, "&#193;", "Q");
    d.Press("codeToNameButton");
    QCOMPARE(Stored(w, "&Aacute;+"), std::string("Q"));
    QCOMPARE(Stored(w, "&iexcl;"), std::string(""));  // an empty value is never copied over
}

void DiacriticsDlgTest::okEscapeAndCloseStoreNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("OK") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void DiacriticsDlgTest::okEscapeAndCloseStoreNothing() {
    QFETCH(int, way);
    TestWindow w([](SettingsStore& s) { s.PutString(section::kDiacritics, "&cent;", "c"); });
    const QByteArray before = ProfileBytes(w);
    // Built directly, as OpenEditor would already show it, while this test needs the result of
    // exec().
    CDiacriticsDlg d(w.App().App().Settings(), &w.Frame());
    WhenEventsRun([&] {
        // Names a row that has c stored while the replacement box is empty, so a save on the way
        // out would change the profile's bytes.
        Child<QLineEdit>(&d, "entityEdit")->setText("&cent;");
        if (way == 0) Click(Child<QPushButton>(&d, "okButton"));
        if (way == 1) QTest::keyClick(&d, Qt::Key_Escape);
        if (way == 2) d.close();
    });
    // exec() returns once the queued function has closed the dialog. Only OK gives Accepted; Esc
    // and the close box both give Rejected.
    QCOMPARE(d.exec(), way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(w), before);
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// after it.
QTEST_MAIN(DiacriticsDlgTest)
#include "DiacriticsDlgTest.moc"
