// Template 111: the preview, 320 x 200 dialog units at its smallest: the file, the input's
// code, the output's size and lines, a note, and the output's text in a read-only view that
// takes the rest of the window as it grows.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;
namespace id = preview;

constexpr unsigned kViewStyle = kMultiLine | kReadOnly | kBorder | kVScroll | kAutoHScroll;

constexpr ControlTemplate kPreviewControls[] = {
    {id::kClose, K::DefaultPushButton, kPlain, "閉じる", {265, 5, 50, 14}, "closeButton"},
    {kNoId, K::Static, kPlain, "ﾌｧｲﾙ", {5, 7, 60, 8}, "fileCaption"},
    {id::kFileName, K::Static, kPlain, "", {65, 7, 195, 8}, "fileName"},
    {kNoId, K::Static, kPlain, "入力の文字ｺｰﾄﾞ", {5, 18, 60, 8}, "inputCodeCaption"},
    {id::kInputCode, K::Static, kPlain, "", {65, 18, 60, 8}, "inputCode"},
    {kNoId, K::Static, kPlain, "出力", {130, 18, 20, 8}, "outputCaption"},
    {id::kOutputSize, K::Static, kPlain, "", {150, 18, 165, 8}, "outputSize"},
    {id::kNote, K::Static, kPlain, "", {5, 29, 310, 8}, "note"},
    {id::kText, K::Edit, kViewStyle, "", {5, 40, 310, 155}, "textView"},
};
}  // namespace

const DialogTemplate kPreviewDialog{kPreviewTemplate, "プレビュー", "System", 10, 320, 200,
                                    kPreviewControls};

}  // namespace velmara::res
