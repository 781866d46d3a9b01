#pragma once
// The main window's menu and accelerator table (resource 2). Texts are UTF-8.

#include <span>
#include <string_view>

namespace velmara::res {

struct MenuItem {
    int id;                     // 0 for a separator
    std::string_view label;     // without mnemonic, ellipsis and shortcut
    char mnemonic;              // 0 for none; shown as "(&X)" after the label
    bool ellipsis;              // "..." after the mnemonic
    std::string_view shortcut;  // shown after a tab
    bool grayed;                // shown disabled whatever handles it
};

struct MenuPopup {
    std::string_view label;
    char mnemonic;
    std::span<const MenuItem> items;
};

// Keys are written as portable key sequences ("Ctrl+N", "Shift+Del").
struct Accelerator {
    std::string_view keys;
    int command;
};

extern const std::span<const MenuPopup> kMainMenu;
extern const std::span<const Accelerator> kAccelerators;

}  // namespace velmara::res
