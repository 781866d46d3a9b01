#pragma once
// The program's icon (resource 2) as XPM data, 32 x 32 pixels.

namespace velmara::res {

const char* const* IconXpm();

}  // namespace velmara::res
