#pragma once
// A replacement group's texts as a run reads them from the profile, for the tag table.

#include <string_view>
#include <vector>

#include "SettingsStore.h"
#include "velmara/convert.h"

namespace velmara {

// The replacements of `group`, in the order the table takes them: the built-in tags, then the
// tags of "UserDef0" and of "UserDef1"; tags whose text is empty are left out. A built-in tag's
// escapes (backslash-n, backslash-t, a doubled backslash) are resolved only when a line feed or
// TAB escape occurs, so a value whose only escape is a doubled backslash keeps both backslashes;
// a listed tag's whenever a backslash occurs.
std::vector<TagReplacement> ReadTagReplacements(SettingsStore& settings, std::string_view group);

}  // namespace velmara
