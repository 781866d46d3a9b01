/*
 * Sounds beeps and opens message boxes, or hands them to an installed handler instead. Each call
 * first looks at the one handler shared by the whole process; if it is empty, boxes go through
 * ShowBox, which blocks until the user answers. Intercept swaps the handler for all later calls.
 */
#include "Alerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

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

// No icon in the box nor on its buttons (some desktop styles give buttons icons); the buttons
// read as on the Japanese system, and a key of their mnemonic presses them.
QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, owner);
    // Keeps Qt from reading a text with "<" in it as rich text.
    box.setTextFormat(Qt::PlainText);
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
        // A new text leaves the button's standard role alone, so exec() still returns Yes, No or
        // Ok.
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
