#include "SettingsStore.h"

#include <string>

#include "LeadingNumber.h"

namespace velmara {

SettingsStore::SettingsStore(std::string profilePath) : m_file(std::move(profilePath)) {}

int SettingsStore::GetInt(std::string_view section, std::string_view key, int def) {
    const auto value = m_file.Read(section, key);
    return value ? LeadingNumber(*value) : def;
}

std::string SettingsStore::GetString(std::string_view section, std::string_view key,
                                     std::string_view def) {
    auto value = m_file.Read(section, key);
    return value ? std::move(*value) : std::string(def);
}

std::string_view SettingsStore::GetStringView(std::string_view section, std::string_view key,
                                              std::string_view def) {
    const auto value = m_file.Find(section, key);
    return value ? *value : def;
}

// A value that cannot be stored leaves the old one in place; callers are not told.
void SettingsStore::PutInt(std::string_view section, std::string_view key, int value) {
    m_file.Write(section, key, std::to_string(value));
}

void SettingsStore::PutString(std::string_view section, std::string_view key,
                              std::string_view value) {
    m_file.Write(section, key, value);
}

bool SettingsStore::PutStrings(std::string_view section,
                               const std::vector<ProfileFile::Entry>& rows) {
    return m_file.Write(section, rows);
}

}  // namespace velmara
