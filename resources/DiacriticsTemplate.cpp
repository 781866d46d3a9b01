// Template 109: the entity table editor, 225 x 143 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = diacritics;

// With kAutoHScroll the typed text may be longer than the field is wide, 95 units for the entity
// and 75 for its replacement.
constexpr unsigned kEditStyle = kAutoHScroll | kBorder;

// Array order is the tab order, so OK comes first although it stands at y 40 in the right column.
// kEntityList is sorted, so an item's index need not match the order of insertion. The copy frame
// spans x 115 to 223 and y 95 to 140; both conversion buttons (x 120 to 220, y 105 to 134) must
// stay inside it when moved.
constexpr ControlTemplate kDiacriticsControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {170, 40, 50, 14}, "okButton"},
    {kNoId, K::Static, kPlain, "作業対象表現", {5, 5, 70, 8}, "entityCaption"},
    {id::kEntityEdit, K::Edit, kEditStyle, "", {10, 15, 95, 13}, "entityEdit"},
    {kNoId, K::Static, kPlain, "リスト", {5, 30, 55, 8}, "listCaption"},
    {id::kEntityList,
     K::ListBox,
     kNotify | kSorted | kBorder | kVScroll,
     "",
     {10, 40, 95, 95},
     "entityList"},
    {kNoId, K::Static, kPlain, "置換後文字列", {115, 5, 65, 8}, "replaceCaption"},
    {id::kReplaceEdit, K::Edit, kEditStyle, "", {120, 15, 75, 13}, "replaceEdit"},
    {id::kDefaultButton, K::PushButton, kPlain, "ﾃﾞﾌｫｰﾙﾄ設定", {170, 60, 50, 14}, "defaultButton"},
    {id::kFontButton, K::PushButton, kPlain, "ﾌｫﾝﾄ", {170, 80, 50, 14}, "fontButton"},
    {kNoId, K::GroupBox, kPlain, "設定コピー", {115, 95, 108, 45}, "copyFrame"},
    {id::kNameToCodeButton,
     K::PushButton,
     kPlain,
     "Entity name->Code",
     {120, 105, 100, 14},
     "nameToCodeButton"},
    {id::kCodeToNameButton,
     K::PushButton,
     kPlain,
     "Code->Entity name",
     {120, 120, 100, 14},
     "codeToNameButton"},
};
}  // namespace

// Holds a span over the array above, not a copy; the array has static storage, so the span stays
// valid for the whole run.
const DialogTemplate kDiacriticsDialog{kDiacriticsTemplate, "ﾀﾞｲｱｸﾘﾃｨｯｸｽ", "system", 10, 225, 143,
                                       kDiacriticsControls};

}  // namespace velmara::res
