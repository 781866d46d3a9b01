/*
 * Holds the main menu and its keys as constant tables, which the two spans at the end hand out.
 * Menu entries and keys meet only in the command id: the shortcut in an item is display text, and
 * a key works through its own row in the accelerator table. A changed shortcut therefore needs
 * both places edited.
 */
#include "Menu.h"

#include "ResourceIds.h"

namespace velmara::res {

namespace {
constexpr MenuItem kSeparator{0, "", 0, false, "", false};

// By the layout in Menu.h the second item reads "開く(&O)...", then a tab and "Ctrl+O".
constexpr MenuItem kFileItems[] = {
    {kCmdFileNew, "新規作成", 'N', false, "Ctrl+N", false},
    {kCmdFileOpen, "開く", 'O', true, "Ctrl+O", false},
    {kCmdFileSave, "上書き保存", 'S', false, "Ctrl+S", false},
    {kCmdFileSaveAs, "名前を付けて保存", 'A', true, "", false},
    kSeparator,
    {kCmdPreview, "プレビュー", 'V', false, "F5", false},
    kSeparator,
    {kCmdRecentFile, "以前開いたファイル", 0, false, "", true},
    kSeparator,
    {kCmdExit, "終了", 'X', false, "", false},
};

constexpr MenuItem kEditItems[] = {
    {kCmdUndo, "アンドゥ", 'U', false, "Ctrl+Z", false},
    kSeparator,
    {kCmdCut, "切り取り", 'T', false, "Ctrl+X", false},
    {kCmdCopy, "コピー", 'C', false, "Ctrl+C", false},
    {kCmdPaste, "貼り付け", 'P', false, "Ctrl+V", false},
    kSeparator,
    {kCmdStopWork, "作業中断", 0, false, "", false},
};

constexpr MenuItem kOptionItems[] = {
    {kCmdOptions, "ｵﾌﾟｼｮﾝ", 0, false, "", false},
    {kCmdReplaceStrings, "置換文字列設定", 0, false, "", false},
    {kCmdDiacritics, "ﾀﾞｲｱｸﾘﾃｨｸｽ設定", 0, false, "", false},
    {kCmdExtended, "拡張設定", 0, false, "", false},
};

constexpr MenuItem kHelpItems[] = {
    {kCmdHelpIndex, "目次", 0, false, "(F1)", false},
    {kCmdAbout, "バージョン情報", 'A', true, "", false},
};

// The spans point into the arrays above, whose static storage keeps them valid for the whole run.
constexpr MenuPopup kPopups[] = {
    {"ﾌｧｲﾙ", 'F', kFileItems},
    {"編集", 'E', kEditItems},
    {"ｵﾌﾟｼｮﾝ設定", 0, kOptionItems},
    {"ﾍﾙﾌﾟ", 'H', kHelpItems},
};

// There is deliberately no Ctrl+C entry, although the copy item shows it.
constexpr Accelerator kKeys[] = {
    {"Ctrl+N", kCmdFileNew},    {"Ctrl+O", kCmdFileOpen},    {"Ctrl+S", kCmdFileSave},
    {"Ctrl+Z", kCmdUndo},       {"Alt+Backspace", kCmdUndo}, {"Ctrl+X", kCmdCut},
    {"Shift+Del", kCmdCut},     {"Ctrl+Ins", kCmdCopy},      {"Ctrl+V", kCmdPaste},
    {"Shift+Ins", kCmdPaste},   {"F1", kCmdHelpIndex},       {"F6", kCmdNextPane},
    {"Shift+F6", kCmdPrevPane}, {"F5", kCmdPreview},
};
}  // namespace

// A namespace-scope const is internal by default; the extern declaration in Menu.h is what lets
// other sources link to it.
const std::span<const MenuPopup> kMainMenu = kPopups;
// F6 and Shift+F6 have no menu item, and undo, cut and paste have two keys each.
const std::span<const Accelerator> kAccelerators = kKeys;

}  // namespace velmara::res
