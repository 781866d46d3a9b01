#pragma once
// The fixed keys of the profile that runs and the window read, in the order of their sections,
// each with the default its usual reader passes: what `velmara-cli --settings` lists and
// docs/profile.md describes. The user patterns, the group sections and the entity table hold
// names chosen by the user and are not in it.

#include <string>
#include <string_view>
#include <vector>

namespace velmara {

struct CatalogEntry {
    std::string_view section;
    std::string_view key;
    bool isInt;
    std::string def;  // an integer's default in decimal
};

const std::vector<CatalogEntry>& SettingsCatalog();

}  // namespace velmara
