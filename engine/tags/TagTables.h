#pragma once
// The tag tables of a run: the delete-mode table, and the replace-mode table that starts from it
// and takes a group's replacement texts on top.

#include <vector>

#include "tags/TagTable.h"
#include "velmara/convert.h"

namespace velmara {

// The delete-mode entries; with `htmlBlocks` (the HTML switch), a line feed for each block tag
// that they do not hold yet as well (HtmlTags.cpp).
TagTable DeleteTable(bool htmlBlocks = false);
// The delete-mode entries overridden by `replacements`, in their order.
TagTable ReplaceTable(const std::vector<TagReplacement>& replacements, bool htmlBlocks = false);
// Adds a line feed for each bare block tag that `table` does not hold yet.
void AddHtmlBlockTags(TagTable& table);

}  // namespace velmara
