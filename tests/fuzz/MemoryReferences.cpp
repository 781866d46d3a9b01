/*
 * Holds an entity table in a map, folding keys to lower case both when Set stores and when Value
 * looks up, through the shared buffer m_folded, so calls on one object must not overlap.
 */
#include "MemoryReferences.h"

#include "EntityTable.h"

namespace velmara::fuzz {

namespace {

void FoldInto(std::string_view key, std::string& folded) {
    folded.assign(key);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

MemoryReferences MemoryReferences::Defaults() {
    MemoryReferences table;
    table.Set("Code", "1");
    for (const EntityCode& entity : EntityCodes) {
        table.Set(EntityKeyOf(NamedReference(entity)), entity.namedDefault);
        table.Set(EntityKeyOf(NumberedReference(entity)), entity.numberedDefault);
    }
    return table;
}

void MemoryReferences::ReadSection(std::string_view section) {
    while (!section.empty()) {
        const size_t end = section.find('\n');
        std::string_view line = section.substr(0, end);
        // Without a line feed end is npos, and end + 1 would wrap to 0 and read the same line
        // forever.
        section = end == std::string_view::npos ? std::string_view() : section.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos) Set(line.substr(0, equals), line.substr(equals + 1));
    }
}

void MemoryReferences::Set(std::string_view key, std::string_view value) {
    FoldInto(key, m_folded);
    // emplace leaves an existing entry alone: after "A=1", "a=2" changes nothing.
    m_values.emplace(m_folded, value);
}

bool MemoryReferences::Present() {
    return !m_values.empty() && !(m_values.size() == 1 && m_values.contains("code"));
}

std::string_view MemoryReferences::Value(std::string_view reference) {
    FoldInto(EntityKeyOf(reference, m_key), m_folded);
    const auto found = m_values.find(m_folded);
    // A missing key and an empty replacement both give an empty view; otherwise the view points
    // into the map's own string.
    return found == m_values.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace velmara::fuzz
