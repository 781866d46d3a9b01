// Template 108: the replacement-group chooser, 183 x 92 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = groupsel;

// The name field is read-only: a name can be picked from the list but not typed. kNameEdit has the
// same number, 149, as options::kCurNameEdit, so the namespace alias decides which dialog is
// meant.
constexpr ControlTemplate kGroupSelectControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {127, 6, 50, 14}, "okButton"},
    {id::kCancel, K::PushButton, kPlain, "ｷｬﾝｾﾙ", {127, 23, 50, 14}, "cancelButton"},
    {id::kNameEdit, K::Edit, kReadOnly | kAutoHScroll | kBorder, "", {5, 5, 115, 13}, "nameEdit"},
    {id::kNameList,
     K::ListBox,
     kNotify | kSorted | kBorder | kVScroll,
     "",
     {5, 20, 115, 70},
     "nameList"},
};
}  // namespace

// The list ends at y 90 (20 + 70), which leaves 2 of the 92 units below it.
const DialogTemplate kGroupSelectDialog{
    kGroupSelectTemplate, "置換文字列グループ名選択", "system", 10, 183, 92, kGroupSelectControls};

}  // namespace velmara::res
