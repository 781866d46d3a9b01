// Template 100: the About box, 217 x 153 dialog units.

#include "ResourceIds.h"
#include "Templates.h"

namespace velmara::res {

namespace {
using K = ControlKind;

// The version line has an empty text but its own id, so its text can be set at run time; the icon
// and description carry kNoId and stay as written here.
constexpr ControlTemplate kAboutControls[] = {
    {kNoId, K::Icon, kPlain, "", {11, 17, 20, 20}, "icon"},
    {kVersionLine, K::Static, kCentered, "", {40, 10, 119, 8}, "versionLine"},
    {kNoId,
     K::Static,
     kPlain,
     "HTML文書のタグをはずして普通の文書にしてしまう恐るべきプログラムである。",
     {10, 70, 200, 20},
     "description"},
    {kOk, K::DefaultPushButton, kPlain, "OK", {176, 6, 32, 14}, "okButton"},
};
}  // namespace

// Templates.h declares this object extern, which gives the const definition external linkage;
// without that include it would be private to this file.
const DialogTemplate kAboutBox{kAboutTemplate, "Velmara のバージョン情報", "System", 10, 217, 153,
                               kAboutControls};

}  // namespace velmara::res
