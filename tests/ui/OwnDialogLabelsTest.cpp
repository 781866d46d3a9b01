// The program's own dialogs (those without a classic template): every label, check box, button
// and choice of a box shows whole at the dialog's own font, inside its rectangle and inside the
// dialog. A new dialog of the program's own gets a row in kOwnDialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "CExtendedDlg.h"
#include "CPreviewDlg.h"
#include "UiTestSupport.h"

using namespace velmara;
using namespace velmara::test;

namespace {

struct OwnDialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TestWindow&)> open;
};

const OwnDialog kOwnDialogs[] = {
    {"extended settings",
     [](TestWindow& w) -> std::unique_ptr<QDialog> {
         return std::make_unique<CExtendedDlg>(w.App().App().Settings(), &w.Frame());
     }},
    {"preview",
     [](TestWindow& w) -> std::unique_ptr<QDialog> {
         return std::make_unique<CPreviewDlg>(
             w.App().App().Settings(), [] { return FormSwitches{}; }, &w.Frame());
     }},
};

// A text of a control: the pixels it needs and the pixels the control gives it.
struct Need {
    QString text;
    int needed;
    int available;
};

// Every text of the control (none for a control without text).
QList<Need> NeedsOf(QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    QList<Need> needs;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!label->text().isEmpty())
            needs.append({label->text(), metrics.horizontalAdvance(label->text()),
                          label->contentsRect().width()});
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        needs.append({check->text(), check->sizeHint().width(), check->width()});
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        needs.append(
            {button->text(), metrics.horizontalAdvance(button->text()), button->width() - margin});
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int field =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i)
            needs.append(
                {combo->itemText(i), metrics.horizontalAdvance(combo->itemText(i)), field});
    }
    return needs;
}

}  // namespace

class OwnDialogLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
};

void OwnDialogLabelsTest::everyTextShowsWhole_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kOwnDialogs)); ++i) QTest::newRow(kOwnDialogs[i].name) << i;
}

void OwnDialogLabelsTest::everyTextShowsWhole() {
    QFETCH(int, row);
    TestWindow w;
    const std::unique_ptr<QDialog> dialog = kOwnDialogs[row].open(w);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    int texts = 0;
    QStringList cut;  // every text that does not show whole, so one run names them all
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        const QList<Need> needs = NeedsOf(widget);
        if (needs.isEmpty()) continue;
        if (!dialog->rect().contains(widget->geometry()))
            cut << widget->objectName() + " leaves the dialog";
        for (const Need& need : needs) {
            ++texts;
            if (need.needed > need.available)
                cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                           .arg(widget->objectName(), need.text)
                           .arg(need.needed)
                           .arg(need.available);
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    QVERIFY(texts > 0);
}

QTEST_MAIN(OwnDialogLabelsTest)
#include "OwnDialogLabelsTest.moc"
