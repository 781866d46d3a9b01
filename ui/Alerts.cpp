#include "Alerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>

#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace {
// Returned by reference so that Intercept can assign to it; being a local static, it exists from
// the first use on.
std::function<bool(const Alert&)>& Handler() {
    static std::function<bool(const Alert&)> handler;
    return handler;
}

QString ButtonText(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes:
            return FromUtf8(res::kYesButton);
        case QMessageBox::No:
            return FromUtf8(res::kNoButton);
        default:
            return FromUtf8(res::kOkButton);
    }
}

// Qt sizes a box to its text and allows the caption 50 pixels beside it, while the window
// manager draws the caption (often in bold) beside the window's icon and its buttons: a short
// text cut "Velmara for Win32" short. The box is made at least as wide as the caption
// in the bold box font and four squares of the title bar (the icon, minimise, maximise, close).
int CaptionRoom(const QMessageBox& box, const QString& caption) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int square = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 4 * square;
}

// No icon in the box nor on its buttons (some desktop styles give buttons icons); the buttons
// read as on the Japanese system, and a key of their mnemonic presses them.
QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    // A spacer across the box's grid widens it without touching the text's label, which the box
    // sizes (and wraps) itself.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionRoom(box, caption), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
        button->setText(ButtonText(box.standardButton(button)));
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

void Alerts::Beep() {
    if (Handler())
        Handler()({Alert::Kind::Beep, {}, {}});
    else
        QApplication::beep();
}

void Alerts::Message(QWidget* owner, const QString& text, const QString& caption) {
    if (Handler())
        Handler()({Alert::Kind::Message, text, caption});
    else
        ShowBox(owner, text, caption, QMessageBox::Ok);
}

bool Alerts::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
    if (Handler()) return Handler()({Alert::Kind::Question, text, caption});
    // Esc counts as No, the button Qt picks for it here.
    return ShowBox(owner, text, caption, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Alerts::Intercept(std::function<bool(const Alert&)> handler) {
    Handler() = std::move(handler);
}

}  // namespace velmara
