/*
 * Finds a string by scanning a small table for its id; the returned views point at literals, so
 * they stay valid throughout the run.
 */
#include "Strings.h"

#include "ResourceIds.h"

namespace velmara::res {

namespace {
struct StringEntry {
    int id;
    std::string_view text;
};

constexpr StringEntry kStringTable[] = {
    {kMainFrame, kDocTemplateString},
    {kStrAppTitle, kAppTitle},
};
}  // namespace

std::string_view LoadString(int id) {
    for (const StringEntry& entry : kStringTable)
        if (entry.id == id) return entry.text;
    return {};
}

}  // namespace velmara::res
