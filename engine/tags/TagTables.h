#pragma once
// The tag tables of a run: the delete-mode table, and the replace-mode table that starts from it
// and takes a group's replacement texts on top.

#include <string_view>

#include "SettingsStore.h"
#include "tags/TagTable.h"

namespace velmara {

// The delete-mode entries; with `htmlBlocks` (the HTML switch), a line feed for each block tag
// that they do not hold yet as well (HtmlTags.cpp).
TagTable DeleteTable(bool htmlBlocks = false);
// The delete-mode entries overridden by the replacements of `group`.
TagTable ReplaceTable(SettingsStore& settings, std::string_view group, bool htmlBlocks = false);
// Adds a line feed for each bare block tag that `table` does not hold yet.
void AddHtmlBlockTags(TagTable& table);

}  // namespace velmara
