#pragma once
// The conversion's keywords of the module's calls, each standing for one setting of
// ConvertSettings (docs/python.md lists them beside the profile's keys).

#include <span>
#include <string_view>

#include "Keywords.h"
#include "velmara/convert.h"

namespace velmara::python {

// The names of the conversion's keywords.
std::span<const std::string_view> ConvertKeywordNames();

// The settings the keywords give; a keyword not given keeps the setting a run without a profile
// has. Without input_code the input is read as Shift-JIS, through the EUC-JP or JIS pass where
// euc or jis is on.
ConvertSettings ConvertSettingsOf(const Keywords& keywords);

}  // namespace velmara::python
