/*
 * Keeps each entry's original bytes under Qt::UserRole and shows only text made from them. The
 * adders fill that role for list and combo boxes alike, and ItemBytes reads it back. Both searches
 * compare these stored bytes, not the shown text, so an entry added without the role would read as
 * empty.
 */
#include "FormItems.h"

#include <QComboBox>
#include <QListWidget>

#include "ShortTextComboBox.h"
#include "SjisText.h"
#include "UiText.h"

namespace velmara {

namespace {
QByteArray ToByteArray(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
}  // namespace

void AddItem(QListWidget& list, const std::string& bytes) {
    auto* item = new QListWidgetItem(DisplayText(bytes), &list);
    item->setData(Qt::UserRole, ToByteArray(bytes));
}

void AddItem(QComboBox& combo, const std::string& bytes) {
    combo.addItem(DisplayText(bytes), ToByteArray(bytes));
}

namespace {
// The last name of a mount point, or the point itself for the root.
std::string LastNameOf(const std::string& point) {
    // In "/media/usb" the last slash is at 6, so the name is taken from 7, "usb". In "/" nothing
    // follows the slash, so the point is kept whole.
    const size_t slash = point.rfind('/');
    return slash == std::string::npos || slash + 1 == point.size() ? point
                                                                   : point.substr(slash + 1);
}
}  // namespace

void AddMountPoint(ShortTextComboBox& combo, const std::string& point) {
    AddItem(combo, point);
    // AddItem appends, so the entry just added is the last one.
    combo.SetShortText(combo.count() - 1, DisplayText(LastNameOf(point)));
}

void AddMountPoint(QListWidget& list, const std::string& point) {
    const std::string last = LastNameOf(point);
    auto* item = new QListWidgetItem(DisplayText(last), &list);
    item->setData(Qt::UserRole, ToByteArray(point));
    if (last != point) item->setToolTip(DisplayText(point));
}

void AddTextItem(QListWidget& list, const std::string& sjis) {
    auto* item = new QListWidgetItem(FromSjis(sjis), &list);
    item->setData(Qt::UserRole, ToByteArray(sjis));
}

std::string ItemBytes(const QListWidgetItem* item) {
    // No item, such as a list without a current one, gives an empty string.
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

std::string ItemBytes(const QComboBox& combo, int index) {
    // An index without an entry, such as -1, gives an invalid QVariant and so an empty string.
    return combo.itemData(index).toByteArray().toStdString();
}

void SelectByPrefix(QListWidget& list, std::string_view prefix) {
    for (int i = 0; i < list.count(); ++i) {
        const std::string bytes = ItemBytes(list.item(i));
        if (bytes.size() >= prefix.size() &&
            EqualsNoCase(std::string_view(bytes).substr(0, prefix.size()), prefix)) {
            list.setCurrentRow(i);
            return;
        }
    }
}

int FindEntry(const QComboBox& combo, std::string_view bytes) {
    for (int i = 0; i < combo.count(); ++i)
        if (EqualsNoCase(ItemBytes(combo, i), bytes)) return i;
    return -1;
}

}  // namespace velmara
