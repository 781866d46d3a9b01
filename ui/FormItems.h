#pragma once
// List and combo entries that keep the bytes they stand for (a name as the file system spells
// it) beside the text they show, so that no name changes on its way through the screen.

#include <string>
#include <string_view>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace velmara {

class ShortTextComboBox;

void AddItem(QListWidget& list, const std::string& bytes);
void AddItem(QComboBox& combo, const std::string& bytes);
// A mount point: its whole path in the open list, its last name ("/" for the root) in the
// closed box.
void AddMountPoint(ShortTextComboBox& combo, const std::string& point);
// A mount point in a list box: its last name, with the whole path as the entry's tooltip.
void AddMountPoint(QListWidget& list, const std::string& point);
// An entry for a Shift-JIS text of the profile (a group name, a tag, a reference).
void AddTextItem(QListWidget& list, const std::string& sjis);
std::string ItemBytes(const QListWidgetItem* item);
std::string ItemBytes(const QComboBox& combo, int index);

// Selects the first entry that begins with `prefix` (without regard to ASCII case; an empty
// prefix matches the first entry), as the system's list boxes do; nothing when none does.
void SelectByPrefix(QListWidget& list, std::string_view prefix);
// The first entry equal to `bytes` without regard to ASCII case, or -1.
int FindEntry(const QComboBox& combo, std::string_view bytes);

}  // namespace velmara
