#pragma once
// Dialog templates as plain data: every control with its id, kind, styles, text and rectangle
// in dialog units. The window builds its widgets from these tables. All texts are UTF-8; a
// doubled "&" stands for one "&" on the screen, a single "&" marks a mnemonic.

#include <span>
#include <string_view>

namespace velmara::res {

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    Static,
    Icon,  // the program's icon, at its own size
    GroupBox,
    CheckBox,  // auto check box
    Edit,
    ListBox,
    ComboBox,
};

// Style bits; each applies to the kinds named.
enum Style : unsigned {
    kPlain = 0,
    kCentered = 1u << 0,           // static: centred text
    kReadOnly = 1u << 1,           // edit
    kAutoHScroll = 1u << 2,        // edit: scrolls instead of limiting the text to the width
    kBorder = 1u << 3,             // edit, list box
    kVScroll = 1u << 4,            // list box, combo box
    kSorted = 1u << 5,             // list box, combo box
    kMultipleSelection = 1u << 6,  // list box: a click toggles an item
    kNotify = 1u << 7,             // list box: reports double-clicks
    kNoIntegralHeight = 1u << 8,   // list box: keeps its height whatever the item height
    kDropDownList = 1u << 9,       // combo box: a list to choose from, no edit field
    kDropDown = 1u << 10,          // combo box: an edit field with a list
    kUpperCase = 1u << 11,         // edit: typed letters become capitals
    kMultiLine = 1u << 12,         // edit: several lines; with kAutoHScroll they are not wrapped
};

struct DluRect {
    int x, y, width, height;
};

struct ControlTemplate {
    int id;  // kNoId for captions and frames
    ControlKind kind;
    unsigned style;
    std::string_view text;
    DluRect rect;
    std::string_view name;  // the widget's object name, unique within its template
};

struct DialogTemplate {
    int id;
    std::string_view caption;  // empty for the form, which has none
    std::string_view fontFace;
    int pointSize;
    int width, height;                          // dialog units
    std::span<const ControlTemplate> controls;  // template order, which is also the tab order
};

extern const DialogTemplate kForm;
extern const DialogTemplate kAboutBox;
extern const DialogTemplate kExistFileDialog;
extern const DialogTemplate kOptionsDialog;
extern const DialogTemplate kDirDialog;
extern const DialogTemplate kReplaceStringDialog;
extern const DialogTemplate kGroupSelectDialog;
extern const DialogTemplate kDiacriticsDialog;
extern const DialogTemplate kExtendedDialog;
extern const DialogTemplate kPreviewDialog;

}  // namespace velmara::res
