/*
 * Drives widgets with synthetic key and mouse events, and reads back what a list shows or the
 * profile file holds. Retype empties an edit and leaves the typing to TypeKeys; the other helpers
 * stand alone.
 */
#include "DialogTestSupport.h"

#include <QFile>
#include <QScreen>

namespace velmara::test {

void TypeKeys(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        // keyClick takes a char, so only ASCII can go that way; any other character travels as the
        // text of an event with an unknown key.
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    TypeKeys(edit, text);
}

void DoubleClickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // A failure here returns from this helper only; the calling test runs on.
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->scrollToItem(found.front());
    const QRect rect = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList ItemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

QByteArray ProfileBytes(TestWindow& w) {
    QFile file(QString::fromStdString(w.Profile().ProfilePath()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QPoint CentredPosition(const QWidget* widget) {
    const QRect screen = widget->screen()->geometry();
    // Integer division drops the half pixel: a 1920 wide screen at x = 0 and a 401 wide widget
    // give 759.
    return {screen.x() + (screen.width() - widget->width()) / 2,
            screen.y() + (screen.height() - widget->height()) / 2};
}

}  // namespace velmara::test
