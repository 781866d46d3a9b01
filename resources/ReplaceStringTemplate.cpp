// Template 106: the replacement-string editor, 259 x 143 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = replace;

// The base style leaves letter case alone; only the tag field adds kUpperCase, so typed tags
// become capitals while replacements and group names stay as typed.
constexpr unsigned kEditStyle = kAutoHScroll | kBorder;
// Without kNoIntegralHeight a list may be cut to whole rows, so the heights below are upper
// limits.
constexpr unsigned kListStyle = kNotify | kSorted | kBorder | kVScroll;

// The group name appears twice: kGroupName is a static text for the current group, kGroupEdit the
// field for editing a name. The three buttons stand beside the group list, which ends at x 215,
// and step by 15 units (y 75, 90, 105) at a height of 14, leaving a gap of 1.
constexpr ControlTemplate kReplaceStringControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {205, 5, 50, 14}, "okButton"},
    {kNoId, K::Static, kPlain, "作業対象タグ", {5, 5, 55, 8}, "tagCaption"},
    {id::kTagEdit, K::Edit, kEditStyle | kUpperCase, "", {5, 15, 95, 13}, "tagEdit"},
    {kNoId, K::Static, kPlain, "ﾀｸﾞﾘｽﾄ", {5, 30, 50, 8}, "tagListCaption"},
    {id::kTagList, K::ListBox, kListStyle, "", {5, 40, 95, 100}, "tagList"},
    {kNoId, K::Static, kPlain, "置換後文字列", {120, 5, 70, 8}, "replaceCaption"},
    {id::kReplaceEdit, K::Edit, kEditStyle, "", {120, 15, 70, 13}, "replaceEdit"},
    {kNoId, K::Static, kPlain, "現在のｸﾞﾙｰﾌﾟ名", {120, 30, 55, 8}, "groupNameCaption"},
    {id::kGroupName, K::Static, kPlain, "", {135, 40, 120, 8}, "groupName"},
    {kNoId, K::Static, kPlain, "置換文字列グループ名編集", {120, 50, 115, 8}, "groupEditCaption"},
    {id::kGroupEdit, K::Edit, kEditStyle, "", {120, 60, 135, 13}, "groupEdit"},
    {id::kGroupList, K::ListBox, kListStyle, "", {120, 75, 95, 65}, "groupList"},
    {id::kAddButton, K::PushButton, kPlain, "追加", {220, 75, 35, 14}, "addButton"},
    {id::kDeleteButton, K::PushButton, kPlain, "削除", {220, 90, 35, 14}, "deleteButton"},
    {id::kChangeButton, K::PushButton, kPlain, "変更", {220, 105, 35, 14}, "changeButton"},
};
}  // namespace

// The buttons and the group edit field end at x 255, 4 units short of the 259 width.
const DialogTemplate kReplaceStringDialog{
    kReplaceStringTemplate, "置換文字列設定", "system", 10, 259, 143, kReplaceStringControls};

}  // namespace velmara::res
