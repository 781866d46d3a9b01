#pragma once
// The tag tables of a run: the delete-mode table, and the replace-mode table that starts from it
// and takes a group's replacement texts on top.

#include <string_view>

#include "SettingsStore.h"
#include "TagTable.h"

namespace velmara {

// The delete-mode entries.
TagTable DeleteTable();
// The delete-mode entries overridden by the replacements of `group`.
TagTable ReplaceTable(SettingsStore& settings, std::string_view group);

}  // namespace velmara
