// Template 2: the main form, 296 x 221 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;

// Both lists end at y 190 (70 + 120 and 110 + 80), where the status frame begins;
// kNoIntegralHeight keeps them at exactly that height.
constexpr unsigned kListStyle = kNotify | kSorted | kNoIntegralHeight | kBorder | kVScroll;

// Tab order follows the array, not the screen: patternCombo sits at the top but is reached near
// the end. Just the directory list adds kMultipleSelection, so several directories can be marked
// but one file at a time. columnsBefore, columnsEdit and columnsAfter read as one phrase across x
// 130 to 220 and must move together. The combo heights take in the dropped list: 108 units from y
// 15 would otherwise cover the directory field at y 40.
constexpr ControlTemplate kFormControls[] = {
    {kRunButton, K::DefaultPushButton, kPlain, "削除実行", {240, 15, 40, 14}, "runButton"},
    {kNoId, K::Static, kPlain, "処理対象ファイル", {5, 5, 80, 8}, "patternCaption"},
    {kNoId, K::Static, kPlain, "ﾃﾞｨﾚｸﾄﾘ一覧", {5, 60, 70, 8}, "dirListCaption"},
    {kDirList, K::ListBox, kListStyle | kMultipleSelection, "", {5, 70, 110, 120}, "dirList"},
    {kNoId, K::Static, kPlain, "ﾄﾞﾗｲﾌﾞ名", {240, 105, 45, 8}, "driveCaption"},
    {kEnglishCheck, K::CheckBox, kPlain, "英文HTML", {130, 60, 50, 10}, "englishCheck"},
    {kColumnsEdit, K::Edit, kAutoHScroll | kBorder, "", {150, 70, 40, 13}, "columnsEdit"},
    {kNoId, K::Static, kPlain, "1行", {130, 75, 15, 8}, "columnsBefore"},
    {kNoId, K::Static, kPlain, "桁で簡易整形", {195, 70, 25, 18}, "columnsAfter"},
    {kNoId, K::GroupBox, kPlain, "", {125, 55, 100, 35}, "englishFrame"},
    {kNoId, K::Static, kPlain, "ディレクトリ名", {5, 30, 70, 8}, "dirCaption"},
    {kDirEdit, K::Edit, kReadOnly | kAutoHScroll | kBorder, "", {10, 40, 270, 13}, "dirEdit"},
    {kFileList, K::ListBox, kListStyle, "", {125, 110, 110, 80}, "fileList"},
    {kNoId, K::Static, kPlain, "ファイル一覧", {125, 100, 60, 8}, "fileListCaption"},
    {kStatusLine1, K::Static, kPlain, "", {10, 195, 265, 8}, "statusLine1"},
    {kNoId, K::GroupBox, kPlain, "", {5, 190, 285, 25}, "statusFrame"},
    {kConv2NormCheck,
     K::CheckBox,
     kPlain,
     "特殊文字(&&lt;など)も普通の文字に",
     {125, 90, 145, 10},
     "conv2NormCheck"},
    {kTimeModeCheck, K::CheckBox, kPlain, "TIME誌ﾓｰﾄﾞ", {230, 60, 50, 10}, "timeModeCheck"},
    {kStatusLine2, K::Static, kPlain, "", {40, 205, 245, 8}, "statusLine2"},
    {kMmddyyCheck, K::CheckBox, kPlain, "MMDDYY", {230, 70, 50, 10}, "mmddyyCheck"},
    {kDriveCombo,
     K::ComboBox,
     kDropDownList | kSorted | kVScroll,
     "",
     {240, 115, 35, 30},
     "driveCombo"},
    {kYymmddLabel, K::Static, kPlain, "->YYMMDD", {245, 80, 40, 8}, "yymmddLabel"},
    {kPatternCombo, K::ComboBox, kDropDown | kVScroll, "", {5, 15, 230, 108}, "patternCombo"},
    {kShortExtCheck, K::CheckBox, kPlain, "短い拡張子", {165, 30, 70, 10}, "shortExtCheck"},
};
}  // namespace

// Dialog units scale with the font, so another face or size changes the pixel size of the form and
// of each control in it.
const DialogTemplate kForm{kFormTemplate, "", "ＭＳ 明朝", 9, 296, 221, kFormControls};

}  // namespace velmara::res
