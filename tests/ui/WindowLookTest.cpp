// What a user sees of the windows: grey texts of disabled controls, list boxes that show whole
// rows, lines that keep a path's file name, the drive box's mount points, and message boxes
// that read as on the Japanese system.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <memory>

#include "CDiacriticsDlg.h"
#include "CExistFileDlg.h"
#include "CGroupSelectDlg.h"
#include "COptionsDlg.h"
#include "CReplaceStringDlg.h"
#include "DialogTestSupport.h"
#include "FormItems.h"
#include "PathLine.h"
#include "ProfileSchema.h"
#include "ShortTextComboBox.h"
#include "TemplateBuilder.h"

using namespace velmara;
using namespace velmara::test;

namespace {

// Checks the look of the windows by measuring them: pixels and palette colours for greyed texts,
// font widths for shortened paths, and template rectangles converted to pixels for list boxes.
// Expected widths come from the fonts and styles in use, so the tests do not depend on one font's
// figures. Modal boxes block their caller, so an action that inspects the box and closes it is
// scheduled before the call that opens it. The data-driven tests take their cases from the slot
// ending in _data just before them.
const QColor kGreyText(128, 128, 128);

// The darkest grey level among the pixels of the widget's text: a label's whole rectangle, a
// check box's label beside its mark.
int DarkestTextPixel(QWidget* widget) {
    QRect area = widget->rect();
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        // Copies the widget's state, rectangle and font into the option; the text has to be added
        // by hand.
        option.initFrom(check);
        option.text = check->text();
        // Leaves out the check mark's square, whose own dark lines would otherwise count as text.
        area = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    const QImage image = widget->grab(area).toImage();
    // Starts at white, so an empty area gives 255, which passes a "not too dark" check and fails a
    // "black" one.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// The rectangle of the named control of the template, in pixels.
QRect TemplateRect(const res::DialogTemplate& dialog, const char* name) {
    // Dialog units depend on the font, so the pixels are worked out from the template's own font.
    const DialogBaseUnits units = BaseUnitsOf(TemplateFont(dialog));
    for (const res::ControlTemplate& c : dialog.controls)
        if (c.name == name) return ToPixels(c.rect, units);
    qWarning("no control %s", name);
    // The null rectangle makes the caller's comparison fail, and the warning names the control.
    return {};
}

// A style that puts icons on dialog buttons, as some desktops' styles do.
class ButtonIconsStyle : public QProxyStyle {
public:
    // Everything but one hint is left to Fusion, so the icons are the only difference it makes.
    ButtonIconsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The texts and icons of the open message box's buttons, as "text" or "text+icon", in order.
QStringList BoxButtons(QMessageBox* box) {
    QStringList buttons;
    for (QAbstractButton* button : box->buttons())
        buttons << button->text() + (button->icon().isNull() ? "" : "+icon");
    // The order of a box's buttons depends on the platform's layout; sorted, the texts can be
    // compared with a fixed list.
    buttons.sort();
    return buttons;
}

// Seven directories deep, which leaves the shortening several steps to choose from.
const QString kLongPath =
    QStringLiteral("/home/yamada/public_html/archive/1996/122596/news/INDEX.TXT");

}  // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void disabledTextsAreGrey();
    void listBoxesShowWholeRows_data();
    void listBoxesShowWholeRows();
    void fittedPathKeepsTheFileName_data();
    void fittedPathKeepsTheFileName();
    void statusLinesKeepTheFileNameDuringARun();
    void existingFileDialogShowsTheFileName();
    void driveBoxShowsTheLastNameOfAMountPoint_data();
    void driveBoxShowsTheLastNameOfAMountPoint();
    void messageBoxesHaveJapaneseButtonsWithoutIcons();
    void qtTextsAreJapanese();
    void messageBoxesAreAsWideAsTheirCaption();
};

void WindowLookTest::disabledTextsAreGrey() {
    TestWindow w;  // TIME mode off: "MMDDYY" and "->YYMMDD" are disabled
    // Created after the window, so it is destroyed before its parent frame and the settings it
    // uses.
    COptionsDlg options(w.App().App().Settings(), &w.Frame());
    // Shown without exec(), so the test keeps control and can grab the widgets while the dialog is
    // open.
    options.show();
    QList<QWidget*> disabled = {w.Find<QWidget>("mmddyyCheck"), w.Find<QWidget>("yymmddLabel"),
                                Child<QWidget>(&options, "dirStructureCheck"),
                                Child<QWidget>(&options, "breakLimitLabel")};
    QList<QWidget*> enabled = {w.Find<QWidget>("timeModeCheck"), w.Find<QWidget>("dirListCaption"),
                               Child<QWidget>(&options, "subDirCheck")};
    for (QWidget* widget : disabled) {
        const char* name = qPrintable(widget->objectName());
        QVERIFY2(!widget->isEnabled(), name);
        // Asks for the role each widget really draws its text with, as labels and check boxes do
        // not have to use the same one.
        QCOMPARE(widget->palette().color(widget->foregroundRole()), kGreyText);
        QCOMPARE(widget->palette().color(widget->backgroundRole()), QColor(192, 192, 192));
        // Drawn grey: nothing darker than the grey text (smoothing only lightens it).
        QVERIFY2(DarkestTextPixel(widget) >= kGreyText.red() - 8, name);
    }
    for (QWidget* widget : enabled) {
        const char* name = qPrintable(widget->objectName());
        QVERIFY2(widget->isEnabled(), name);
        QCOMPARE(widget->palette().color(widget->foregroundRole()), QColor(Qt::black));
        // Well below the 120 used for disabled texts, so no widget could pass both checks.
        QVERIFY2(DarkestTextPixel(widget) < 64, name);
    }
    // Enabled again, the text is black again.
    Click(w.Find<QCheckBox>("timeModeCheck"));
    QWidget* mmddyy = w.Find<QWidget>("mmddyyCheck");
    QVERIFY(mmddyy->isEnabled());
    QCOMPARE(mmddyy->palette().color(mmddyy->foregroundRole()), QColor(Qt::black));
    // The palette alone would not show that the widget was drawn anew, so the pixels are checked
    // again.
    QVERIFY(DarkestTextPixel(mmddyy) < 64);
}

// The first column picks the window to build. "form" is none of the dialogs and leaves the main
// window's own view as the parent.
void WindowLookTest::listBoxesShowWholeRows_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("wholeRows");
    QTest::newRow("tag list") << "replace"
                              << "tagList" << true;
    QTest::newRow("group list") << "replace"
                                << "groupList" << true;
    QTest::newRow("entity list") << "diacritics"
                                 << "entityList" << true;
    QTest::newRow("group chooser") << "groupsel"
                                   << "nameList" << true;
    // "No integral height": the form's lists keep the template's height.
    QTest::newRow("directory list") << "form"
                                    << "dirList" << false;
    QTest::newRow("file list") << "form"
                               << "fileList" << false;
}

void WindowLookTest::listBoxesShowWholeRows() {
    QFETCH(QString, dialog);
    QFETCH(QString, list);
    QFETCH(bool, wholeRows);
    TestWindow w([](SettingsStore& s) { s.PutString(setting::kUserDefNames, "Replace|MEMO|"); });
    SettingsStore& settings = w.App().App().Settings();
    std::unique_ptr<QDialog> window;
    // These defaults stand for the form; each branch below replaces the template, and the parent
    // follows when a dialog was made.
    const res::DialogTemplate* shape = &res::kForm;
    QWidget* parent = &w.View();
    if (dialog == "replace") {
        window = std::make_unique<CReplaceStringDlg>(settings, &w.Frame());
        shape = &res::kReplaceStringDialog;
    } else if (dialog == "diacritics") {
        window = std::make_unique<CDiacriticsDlg>(settings, &w.Frame());
        shape = &res::kDiacriticsDialog;
    } else if (dialog == "groupsel") {
        window = std::make_unique<CGroupSelectDlg>(settings, "Replace", &w.Frame());
        shape = &res::kGroupSelectDialog;
    }
    if (window) {
        window->show();
        parent = window.get();
    }
    auto* box = Child<QListWidget>(parent, qPrintable(list));
    QVERIFY(box);
    // A list without rows has no row height: sizeHintForRow gives -1 for a row that does not
    // exist.
    if (box->count() == 0) box->addItem(QStringLiteral("X"));
    const QRect area = TemplateRect(*shape, qPrintable(list));
    const QRect geometry = box->geometry();
    QCOMPARE(geometry.topLeft(), area.topLeft());
    QCOMPARE(geometry.width(), area.width());
    const int row = box->sizeHintForRow(0);
    QVERIFY(row > 0);
    if (wholeRows) {
        QVERIFY(geometry.height() <= area.height());
        // The box may be lower than the template's rectangle, but by less than one row, so no row
        // that would fit is given away. Say the template gives 100 pixels, the frame takes 4 and a
        // row is 15: six rows need 90, the box becomes 94 high and 6 pixels are left over.
        QVERIFY(area.height() - geometry.height() < row);
        QCOMPARE(box->viewport()->height() % row, 0);
    } else {
        // Here a last row that is cut off is accepted, because the template's height counts for
        // more.
        QCOMPARE(geometry.height(), area.height());
    }
}

// Widths are given as the text that should just fit, so each row holds in whatever font the window
// uses.
void WindowLookTest::fittedPathKeepsTheFileName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fitTo");     // the width is that of this text
    QTest::addColumn<QString>("expected");  // "" for: fits, and ends as the text does
    const QString run =
        QStringLiteral("[ /home/yamada/public_html/archive/1996/news/index.htm ]==>");
    QTest::newRow("fits") << kLongPath << kLongPath << kLongPath;
    QTest::newRow("first and last directory")
        << kLongPath << U("/home/…/news/INDEX.TXT") << U("/home/…/news/INDEX.TXT");
    QTest::newRow("as many of the last directories as fit")
        << kLongPath << U("/home/…/122596/news/INDEX.TXT") << U("/home/…/122596/news/INDEX.TXT");
    QTest::newRow("first directory only")
        << kLongPath << U("/home/…/INDEX.TXT") << U("/home/…/INDEX.TXT");
    QTest::newRow("root only") << kLongPath << U("/…/INDEX.TXT") << U("/…/INDEX.TXT");
    // The brackets and the arrow around the path are kept; only the path between them is
    // shortened.
    QTest::newRow("inside a run's line")
        << run << U("[ /home/…/news/index.htm ]==>") << U("[ /home/…/news/index.htm ]==>");
    // Even a single directory gives way to the ellipsis, and the leading "/" stays.
    QTest::newRow("one directory") << QStringLiteral("/a-very-long-directory-name/INDEX.TXT")
                                   << U("/…/INDEX.TXT") << U("/…/INDEX.TXT");
    QTest::newRow("Japanese names")
        << U("/ホーム/山田/公開/資料/ニュース/索引.TXT") << U("/ホーム/…/ニュース/索引.TXT")
        << U("/ホーム/…/ニュース/索引.TXT");
    // Not even the file name fits here, so the row asks only for an ellipsis and the "txt" at the
    // end.
    QTest::newRow("file name alone too long")
        << QStringLiteral("/home/a-file-name-longer-than-the-line.txt") << U("/a-file-name") << "";
}

// The rows show what gives way first. With enough width the middle directories are dropped and as
// many of the last ones as fit remain, as in "/home/…/122596/news/INDEX.TXT". Narrower, just the
// first directory stays, then just the root. The file name is given up last.
void WindowLookTest::fittedPathKeepsTheFileName() {
    QFETCH(QString, text);
    QFETCH(QString, fitTo);
    QFETCH(QString, expected);
    TestWindow w;
    const QFontMetrics metrics(w.View().font());
    const int width = metrics.horizontalAdvance(fitTo);
    const QString fitted = FittedPathText(text, metrics, width);
    // Holds for each row, the one without a fixed expected text included.
    QVERIFY(metrics.horizontalAdvance(fitted) <= width);
    if (!expected.isEmpty())
        QCOMPARE(fitted, expected);
    else
        QVERIFY2(fitted.endsWith(QStringLiteral("txt")) && fitted.contains(U("…")),
                 qPrintable(fitted));
}

void WindowLookTest::statusLinesKeepTheFileNameDuringARun() {
    TestFiles files;
    // Relative to the temporary directory, whose own path makes the shown one longer still.
    const QString deep = QStringLiteral("home/yamada/public_html/archive/1996/122596/news/");
    files.MakeDir(deep);
    files.Write(deep + "index.htm", LongHtml());
    TestWindow w(
        [&](SettingsStore& s) { s.PutString(setting::kPrevDir, files.Path(deep).toStdString()); });
    auto* line1 = w.Find<QLabel>("statusLine1");
    auto* line2 = w.Find<QLabel>("statusLine2");
    QString shown1, shown2, tip1, tip2;
    // Taken during the run, because its end replaces both lines with other texts.
    WhenEventsRun([&] {
        shown1 = line1->text();
        shown2 = line2->text();
        tip1 = line1->toolTip();
        tip2 = line2->toolTip();
    });
    Click(w.Find<QPushButton>("runButton"));
    QVERIFY(files.Exists(deep + "INDEX.TXT"));

    // The tooltip carries the whole line, brackets included, while the label shows the shortened
    // one.
    QCOMPARE(tip1, "[ " + files.Path(deep) + "index.htm ]==>");
    QCOMPARE(tip2, "[ " + files.Path(deep) + "INDEX.TXT ]");
    QVERIFY2(shown1.contains(U("…")) && shown1.endsWith("/news/index.htm ]==>"),
             qPrintable(shown1));
    QVERIFY2(shown2.contains(U("…")) && shown2.endsWith("/news/INDEX.TXT ]"), qPrintable(shown2));
    for (QLabel* line : {line1, line2}) {
        // A wrapped line would also show the file name, but would need more height than one status
        // line.
        QVERIFY(!line->wordWrap());
        // Measures the texts saved during the run; the labels themselves already show the end
        // message.
        QVERIFY(line->fontMetrics().horizontalAdvance(line == line1 ? shown1 : shown2) <=
                line->width());
    }
    // The end message fits: no tooltip is left from the run.
    QCOMPARE(line1->text(), U("作業終了しました。"));
    QCOMPARE(line1->toolTip(), QString());
    QCOMPARE(line2->toolTip(), QString());
}

void WindowLookTest::existingFileDialogShowsTheFileName() {
    TestWindow w;
    // Never shown: the name is already fitted when the constructor is done.
    CExistFileDlg dialog(w.App().App().Settings(), w.View(), kLongPath.toStdString(), &w.Frame());
    auto* name = Child<QLabel>(&dialog, "existingName");
    QVERIFY2(name->text().contains(U("…")) && name->text().endsWith("/news/INDEX.TXT"),
             qPrintable(name->text()));
    QVERIFY(name->text().startsWith(QStringLiteral("/home/")));
    QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->width());
    QCOMPARE(name->toolTip(), kLongPath);
    // The text was made to fit the label, not the label widened to fit the text.
    QCOMPARE(name->geometry(), TemplateRect(res::kExistFileDialog, "existingName"));

    CExistFileDlg shortName(w.App().App().Settings(), w.View(), "/out/INDEX.TXT", &w.Frame());
    QCOMPARE(Child<QLabel>(&shortName, "existingName")->text(), QStringLiteral("/out/INDEX.TXT"));
    // Nothing was cut from the short path, so there is no tooltip to repeat it.
    QCOMPARE(Child<QLabel>(&shortName, "existingName")->toolTip(), QString());
}

void WindowLookTest::driveBoxShowsTheLastNameOfAMountPoint_data() {
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QString>("closed");
    // The root has no last name, so the "/" itself is shown.
    QTest::newRow("root") << QByteArray("/") << "/";
    QTest::newRow("one level") << QByteArray("/work") << "work";
    QTest::newRow("deeper") << QByteArray("/media/yamada/USB DISK") << "USB DISK";
    QTest::newRow("long") << QByteArray("/srv/archive/yamada-shoten/backup-1996-12")
                          << "backup-1996-12";
    QTest::newRow("Japanese") << QByteArray("/mnt/共有") << U("共有");
}

void WindowLookTest::driveBoxShowsTheLastNameOfAMountPoint() {
    QFETCH(QByteArray, point);
    QFETCH(QString, closed);
    TestWindow w;
    auto* drives = dynamic_cast<ShortTextComboBox*>(w.Find<QComboBox>("driveCombo"));
    QVERIFY(drives);
    // Removes the mount points of the machine the test runs on, so that the two added below get
    // the indexes 0 and 1.
    drives->clear();
    AddMountPoint(*drives, "/boot");
    AddMountPoint(*drives, point.toStdString());
    drives->setCurrentIndex(1);
    const QString whole = QString::fromUtf8(point);
    QCOMPARE(drives->ClosedText(), closed);
    QCOMPARE(drives->currentText(), whole);  // the open list shows the whole path
    // The item also keeps the path's bytes, and the Japanese row checks that they come back
    // unchanged.
    QCOMPARE(ItemBytes(*drives, 1), point.toStdString());
    // Of the rows, only the root is shown whole when closed, so it alone has no tooltip.
    QCOMPARE(drives->toolTip(), closed == whole ? QString() : whole);
    // The open list is wide enough for the whole paths.
    drives->showPopup();
    QAbstractItemView* list = drives->view();
    QVERIFY(list->isVisible());
    // Each row's rectangle has to be wider than its full path, for the short entry and the long
    // one alike.
    for (int i = 0; i < drives->count(); ++i)
        QVERIFY(list->visualRect(list->model()->index(i, 0)).width() >
                list->fontMetrics().horizontalAdvance(drives->itemText(i)));
    drives->hidePopup();
    // Choosing another entry changes the tooltip with it.
    drives->setCurrentIndex(0);
    QCOMPARE(drives->ClosedText(), QStringLiteral("boot"));
    QCOMPARE(drives->toolTip(), QStringLiteral("/boot"));
}

void WindowLookTest::messageBoxesHaveJapaneseButtonsWithoutIcons() {
    TestWindow w;
    // QApplication takes ownership of the style. Since it asks for icons, their absence below must
    // come from the boxes and not from a style that has none anyway.
    QApplication::setStyle(new ButtonIconsStyle);
    const QString caption = U("Velmara for Win16");
    struct Seen {
        QStringList buttons;
        // Starts with a value the box should not have, so a Seen that was never filled fails the
        // icon check.
        QMessageBox::Icon icon = QMessageBox::Warning;
        QString caption;
    };
    // Answers the open box with a key of a button's mnemonic, as a user does.
    auto answerWith = [](Qt::Key key, Seen& seen) {
        WhenEventsRun([key, &seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY2(box, "no message box is open");
            // Everything is read before the key is sent, because the key closes the box.
            seen = {BoxButtons(box), box->icon(), box->windowTitle()};
            QTest::keyClick(box, key);
        });
    };
    Seen yes, no, ok;
    answerWith(Qt::Key_Y, yes);
    // The return value ties the key to the answer: Y must give true, and N below must give false.
    QVERIFY(Alerts::AskYesNo(&w.Frame(), U("処理しますか？"), caption));
    answerWith(Qt::Key_N, no);
    QVERIFY(!Alerts::AskYesNo(&w.Frame(), U("処理しますか？"), caption));
    answerWith(Qt::Key_Return, ok);
    Alerts::Message(&w.Frame(), U("作業中です。しばらくお待ちください。"), caption);
    // Replaces the icon style, which QApplication then deletes, so the tests that follow do not
    // run with it.
    QApplication::setStyle(QStringLiteral("Fusion"));

    for (const Seen* seen : {&yes, &no})
        QCOMPARE(seen->buttons, QStringList({U("いいえ(&N)"), U("はい(&Y)")}));
    QCOMPARE(ok.buttons, QStringList({"OK"}));
    for (const Seen* seen : {&yes, &no, &ok}) {
        QCOMPARE(seen->icon, QMessageBox::NoIcon);
        QCOMPARE(seen->caption, caption);
    }
}

void WindowLookTest::qtTextsAreJapanese() {
    TestWindow w;
    // The caller owns a standard context menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(w.Find<QLineEdit>("columnsEdit")->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(texts.first(), U("元に戻す(&U)"));
    QVERIFY2(texts.contains(U("すべてを選択")), qPrintable(texts.join(' ')));
}

// The help-failure box, opened by F1 as a user does, and a box whose caption is much longer than
// its text: each is wide enough for its caption in bold beside the title bar's icon and three
// buttons, squares as high as the style's title bar.
void WindowLookTest::messageBoxesAreAsWideAsTheirCaption() {
    TestWindow w;  // its help page does not exist
    struct Seen {
        // Zero also marks "no box seen yet", which the retry after F1 waits on.
        int width = 0;
        int needed = 0;
    };
    auto measure = [](Seen& seen) {
        WhenEventsRun([&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY2(box, "no message box is open");
            QFont bold = box->font();
            bold.setBold(true);
            const int square = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            seen = {box->width(),
                    QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 4 * square};
            // Closes the box, so that the call that opened it can return.
            box->accept();
        });
    };
    Seen help, shortText;
    w.Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Frame()));
    measure(help);
    QTest::keyClick(&w.Frame(), Qt::Key_F1);
    // The box may open only after the key click has returned, so its width is waited for.
    QTRY_VERIFY(help.width > 0);
    measure(shortText);
    // With a text as short as "OK?" the box can reach this width only on account of its caption.
    Alerts::Message(&w.Frame(), "OK?", U("とても長い見出しの付いた短いメッセージ"));
    for (const Seen& seen : {help, shortText})
        QVERIFY2(seen.width >= seen.needed,
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(seen.width).arg(seen.needed)));

    // Widening a box for its caption leaves its text to the box: a long question shows whole.
    bool inside = false;
    WhenEventsRun([&inside] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY2(box, "no message box is open");
        // The object name that QMessageBox gives to the label with its text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // A label that wraps is whole when it is high enough for its width; one that does not
        // wrap, when it is as wide as its size hint.
        const bool whole = label->wordWrap()
                               ? label->height() >= label->heightForWidth(label->width())
                               : label->width() >= label->sizeHint().width();
        // Also requires the label to lie within the box, since a label of full size could still be
        // cut off at the box's edge.
        inside = box->rect().contains(label->geometry()) && whole;
        box->accept();
    });
    Alerts::Message(
        &w.Frame(),
        U("サブディレクトリ名が処理対象になります。サブディレクトリ以下のファイルも処理しますか？"),
        U("Velmara for Win16"));
    // Still false if no box was open when the action ran, so that case fails as well.
    QVERIFY(inside);
}

QTEST_MAIN(WindowLookTest)
#include "WindowLookTest.moc"
