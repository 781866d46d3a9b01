#pragma once
// What the dialogs built from templates share: their window kind, the lookup of their
// controls, centring, their message boxes, and lists of the profile's Shift-JIS texts.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "TemplateBuilder.h"

class QLineEdit;
class QListWidget;

namespace velmara {

// A modal frame with a caption, a system menu and a close box.
inline constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

template <typename W>
W* Control(const BuiltTemplate& built, int id) {
    return static_cast<W*>(built.controls.value(id));
}

// Builds the template into the dialog, gives it the template's caption and fixes its size.
BuiltTemplate BuildDialog(const res::DialogTemplate& dialog, QDialog& window);

// left = (screen width - width) / 2, top = (screen height - height) / 2, on the owner's screen.
void CentreOnScreen(QWidget& dialog, QWidget* owner);

// A box with an OK button and the application's title, the caption of boxes that name none.
void ShowAppMessage(QWidget* owner, std::string_view utf8Text);
void ShowAppMessage(QWidget* owner, const QString& text);

// A path as an edit shows it, with the bytes it stands for.
struct ShownPath {
    QString text;
    std::string bytes;
};

// Writes an edit only when its text differs, so that the cursor of a typing user stays put.
void SetEditText(QLineEdit& edit, const QString& text);

// Refills the list with the Shift-JIS texts sorted as the system's sorted list boxes sort
// them (ASCII letters without regard to case); each entry keeps its bytes, and the entry that
// was selected stays selected.
void FillSorted(QListWidget& list, std::vector<std::string> items);
// The bytes of every entry, in list order.
std::vector<std::string> ListBytes(const QListWidget& list);
// The bytes of the selected entry, or nothing.
bool SelectedBytes(const QListWidget& list, std::string& bytes);

// When one of the texts holds characters that Shift-JIS lacks: the message naming them (after
// a beep when `beep`), and true. Nothing is then stored.
bool RefuseOutsideSjis(QWidget* owner, std::initializer_list<QString> texts, bool beep);

}  // namespace velmara
