// Template 110: the extended settings, 210 x 174 dialog units: the codes of the input and the
// output, the line ends, the mark of a character Shift-JIS cannot hold, the HTML switch, the
// naming that keeps the sources' names, and, with the HTML switch, the mark of a list's items,
// the tables and the wrap.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = extended;

constexpr unsigned kListStyle = kDropDownList | kVScroll;

constexpr ControlTemplate kExtendedControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {155, 5, 50, 14}, "okButton"},
    {id::kCancel, K::PushButton, kPlain, "ｷｬﾝｾﾙ", {155, 20, 50, 14}, "cancelButton"},
    {kNoId, K::Static, kPlain, "入力の文字ｺｰﾄﾞ", {5, 7, 78, 8}, "inputCodeCaption"},
    {id::kInputCodeCombo, K::ComboBox, kListStyle, "", {85, 5, 65, 80}, "inputCodeCombo"},
    {kNoId, K::Static, kPlain, "出力の文字ｺｰﾄﾞ", {5, 25, 78, 8}, "outputCodeCaption"},
    {id::kOutputCodeCombo, K::ComboBox, kListStyle, "", {85, 23, 65, 40}, "outputCodeCombo"},
    {kNoId, K::Static, kPlain, "改行ｺｰﾄﾞ", {5, 43, 78, 8}, "lineEndsCaption"},
    {id::kLineEndsCombo, K::ComboBox, kListStyle, "", {85, 41, 65, 40}, "lineEndsCombo"},
    {kNoId, K::Static, kPlain, "SHIFT-JISにない文字", {5, 61, 78, 8}, "unmappableCaption"},
    {id::kUnmappableCombo, K::ComboBox, kListStyle, "", {85, 59, 65, 50}, "unmappableCombo"},
    {id::kHtmlCheck,
     K::CheckBox,
     kPlain,
     "HTMLとして読む(今日の読み方)",
     {5, 80, 125, 10},
     "htmlCheck"},
    {id::kKeepNamesCheck,
     K::CheckBox,
     kPlain,
     "ﾌｧｲﾙ名を残す(最後の拡張子だけ替える)",
     {5, 93, 170, 10},
     "keepNamesCheck"},
    {kNoId, K::Static, kPlain, "HTMLの箇条書き記号", {5, 108, 78, 8}, "listMarkCaption"},
    {id::kListMarkEdit, K::Edit, kAutoHScroll | kBorder, "", {85, 106, 65, 13}, "listMarkEdit"},
    // The HTML switch's tables and wrap.
    {kNoId, K::Static, kPlain, "HTMLの表", {5, 124, 78, 8}, "tablesCaption"},
    {id::kTablesCombo, K::ComboBox, kListStyle, "", {85, 122, 65, 40}, "tablesCombo"},
    {kNoId, K::Static, kPlain, "HTMLの折り返し桁", {5, 142, 78, 8}, "wrapCaption"},
    {id::kWrapEdit, K::Edit, kAutoHScroll | kBorder, "", {85, 140, 30, 13}, "wrapEdit"},
    {kNoId, K::Static, kPlain, "(0: 折り返さない)", {120, 142, 85, 8}, "wrapNote"},
    {kNoId,
     K::Static,
     kPlain,
     "自動判別はﾌｧｲﾙごとに最初の日本語の部分で行います",
     {5, 159, 180, 8},
     "autoNote"},
};
}  // namespace

const DialogTemplate kExtendedDialog{kExtendedTemplate, "拡張設定", "System", 10, 210, 174,
                                     kExtendedControls};

}  // namespace velmara::res
