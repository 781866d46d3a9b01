#pragma once
// The extensions whose files are taken for binary files and are not converted (or only after
// asking): the five categories of the profile section "Exclude", read once when built.

#include <string>
#include <string_view>
#include <vector>

#include "SettingsStore.h"

namespace velmara {

class CExcludeList {
public:
    // Reads, for each category in order, its on/off key and, when that is 1, its list of
    // extensions separated by "|" (empty pieces give nothing).
    explicit CExcludeList(SettingsStore& settings);

    // Whether "." + ExtensionOf(path) equals an entry without regard to case; a name without an
    // extension gives ".", and an entry written without its dot never matches.
    bool IsExcluded(std::string_view path) const;

    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

}  // namespace velmara
