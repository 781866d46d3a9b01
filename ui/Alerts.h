#pragma once
// Every beep and message box of the window goes through here, so that a test can record them
// and answer the questions instead of a user (an offscreen test must never wait for a click).

#include <QString>
#include <functional>

class QWidget;

namespace velmara {

struct Alert {
    enum class Kind { Beep, Message, Question };
    Kind kind;
    QString text;  // empty for a beep
    QString caption;
};

class Alerts {
public:
    // The default beep (MessageBeep(0)).
    static void Beep();
    // A box with the text, the caption and an OK button, modal to the owner's window.
    static void Message(QWidget* owner, const QString& text, const QString& caption);
    // A box with Yes and No; true for Yes.
    static bool AskYesNo(QWidget* owner, const QString& text, const QString& caption);

    // From now on every alert goes to `handler` instead of the speaker and the screen; its
    // result answers a question (true for Yes). An empty handler restores the real ones.
    static void Intercept(std::function<bool(const Alert&)> handler);
};

}  // namespace velmara
