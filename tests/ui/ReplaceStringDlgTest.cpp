// The replacement-string editor and the group chooser: what they show from the profile, the
// stores at every keystroke, new tags and the two 190-character lists, the refusals, the group
// names, switching groups, and what OK, Esc and the close box store.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "CGroupSelectDlg.h"
#include "CReplaceStringDlg.h"
#include "DialogTestSupport.h"
#include "ProfileSchema.h"
#include "UiText.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Types into the replacement editor and clicks in the group chooser, then reads the profile back
// to see what was stored at which moment. A text is stored at each keystroke, in the section of
// the current group with the tag as its key. The lists of added tags wait until the group is left
// or the editor closes, be it by OK, Esc or the close box, and the group names and the current
// group wait for OK. The profile holds Shift-JIS bytes while the widgets show Unicode, so expected
// bytes are written as hex escapes and turned into screen text with FromSjis.
const QString kTitle = QStringLiteral("Velmara for Win32|");
const QString kNoTag = kTitle + U("置換えられるタグが指定されていません!!");
const QString kRefused = kTitle + U("これ以上追加できませんm(__)m作者に連絡してください。");
// A bar separates the names in the stored list, and a "]" would end the section header that
// carries the group's name.
const QString kBadName =
    kTitle + U("このグループ名は使えません。空の名前、「]」「|」や改行を含む名前、"
               "前後に空白のある名前は保存できません。");
// A tag is the key of its text and also an entry in a list divided by bars. In an INI file "="
// ends the key, and a line that begins with "[" or ";" is a header or a comment.
const QString kBadTag =
    kTitle + U("このタグは使えません。「|」「=」や改行を含むタグ、「[」か「;」で"
               "始まるタグ、前後に空白のあるタグは保存できません。");

// The 20 built-in tags as the sorted list shows them ("/" sorts before letters).
const QStringList kBuiltinSorted = {
    "</B>", "</H1>", "</H2>", "</H3>", "</H4>", "</H5>", "</H6>", "</P>", "</TITLE>", "<B>",
    "<H1>", "<H2>",  "<H3>",  "<H4>",  "<H5>",  "<H6>",  "<HR>",  "<LI>", "<P>",      "<TITLE>"};

// What a section/key holds, or "(absent)".
std::string Stored(TestWindow& w, std::string_view section, std::string_view key) {
    // The default tells a missing key from one that holds an empty text, which an empty default
    // could not do.
    return w.Profile().GetString(section, key, "(absent)");
}

// Shows the editor without exec(), for tests that go on working while it is open. As the frame is
// the parent of a dialog held by value, the TestWindow has to be declared earlier and so be
// destroyed later.
struct OpenEditor {
    explicit OpenEditor(TestWindow& w) : dialog(w.App().App().Settings(), &w.Frame()) {
        dialog.show();
    }
    QLineEdit* Tag() { return Child<QLineEdit>(&dialog, "tagEdit"); }
    QLineEdit* Text() { return Child<QLineEdit>(&dialog, "replaceEdit"); }
    QLineEdit* GroupEdit() { return Child<QLineEdit>(&dialog, "groupEdit"); }
    QListWidget* Tags() { return Child<QListWidget>(&dialog, "tagList"); }
    QListWidget* Groups() { return Child<QListWidget>(&dialog, "groupList"); }
    QString GroupName() { return Child<QLabel>(&dialog, "groupName")->text(); }
    void Press(const char* button) { Click(Child<QPushButton>(&dialog, button)); }
    // Adds keys to the text already in the box and does not replace it: after "x" a call with "y"
    // gives "xy".
    void TypeText(const QString& keys) {
        Text()->setFocus();
        TypeKeys(Text(), keys);
    }

    CReplaceStringDlg dialog;
};

// A "|" list of `count` seven-character tags "<Tnnn>|".
std::string TagList(int count, char letter) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        // "<A000>" has six characters and needs a seventh byte for the terminator, so the buffer
        // is large enough for numbers up to 999.
        char tag[8];
        std::snprintf(tag, sizeof tag, "<%c%03d>", letter, i);
        (list += tag) += '|';
    }
    return list;
}

}  // namespace

// The slots whose names begin with "chooser" test CGroupSelectDlg on its own; the others drive
// CReplaceStringDlg. The two meet in the profile, where both write the current group.
class ReplaceStringDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnAnEmptyProfile();
    void opensOnAFilledProfile();
    void everyKeystrokeStoresTheText();
    void newTagIsAddedAtTheFirstKeystroke();
    void textWithoutATagIsRefusedAtEveryKeystroke();
    void tagInsideTheListTextIsRefused_data();
    void tagInsideTheListTextIsRefused();
    void tagListsTakeTagsUntil190Characters();
    void doubleClickStoresTheTextOfTheTagBeingLeft();
    void groupNamesAreAddedAndRemoved();
    void switchingGroupsMovesTheTagAndItsText();
    void escapeAndCloseStoreOnlyTheTagLists_data();
    void escapeAndCloseStoreOnlyTheTagLists();
    void namesAndTextsTheProfileCannotHoldAreRefused();
    void namesAndTagsWithTheSecondByte7CAreKept();
    void untouchedNamesTagsAndTextsKeepTheirStoredBytes();
    void fillingTheBoxesStoresNothing();
    void programSectionsAreNoGroupNames();
    void chooserStoresTheChosenGroup();
    void chooserKeepsTheBytesOfTheChosenName();
    void chooserStaysOpenWithoutAName();
    void chooserCancelEscapeAndCloseStoreNothing_data();
    void chooserCancelEscapeAndCloseStoreNothing();
};

void ReplaceStringDlgTest::opensOnAnEmptyProfile() {
    TestWindow w;
    OpenEditor d(w);
    QCOMPARE(d.dialog.windowTitle(), U("置換文字列設定"));
    QCOMPARE(d.GroupName(), QStringLiteral("Replace"));
    QCOMPARE(d.GroupEdit()->text(), QStringLiteral("Replace"));
    QCOMPARE(ItemTexts(d.Tags()), kBuiltinSorted);
    // "Replace" is listed although nothing is stored.
    QCOMPARE(ItemTexts(d.Groups()), QStringList({"Replace"}));
    QCOMPARE(d.Tag()->text(), QString());
    QCOMPARE(d.Text()->text(), QString());
    QVERIFY(ProfileBytes(w).isEmpty());
}

void ReplaceStringDlgTest::opensOnAFilledProfile() {
    TestWindow w([](SettingsStore& s) {
        s.PutString(setting::kCurName, "MEMO");
        // The empty name between the two bars is skipped. The last name is given in Shift-JIS
        // bytes and shown as 日本.
        s.PutString(setting::kUserDefNames, "MEMO||abc|\x93\xfa\x96\x7b|");
        s.PutString("MEMO", setting::kGroupList0, "<FONT>|");
        s.PutString("MEMO", setting::kGroupList1, "<EM>|");
        // Belongs to the other group, so <CODE> must not appear while MEMO is current.
        s.PutString("Replace", setting::kGroupList0, "<CODE>|");
    });
    OpenEditor d(w);
    QCOMPARE(d.GroupName(), QStringLiteral("MEMO"));
    QStringList tags = kBuiltinSorted;
    // The tags of both stored lists are merged with the built-in ones and sorted together. Index 9
    // is "<B>", so <EM> and <FONT> go to 10 and 11, in front of "<H1>".
    tags.insert(10, "<EM>");
    tags.insert(11, "<FONT>");
    QCOMPARE(ItemTexts(d.Tags()), tags);
    QCOMPARE(ItemTexts(d.Groups()), QStringList({"abc", "MEMO", "Replace", U("日本")}));
}

void ReplaceStringDlgTest::everyKeystrokeStoresTheText() {
    TestWindow w;
    OpenEditor d(w);
    DoubleClickItem(d.Tags(), "<B>");
    QCOMPARE(d.Tag()->text(), QStringLiteral("<B>"));
    QCOMPARE(d.Text()->text(), QString());
    d.TypeText("*");
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("*"));
    d.TypeText(U("＊"));
    // The full-width asterisk takes two bytes in Shift-JIS, 81 96, and the single Backspace below
    // removes both.
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("*\x81\x96"));
    QTest::keyClick(d.Text(), Qt::Key_Backspace);
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("*"));
    // Another tag shows its own text, and coming back shows this one.
    DoubleClickItem(d.Tags(), "<HR>");
    QCOMPARE(d.Text()->text(), QString());
    DoubleClickItem(d.Tags(), "<B>");
    QCOMPARE(d.Text()->text(), QStringLiteral("*"));
}

void ReplaceStringDlgTest::newTagIsAddedAtTheFirstKeystroke() {
    AlertRecorder alerts;
    TestWindow w;
    OpenEditor d(w);
    d.Tag()->setFocus();
    QTest::keyClicks(d.Tag(), QStringLiteral("<font"));
    QCOMPARE(d.Tag()->text(), QStringLiteral("<FONT"));  // the tag box writes capitals
    d.TypeText("x");
    QVERIFY(ItemTexts(d.Tags()).contains("<FONT"));
    // The 20 built-in tags and the new one. It is added at the first key only: at the second it is
    // already known, so the count stays and nothing is refused.
    QCOMPARE(d.Tags()->count(), 21);
    QCOMPARE(Stored(w, "Replace", "<FONT"), std::string("x"));
    QCOMPARE(Stored(w, "Replace", "UserDef0"), std::string("(absent)"));  // lists wait
    d.TypeText("y");
    QCOMPARE(Stored(w, "Replace", "<FONT"), std::string("xy"));
    QCOMPARE(d.Tags()->count(), 21);
    QVERIFY(alerts.alerts.empty());
    // Esc gives up the current group, which stays absent, but still writes the tag list. Otherwise
    // the text stored for the new tag would have no list entry to show it at the next opening.
    QTest::keyClick(&d.dialog, Qt::Key_Escape);
    QCOMPARE(Stored(w, "Replace", "UserDef0"), std::string("<FONT|"));
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("(absent)"));
}

// The typed letters stay in the box although they cannot be stored, and each key gives its own
// beep and message.
void ReplaceStringDlgTest::textWithoutATagIsRefusedAtEveryKeystroke() {
    AlertRecorder alerts;
    TestWindow w;
    OpenEditor d(w);
    d.TypeText("ab");
    QCOMPARE(alerts.Log(), QStringList({"beep", kNoTag, "beep", kNoTag}));
    QCOMPARE(d.Text()->text(), QStringLiteral("ab"));
    QVERIFY(ProfileBytes(w).isEmpty());
}

void ReplaceStringDlgTest::tagInsideTheListTextIsRefused_data() {
    QTest::addColumn<QString>("tag");
    QTest::newRow("a listed tag without its >") << "<FONT";
    QTest::newRow("the end of a listed tag") << "NT>";
    QTest::newRow("inside a listed tag") << "FONT";
}

// A new tag is searched for in the list text as a whole and not entry by entry. "<FONT" is no
// entry of "<FONT>|<EM>|" but is found inside it, so it is refused like a tag too many.
void ReplaceStringDlgTest::tagInsideTheListTextIsRefused() {
    QFETCH(QString, tag);
    AlertRecorder alerts;
    TestWindow w([](SettingsStore& s) { s.PutString("Replace", "UserDef0", "<FONT>|<EM>|"); });
    const QByteArray before = ProfileBytes(w);
    OpenEditor d(w);
    d.Tag()->setText(tag);
    d.TypeText("x");
    QCOMPARE(alerts.Log(), QStringList({"beep", kRefused}));
    QCOMPARE(d.Tag()->text(), QString());  // the tag box is emptied
    // The 20 built-in tags and the two stored ones.
    QCOMPARE(d.Tags()->count(), 22);
    QCOMPARE(ProfileBytes(w), before);
    d.TypeText("y");  // now there is no tag at all
    // mid(2) skips the beep and message of the first refusal. The second is a different one,
    // because the tag box is now empty.
    QCOMPARE(alerts.Log().mid(2), QStringList({"beep", kNoTag}));
}

void ReplaceStringDlgTest::tagListsTakeTagsUntil190Characters() {
    AlertRecorder alerts;
    // Each entry takes seven characters with its bar, and 27 times 7 is 189.
    const std::string list0 = TagList(27, 'A');  // 189 characters: one more tag fits
    TestWindow w([&](SettingsStore& s) { s.PutString("Replace", "UserDef0", list0); });
    {
        OpenEditor d(w);
        // The length is tested before a tag is added, not after. At 189 the first list still takes
        // <NEW1> and grows to 196; <NEW2> then finds it full and goes to the second list.
        for (const char* tag : {"<NEW1>", "<NEW2>"}) {
            d.Tag()->setText(QString::fromLatin1(tag));
            d.TypeText("t");
        }
        QVERIFY(alerts.alerts.empty());
        QCOMPARE(d.dialog.m_lists.list0, list0 + "<NEW1>|");  // 196 characters
        QCOMPARE(d.dialog.m_lists.list1, std::string("<NEW2>|"));
        d.Press("okButton");
    }
    // Stored and read back whole, however long the list.
    QCOMPARE(Stored(w, "Replace", "UserDef0"), list0 + "<NEW1>|");
    QCOMPARE(Stored(w, "Replace", "UserDef1"), std::string("<NEW2>|"));

    // With the second list at 190 characters as well, a new tag is refused.
    w.Profile().PutString("Replace", "UserDef1", TagList(27, 'B') + "<B999>|");
    const QByteArray before = ProfileBytes(w);
    OpenEditor d(w);
    // 20 built-in tags, 27 and <NEW1> in the first list, 27 and <B999> in the second. Both lists
    // are 196 characters long.
    QCOMPARE(d.Tags()->count(), 20 + 28 + 28);
    d.Tag()->setText("<NEW3>");
    d.TypeText("t");
    QCOMPARE(alerts.Log(), QStringList({"beep", kRefused}));
    // The refused tag's text must not be stored either, so the profile keeps its exact bytes.
    QCOMPARE(ProfileBytes(w), before);
}

void ReplaceStringDlgTest::doubleClickStoresTheTextOfTheTagBeingLeft() {
    TestWindow w;
    OpenEditor d(w);
    DoubleClickItem(d.Tags(), "<B>");
    d.TypeText("bold");
    // A typed tag that was never given a keystroke of text keeps what the box shows.
    d.Tag()->setText("<KBD>");
    // The tag box was changed by setText() while the text box still shows "bold". Leaving by a
    // double-click stores that text under <KBD> before <H1> is loaded.
    DoubleClickItem(d.Tags(), "<H1>");
    QCOMPARE(Stored(w, "Replace", "<KBD>"), std::string("bold"));
    QCOMPARE(d.Tag()->text(), QStringLiteral("<H1>"));
    QCOMPARE(d.Text()->text(), QString());
    // The text the editor loads is no edit: nothing is stored for <H1>.
    QCOMPARE(Stored(w, "Replace", "<H1>"), std::string("(absent)"));
    QCOMPARE(d.Tags()->count(), 20);  // <KBD> was not added to the lists
    d.Press("okButton");
    // A text can thus be stored without its tag being in a list: only a keystroke in the text box
    // adds the tag.
    QCOMPARE(Stored(w, "Replace", "UserDef0"), std::string("(absent)"));
}

void ReplaceStringDlgTest::groupNamesAreAddedAndRemoved() {
    AlertRecorder alerts;
    TestWindow w;
    {
        OpenEditor d(w);
        const QString listed = kTitle + U("既に登録されています");
        const QString missing = kTitle + U("登録されていません");
        // "Replace" counts as registered in any spelling, as names are compared without regard to
        // case; "memo" is refused in the same way after "MEMO".
        for (const char* name : {"replace", "REPLACE"}) {
            d.GroupEdit()->setText(QString::fromLatin1(name));
            d.Press("addButton");
        }
        d.GroupEdit()->setText("MEMO");
        d.Press("addButton");
        d.GroupEdit()->setText("memo");
        d.Press("addButton");
        d.GroupEdit()->setText("abc");
        d.Press("addButton");
        d.GroupEdit()->setText("nothere");
        d.Press("deleteButton");
        // Adding MEMO and abc gives no alert, so the log holds three refused additions and one
        // failed removal.
        QCOMPARE(alerts.Log(),
                 QStringList({"beep", listed, "beep", listed, "beep", listed, "beep", missing}));
        QCOMPARE(ItemTexts(d.Groups()), QStringList({"abc", "MEMO", "Replace"}));
        // Removing "Replace" is allowed; it is never stored anyway.
        d.GroupEdit()->setText("replace");
        d.Press("deleteButton");
        QCOMPARE(ItemTexts(d.Groups()), QStringList({"abc", "MEMO"}));
        // A double-click puts the name into the box.
        DoubleClickItem(d.Groups(), "MEMO");
        QCOMPARE(d.GroupEdit()->text(), QStringLiteral("MEMO"));
        QVERIFY(ProfileBytes(w).isEmpty());  // names are stored at OK only
        d.Press("okButton");
    }
    // The names are written in the order of the sorted list, so abc comes first although MEMO was
    // added first.
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), std::string("abc|MEMO|"));
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("Replace"));
    OpenEditor again(w);
    // "Replace" is back after its removal, because the editor lists it whether or not it is
    // stored. The second OK must not write it into the names either.
    QCOMPARE(ItemTexts(again.Groups()), QStringList({"abc", "MEMO", "Replace"}));
    again.Press("okButton");
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), std::string("abc|MEMO|"));
}

void ReplaceStringDlgTest::switchingGroupsMovesTheTagAndItsText() {
    AlertRecorder alerts;
    TestWindow w([](SettingsStore& s) { s.PutString("MEMO", "UserDef0", "<KBD>|"); });
    {
        OpenEditor d(w);
        d.Tag()->setText("<EM>");
        d.TypeText("e");
        QCOMPARE(Stored(w, "Replace", "<EM>"), std::string("e"));
        // "MEMO" is not in the group list: switching to it is allowed all the same.
        d.GroupEdit()->setText("MEMO");
        // Switching stores the tag list of the group being left, then reads the lists of the new
        // one. The tag and text in the boxes are carried over but are not yet stored for the new
        // group.
        d.Press("changeButton");
        QCOMPARE(d.GroupName(), QStringLiteral("MEMO"));
        QCOMPARE(Stored(w, "Replace", "UserDef0"), std::string("<EM>|"));  // the group left
        QStringList memoTags = kBuiltinSorted;
        // <KBD> sorts between "<HR>" at index 16 and "<LI>".
        memoTags.insert(17, "<KBD>");
        QCOMPARE(ItemTexts(d.Tags()), memoTags);
        QCOMPARE(d.Tag()->text(), QStringLiteral("<EM>"));
        QCOMPARE(d.Text()->text(), QStringLiteral("e"));
        QCOMPARE(Stored(w, "MEMO", "<EM>"), std::string("(absent)"));  // until the next change
        d.TypeText("x");
        // The key is added to the carried "e", so the whole text "ex" reaches MEMO, and <EM> joins
        // its tag list at the same moment.
        QCOMPARE(Stored(w, "MEMO", "<EM>"), std::string("ex"));
        QVERIFY(ItemTexts(d.Tags()).contains("<EM>"));
        // A text for <B> in MEMO leaves <B> of Replace alone.
        DoubleClickItem(d.Tags(), "<B>");
        d.TypeText("m");
        QCOMPARE(Stored(w, "MEMO", "<B>"), std::string("m"));
        QCOMPARE(Stored(w, "Replace", "<B>"), std::string("(absent)"));
        d.Press("okButton");
    }
    QVERIFY(alerts.alerts.empty());
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("MEMO"));
    // An empty text and not "(absent)": OK writes the names even when there are none besides
    // "Replace".
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), std::string(""));  // MEMO was never added
    // The stored tag list keeps the order in which tags were added, although the box shows them
    // sorted.
    QCOMPARE(Stored(w, "MEMO", "UserDef0"), std::string("<KBD>|<EM>|"));
    OpenEditor again(w);
    QCOMPARE(again.GroupName(), QStringLiteral("MEMO"));
}

void ReplaceStringDlgTest::escapeAndCloseStoreOnlyTheTagLists_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esc") << false;
    QTest::newRow("close box") << true;
}

void ReplaceStringDlgTest::escapeAndCloseStoreOnlyTheTagLists() {
    QFETCH(bool, closeBox);
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "abc|"); });
    // Set up before exec(), which blocks until the dialog closes. The steps add a group, switch to
    // it and type a text, so that each kind of stored value has a chance to appear.
    WhenModal<CReplaceStringDlg>([&](CReplaceStringDlg* d) {
        Child<QLineEdit>(d, "groupEdit")->setText("NEWGROUP");
        Click(Child<QPushButton>(d, "addButton"));
        Click(Child<QPushButton>(d, "changeButton"));
        Child<QLineEdit>(d, "tagEdit")->setText("<EM>");
        Child<QLineEdit>(d, "replaceEdit")->setFocus();
        QTest::keyClicks(Child<QLineEdit>(d, "replaceEdit"), "e");
        if (closeBox)
            d->close();
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    CReplaceStringDlg dialog(w.App().App().Settings(), &w.Frame());
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // The tag list is written on leaving and the text was stored at its keystroke, while the new
    // group's name and the choice of it are lost.
    QCOMPARE(Stored(w, "NEWGROUP", "UserDef0"), std::string("<EM>|"));
    QCOMPARE(Stored(w, "NEWGROUP", "<EM>"), std::string("e"));
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("(absent)"));
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), std::string("abc|"));
}

void ReplaceStringDlgTest::namesAndTextsTheProfileCannotHoldAreRefused() {
    AlertRecorder alerts;
    TestWindow w;
    const QByteArray before = ProfileBytes(w);
    OpenEditor d(w);
    // Add and change apply the same check, so each name is refused twice with the same message.
    // Neither the list nor the current group moves.
    for (const char* name : {"a|b", "a]b", "", " lead", "trail "}) {
        d.GroupEdit()->setText(QString::fromLatin1(name));
        d.Press("addButton");
        d.Press("changeButton");
        QCOMPARE(alerts.Log(), QStringList({"beep", kBadName, "beep", kBadName}));
        alerts.alerts.clear();
    }
    QCOMPARE(ItemTexts(d.Groups()), QStringList({"Replace"}));
    QCOMPARE(d.GroupName(), QStringLiteral("Replace"));

    for (const char* tag : {"<A|B>", "<A=B>", "[X]", ";X"}) {
        d.Tag()->setText(QString::fromLatin1(tag));
        d.TypeText("t");
        QCOMPARE(alerts.Log(), QStringList({"beep", kBadTag}));
        QCOMPARE(d.Tag()->text(), QString());
        alerts.alerts.clear();
        // Emptying the text is a change of the box as well, made while there is no tag, so the log
        // is cleared again after it.
        d.Text()->clear();
        alerts.alerts.clear();
    }
    // A tag typed without a keystroke of text is not stored when it is left by a double-click.
    d.Tag()->setText("<A=B>");
    // The double-click still moves on to <HR>; only the store for the tag being left is refused.
    DoubleClickItem(d.Tags(), "<HR>");
    QCOMPARE(alerts.Log(), QStringList({"beep", kBadTag}));
    QCOMPARE(d.Tag()->text(), QStringLiteral("<HR>"));
    alerts.alerts.clear();
    d.Tag()->setText("<B>");
    d.TypeText(U("é"));
    QCOMPARE(alerts.Log(),
             QStringList({"beep", kTitle + U("「é」はShift-JISにない文字なので保存できません。")}));
    QCOMPARE(d.Tags()->count(), 20);
    // None of the refusals has left a trace, not even the text with é, although <B> itself is a
    // valid tag.
    QCOMPARE(ProfileBytes(w), before);
}

// ポイント, 翻訳, A－B, 竹 and 芸: each holds a second byte 0x7C, the code of "|".
const std::string kPoint = "\x83\x7C\x83\x43\x83\x93\x83\x67";
const std::string kHonyaku = "\x96\x7C\x96\xF3";
// The literal is split in two because a hex escape takes as many hex digits as follow: "\x7CB"
// would be read as one escape.
const std::string kAMinusB =
    "A\x81\x7C"
    "B";
const std::string kTake = "\x92\x7C";
const std::string kGei = "\x8C\x7C";

void ReplaceStringDlgTest::namesAndTagsWithTheSecondByte7CAreKept() {
    AlertRecorder alerts;
    TestWindow w([](SettingsStore& s) {
        s.PutString(setting::kUserDefNames, kAMinusB + "|");
        s.PutString("Replace", setting::kGroupList0, "<" + kTake + ">|");
    });
    {
        OpenEditor d(w);
        // A split at each byte 0x7C would cut A－B in the middle. The bar counts as a separator
        // only where it is a character of its own.
        QCOMPARE(ItemTexts(d.Groups()), QStringList({U("A－B"), "Replace"}));
        QVERIFY(ItemTexts(d.Tags()).contains(U("<竹>")));
        for (const std::string& name : {kPoint, kHonyaku}) {
            d.GroupEdit()->setText(FromSjis(name));
            d.Press("addButton");
        }
        d.Tag()->setText(FromSjis("<" + kGei + ">"));
        d.TypeText("g");
        QVERIFY(alerts.alerts.empty());
        QCOMPARE(Stored(w, "Replace", "<" + kGei + ">"), std::string("g"));
        d.GroupEdit()->setText(FromSjis(kPoint));
        d.Press("changeButton");
        QCOMPARE(d.GroupName(), U("ポイント"));
        d.Press("okButton");
    }
    QVERIFY(alerts.alerts.empty());
    // The names added here are joined with bars next to bytes of the same value, and the second
    // opening below has to divide them at the right places.
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), kAMinusB + "|" + kPoint + "|" + kHonyaku + "|");
    QCOMPARE(Stored(w, "Regist", "CurName"), kPoint);
    QCOMPARE(Stored(w, "Replace", "UserDef0"), "<" + kTake + ">|<" + kGei + ">|");
    OpenEditor again(w);
    QCOMPARE(ItemTexts(again.Groups()),
             QStringList({U("A－B"), "Replace", U("ポイント"), U("翻訳")}));
}

void ReplaceStringDlgTest::untouchedNamesTagsAndTextsKeepTheirStoredBytes() {
    // Characters with two codes: 87 90 and 81 E0 (≒), ED 40 and FA 5C (纊), FA 54 and 81 CA
    // (￢), FA 4A and 87 54 (Ⅰ).
    const std::string group = "\x87\x90G";
    // The byte 0x40 is the second half of a character here and must not be read as "@".
    const std::string tag = "<\xED\x40>";
    TestWindow w([&](SettingsStore& s) {
        s.PutString(setting::kUserDefNames, group + "|");
        s.PutString(group, setting::kGroupList0, tag + "|");
        s.PutString(group, tag, "\xFA\x54");
        s.PutString(group, "<B>", "\xFA\x4A");
    });
    {
        OpenEditor d(w);
        DoubleClickItem(d.Groups(), FromSjis(group));
        d.Press("changeButton");
        // The section holds the stored bytes of the chosen name and not a conversion of the text
        // in the box; with the other code the group's lists and texts would not be found.
        QCOMPARE(d.dialog.m_strSection, group);
        QVERIFY(ItemTexts(d.Tags()).contains(FromSjis(tag)));  // its lists were read
        DoubleClickItem(d.Tags(), FromSjis(tag));
        QCOMPARE(Stored(w, group, tag), std::string("\xFA\x54"));  // loading changes nothing
        d.TypeText("x");
        // Only the typed part is converted. The untouched character in front keeps FA 54 and does
        // not become 81 CA.
        QCOMPARE(Stored(w, group, tag), std::string("\xFA\x54x"));
        QCOMPARE(d.Tags()->count(), 21);  // no second entry under the other code
        DoubleClickItem(d.Tags(), "<B>");
        QCOMPARE(Stored(w, group, tag), std::string("\xFA\x54x"));
        d.Text()->setFocus();
        // With the cursor at the start the kept part follows the new letter, so the bytes have to
        // be matched from the end of the text as well as from its beginning.
        d.Text()->home(false);
        QTest::keyClicks(d.Text(), "y");
        QCOMPARE(Stored(w, group, "<B>"), std::string("y\xFA\x4A"));
        d.Press("okButton");
    }
    QCOMPARE(Stored(w, "Regist", "CurName"), group);
    QCOMPARE(Stored(w, group, "UserDef0"), tag + "|");
    QCOMPARE(Stored(w, "Regist", "UserDefNames"), group + "|");
}

void ReplaceStringDlgTest::fillingTheBoxesStoresNothing() {
    AlertRecorder alerts;
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "MEMO|"); });
    OpenEditor d(w);
    DoubleClickItem(d.Tags(), "<B>");
    d.TypeText("a");
    // The box now shows more than the profile holds. A later step that stored the box's content,
    // or tried to, would change the text or add another message to the log.
    d.TypeText(U("é"));  // refused: the stored text stays "a"
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("a"));
    DoubleClickItem(d.Groups(), "MEMO");
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("a"));
    d.Press("changeButton");
    QCOMPARE(Stored(w, "Replace", "<B>"), std::string("a"));
    // <B> and its text are carried to MEMO, but nothing is stored there without a keystroke.
    QCOMPARE(Stored(w, "MEMO", "<B>"), std::string("(absent)"));
    QCOMPARE(alerts.Log().size(), 2);  // the beep and the message of the refused character
}

void ReplaceStringDlgTest::programSectionsAreNoGroupNames() {
    AlertRecorder alerts;
    TestWindow w;
    const QString message =
        kTitle + U("このグループ名は使えません。設定の節の名前(Regist、Options、Setting、Initial、"
                   "Exclude、Verify、#Diacritics#)は大文字小文字を問わずグループ名にできません。");
    OpenEditor d(w);
    // The spellings differ from those in the message, since case is ignored. Change is tested next
    // to add because it accepts names that are not in the list.
    for (const char* name :
         {"Initial", "regist", "OPTIONS", "Setting", "exclude", "Verify", "#DIACRITICS#"}) {
        d.GroupEdit()->setText(QString::fromLatin1(name));
        d.Press("addButton");
        d.Press("changeButton");
        QCOMPARE(alerts.Log(), QStringList({"beep", message, "beep", message}));
        alerts.alerts.clear();
    }
    QCOMPARE(ItemTexts(d.Groups()), QStringList({"Replace"}));
    QCOMPARE(d.GroupName(), QStringLiteral("Replace"));
    d.Press("okButton");
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("Replace"));
    // A list written under this name would show that the refused switch had taken effect after
    // all.
    QCOMPARE(Stored(w, "Initial", "UserDef0"), std::string("(absent)"));
}

void ReplaceStringDlgTest::chooserStoresTheChosenGroup() {
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "MEMO|abc|"); });
    CGroupSelectDlg d(w.App().App().Settings(), "abc", &w.Frame());
    QCOMPARE(d.windowTitle(), U("置換文字列グループ名選択"));
    auto* edit = Child<QLineEdit>(&d, "nameEdit");
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    // The name can be set only by choosing from the list, so an invalid name cannot be typed here.
    QVERIFY(edit->isReadOnly());
    QCOMPARE(ItemTexts(Child<QListWidget>(&d, "nameList")),
             QStringList({"abc", "MEMO", "Replace"}));
    // Queued before exec() and run by its event loop; a step placed after exec() would wait for a
    // dialog that nobody closes.
    WhenEventsRun([&] {
        DoubleClickItem(Child<QListWidget>(&d, "nameList"), "MEMO");
        Click(Child<QPushButton>(&d, "okButton"));
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(edit->text(), QStringLiteral("MEMO"));
    // The choice is available in two places after OK: in this member for the caller and in the
    // profile, which the chooser writes itself.
    QCOMPARE(d.m_strGroupName, std::string("MEMO"));
    QCOMPARE(Stored(w, "Regist", "CurName"), std::string("MEMO"));
}

void ReplaceStringDlgTest::chooserKeepsTheBytesOfTheChosenName() {
    const std::string group = "\x87\x90G";  // 87 90 and 81 E0 are both ≒
    TestWindow w([&](SettingsStore& s) { s.PutString(setting::kUserDefNames, group + "|"); });
    CGroupSelectDlg d(w.App().App().Settings(), "Replace", &w.Frame());
    WhenEventsRun([&] {
        // The list shows only the converted text, so the chooser has to go back to the stored name
        // to keep 87 90.
        DoubleClickItem(Child<QListWidget>(&d, "nameList"), FromSjis(group));
        Click(Child<QPushButton>(&d, "okButton"));
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(Stored(w, "Regist", "CurName"), group);
}

void ReplaceStringDlgTest::chooserStaysOpenWithoutAName() {
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "MEMO|"); });
    const QByteArray before = ProfileBytes(w);
    CGroupSelectDlg d(w.App().App().Settings(), "", &w.Frame());
    // Shown without exec(), because OK is expected to leave the chooser open and exec() would then
    // not return.
    d.show();
    Click(Child<QPushButton>(&d, "okButton"));
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget(), Child<QLineEdit>(&d, "nameEdit"));
    QCOMPARE(ProfileBytes(w), before);
}

void ReplaceStringDlgTest::chooserCancelEscapeAndCloseStoreNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void ReplaceStringDlgTest::chooserCancelEscapeAndCloseStoreNothing() {
    QFETCH(int, way);
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "MEMO|"); });
    const QByteArray before = ProfileBytes(w);
    CGroupSelectDlg d(w.App().App().Settings(), "Replace", &w.Frame());
    WhenEventsRun([&] {
        // Another name is chosen first, so that a chooser storing on leaving, or already at the
        // double-click, would change the profile.
        DoubleClickItem(Child<QListWidget>(&d, "nameList"), "MEMO");
        if (way == 0) Click(Child<QPushButton>(&d, "cancelButton"));
        if (way == 1) QTest::keyClick(&d, Qt::Key_Escape);
        if (way == 2) d.close();
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(w), before);
}

QTEST_MAIN(ReplaceStringDlgTest)
#include "ReplaceStringDlgTest.moc"
