#pragma once
// What the tests of the settings dialogs share: typing as a user types, acting on the modal
// dialog that is open, and the profile file's bytes for "nothing was stored".

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QtTest>
#include <functional>

#include "UiTestSupport.h"

namespace velmara::test {

// Types the text key by key into the focused widget `target`; any character, as an input
// method delivers it.
void TypeKeys(QWidget* target, const QString& text);

// Empties the edit with the keyboard, then types the text key by key.
void Retype(QLineEdit* edit, const QString& text);

// Double-clicks the entry with this text, as a user does (it is selected first).
void DoubleClickItem(QListWidget* list, const QString& text);

// The texts of the entries, in list order.
QStringList ItemTexts(const QListWidget* list);

// The whole profile file as it is on disk ("" when there is none).
QByteArray ProfileBytes(TestWindow& w);

// Calls `action` with the modal dialog of type D once it is open (from the event processing
// of its exec); fails the test when the open modal widget is another.
template <typename D>
void WhenModal(std::function<void(D*)> action) {
    WhenEventsRun([action = std::move(action)] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the expected dialog is not open");
        action(dialog);
    });
}

// The child widget of that object name.
template <typename W>
W* Child(QWidget* parent, const char* name) {
    W* widget = parent->findChild<W*>(QString::fromLatin1(name));
    if (!widget) qWarning("no child %s", name);
    return widget;
}

// The position that centres the widget on its screen, by the integer rule.
QPoint CentredPosition(const QWidget* widget);

}  // namespace velmara::test
