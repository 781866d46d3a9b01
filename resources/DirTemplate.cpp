// Template 105: the directory chooser, 249 x 113 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = dirdlg;

// kNoIntegralHeight stops the lists from shrinking to whole rows, so all three keep 65 units and
// end level at y 110, just inside the dialog's 113.
constexpr unsigned kListStyle = kNotify | kSorted | kNoIntegralHeight | kBorder | kVScroll;

// The id alias matters for kFileList: the main form has a constant of the same name, and both are
// 111. Control numbers are unique only within one template, so look a control up through its own
// dialog. The tab order runs from the path field to the subdirectories, drives and files.
constexpr ControlTemplate kDirControls[] = {
    {kOk, K::DefaultPushButton, kPlain, "OK", {205, 5, 40, 14}, "okButton"},
    {id::kCancel, K::PushButton, kPlain, "ｷｬﾝｾﾙ", {205, 20, 40, 14}, "cancelButton"},
    {kNoId, K::Static, kPlain, "選択されたﾃﾞｨﾚｸﾄﾘ", {5, 5, 70, 8}, "selDirCaption"},
    {id::kSelDirEdit, K::Edit, kAutoHScroll | kBorder, "", {10, 15, 190, 13}, "selDirEdit"},
    {kNoId, K::Static, kPlain, "ｻﾌﾞﾃﾞｨﾚｸﾄﾘ一覧", {5, 35, 55, 8}, "subDirCaption"},
    {id::kSubDirList, K::ListBox, kListStyle, "", {10, 45, 90, 65}, "subDirList"},
    {kNoId, K::Static, kPlain, "ﾄﾞﾗｲﾌﾞ一覧", {105, 35, 45, 8}, "driveCaption"},
    {id::kDriveList, K::ListBox, kListStyle, "", {105, 45, 48, 65}, "driveList"},
    {id::kFileList, K::ListBox, kListStyle, "", {160, 45, 85, 65}, "fileList"},
    {kNoId, K::Static, kPlain, "ﾌｧｲﾙ一覧(参考まで)", {160, 35, 85, 8}, "fileListCaption"},
};
}  // namespace

const DialogTemplate kDirDialog{kDirTemplate, "ディレクトリを選ぼう", "system", 10, 249, 113,
                                kDirControls};

}  // namespace velmara::res
