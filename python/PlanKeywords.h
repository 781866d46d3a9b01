#pragma once
// The naming keywords of velmara.plan, each standing for the profile key of the command line's
// flag of the same name, set in the run-only layer of the store the plan reads.

#include <span>
#include <string>
#include <string_view>

#include "Keywords.h"
#include "RunPlan.h"
#include "SettingsStore.h"

namespace velmara::python {

std::span<const std::string_view> PlanKeywordNames();

// Sets the store's run-only layer from the naming keywords (and time_mode, which the naming of
// mmddyy goes by) and fills the request's pattern and update.
void ApplyPlanKeywords(const Keywords& keywords, SettingsStore& settings, RunPlanRequest& request);

}  // namespace velmara::python
