#pragma once
// An entity table held in memory, for the fuzz targets that convert without a profile: its keys
// are read as the profile's "#Diacritics#" section reads them (the reference as written, "+"
// after an upper-case first letter, letter case ignored), its values never change.

#include <map>
#include <string>
#include <string_view>

#include "velmara/convert.h"

namespace velmara::fuzz {

class MemoryReferences : public ReferenceTable {
public:
    // The program's default table: every named and numbered row with its default value.
    static MemoryReferences Defaults();

    // Takes the lines "key=value" of `section` as a hand-edited section holds them; a line
    // without "=" is skipped, and of keys that differ only in letter case the first counts.
    void ReadSection(std::string_view section);
    void Set(std::string_view key, std::string_view value);

    // As for the profile's table: some key other than "Code", the marker the reset writes.
    bool Present() override;
    void BeginFile() override {}
    void EndFile() override {}
    std::string_view Value(std::string_view reference) override;
    uint64_t Version() const override { return 0; }

private:
    // Keys in lower case.
    std::map<std::string, std::string, std::less<>> m_values;
    std::string m_key;
    std::string m_folded;
};

}  // namespace velmara::fuzz
