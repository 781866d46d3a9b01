// Template 104: the question what to do with an output name that is already taken.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;

// The three choices are check boxes, not radio buttons, so nothing in this table makes them
// exclude one another. newExtEdit belongs to kChangeExtCheck by position (y 65, right below it)
// but comes last in the array, so it is also last in the tab order.
constexpr ControlTemplate kExistFileControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {160, 5, 50, 14}, "okButton"},
    {kNoId, K::Static, kPlain, "以下のファイルが既に存在します。", {5, 5, 150, 8}, "heading"},
    {kNoId, K::Static, kPlain, "ﾌｧｲﾙ名", {15, 20, 30, 8}, "nameCaption"},
    {kExistingName, K::Static, kPlain, "", {50, 20, 160, 8}, "existingName"},
    {kAutoCheck, K::CheckBox, kPlain, "拡張子自動変更機能に任せる", {10, 35, 120, 10}, "autoCheck"},
    {kOverwriteCheck, K::CheckBox, kPlain, "強制上書き", {10, 45, 110, 10}, "overwriteCheck"},
    {kChangeExtCheck, K::CheckBox, kPlain, "拡張子を変更", {10, 55, 100, 10}, "changeExtCheck"},
    {kNoAskCheck,
     K::CheckBox,
     kPlain,
     "上記設定で以降の問合わせをしない",
     {5, 80, 195, 10},
     "noAskCheck"},
    {kNewExtEdit, K::Edit, kAutoHScroll | kBorder, "", {40, 65, 40, 13}, "newExtEdit"},
};
}  // namespace

// OK is the sole push button in this template; unlike the directory chooser it has no kCancel
// control.
const DialogTemplate kExistFileDialog{
    kExistFileTemplate, "確認させていただきます", "system", 10, 215, 92, kExistFileControls};

}  // namespace velmara::res
