#include "Alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace velmara {

namespace {
std::function<bool(const Alert&)>& Handler() {
    static std::function<bool(const Alert&)> handler;
    return handler;
}

QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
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
    return ShowBox(owner, text, caption, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Alerts::Intercept(std::function<bool(const Alert&)> handler) {
    Handler() = std::move(handler);
}

}  // namespace velmara
