/*
 * Compiles the XPM picture in with internal linkage and exposes it through one pointer.
 */
#include "Icon.h"

namespace velmara::res {

namespace {
#include "velmara.xpm"
}  // namespace

const char* const* IconXpm() { return velmara_xpm; }

}  // namespace velmara::res
