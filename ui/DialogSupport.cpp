/*
 * Shared helpers for the dialogs: they build a window from its template, show messages under the
 * application's title and move texts between byte strings and list widgets. List contents are read
 * back through ItemBytes rather than from the displayed text, so FillSorted, ListBytes and
 * SelectedBytes work on the same bytes.
 */
#include "DialogSupport.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "Alerts.h"
#include "FormItems.h"
#include "ReplacementGroups.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

BuiltTemplate BuildDialog(const res::DialogTemplate& dialog, QDialog& window) {
    BuiltTemplate built = BuildTemplate(dialog, &window);
    window.setWindowTitle(FromUtf8(dialog.caption));
    window.setFixedSize(built.size);
    return built;
}

// The dialog needs its final size before this call. A 400 by 300 dialog on a 1920 by 1080 screen
// that starts at x 1920 goes to x 1920 + 760 = 2680 and y 390.
void CentreOnScreen(QWidget& dialog, QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                area.y() + (area.height() - dialog.height()) / 2);
}

void ShowAppMessage(QWidget* owner, const QString& text) {
    Alerts::Message(owner, text, FromUtf8(res::kAppTitle));
}

void ShowAppMessage(QWidget* owner, std::string_view utf8Text) {
    ShowAppMessage(owner, FromUtf8(utf8Text));
}

void SetEditText(QLineEdit& edit, const QString& text) {
    // Setting the same text again would still move the cursor to the end and clear the undo
    // history.
    if (edit.text() != text) edit.setText(text);
}

void FillSorted(QListWidget& list, std::vector<std::string> items) {
    std::string selected;
    // The selection has to be read before clear() removes the items. It is found again by its
    // bytes, as sorting may move its row; if the item is gone, no row is chosen here.
    const bool hadSelection = SelectedBytes(list, selected);
    SortNoCase(items);
    list.clear();
    for (const std::string& item : items) AddTextItem(list, item);
    if (!hadSelection) return;
    for (int i = 0; i < list.count(); ++i)
        if (ItemBytes(list.item(i)) == selected) return list.setCurrentRow(i);
}

std::vector<std::string> ListBytes(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(ItemBytes(list.item(i)));
    return items;
}

// On false, bytes keeps its former value, so callers must test the result or clear the string
// themselves.
bool SelectedBytes(const QListWidget& list, std::string& bytes) {
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected()) return false;
    bytes = ItemBytes(item);
    return true;
}

bool RefuseOutsideSjis(QWidget* owner, std::initializer_list<QString> texts, bool beep) {
    QString outside;
    // Gathers the characters of every text first, so the user gets one message for them together.
    // True means refused.
    for (const QString& text : texts) outside += CharsOutsideSjis(text);
    if (outside.isEmpty()) return false;
    if (beep) Alerts::Beep();
    ShowAppMessage(owner, FromUtf8(res::kNotInSjis).arg(CharsOutsideSjis(outside)));
    return true;
}

}  // namespace velmara
