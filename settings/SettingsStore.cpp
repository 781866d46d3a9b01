/*
 * Answers a read from the first layer that has the key: the run values in memory, then the profile
 * file, then the caller's default. Writes skip the run values, so a key that has one keeps reading
 * as that value even after a Put has changed the file. The Put calls pass their result through
 * Reported, which passes a failure to the handler.
 */
#include "SettingsStore.h"

#include <string>

#include "LeadingNumber.h"
#include "SjisText.h"

namespace velmara {

SettingsStore::SettingsStore(std::string profilePath) : m_file(std::move(profilePath)) {}

// The result points into m_runValues, so it holds only until the next SetRunValue, which may
// overwrite the text or move the vector's storage.
const std::string* SettingsStore::RunValueOf(std::string_view section, std::string_view key) const {
    for (const RunValue& run : m_runValues)
        if (EqualsNoCase(run.key, key) && EqualsNoCase(run.section, section)) return &run.value;
    return nullptr;
}

void SettingsStore::SetRunValue(std::string_view section, std::string_view key,
                                std::string_view value) {
    for (RunValue& run : m_runValues) {
        if (EqualsNoCase(run.key, key) && EqualsNoCase(run.section, section)) {
            // Replacing in place keeps one entry per key, so the first match in RunValueOf is the
            // only one.
            run.value = value;
            return;
        }
    }
    m_runValues.push_back({std::string(section), std::string(key), std::string(value)});
}

SettingSource SettingsStore::SourceOf(std::string_view section, std::string_view key) {
    if (RunValueOf(section, key)) return SettingSource::kRunOnly;
    return m_file.Find(section, key) ? SettingSource::kProfile : SettingSource::kDefault;
}

int SettingsStore::GetInt(std::string_view section, std::string_view key, int def) {
    // A run value that is present counts even without digits: "abc" gives 0, not def.
    if (const std::string* run = RunValueOf(section, key)) return LeadingNumber(*run);
    const auto value = m_file.Read(section, key);
    return value ? LeadingNumber(*value) : def;
}

std::string SettingsStore::GetString(std::string_view section, std::string_view key,
                                     std::string_view def) {
    if (const std::string* run = RunValueOf(section, key)) return *run;
    auto value = m_file.Read(section, key);
    return value ? std::move(*value) : std::string(def);
}

std::string_view SettingsStore::GetStringView(std::string_view section, std::string_view key,
                                              std::string_view def) {
    if (const std::string* run = RunValueOf(section, key)) return *run;
    const auto value = m_file.Find(section, key);
    // When the key is absent the caller gets its own def back as a view, so the text behind def
    // must outlive the use of the result.
    return value ? *value : def;
}

// A value that cannot be stored leaves the old one in place; callers are not told, the handler
// is.
bool SettingsStore::Reported(std::string_view section, std::string_view key, bool written) {
    // The handler is tested because calling an empty std::function throws. The reason is fetched
    // at once, since it describes only the latest write.
    if (!written && m_onWriteFailure) m_onWriteFailure(section, key, m_file.LastWriteFailure());
    return written;
}

void SettingsStore::PutInt(std::string_view section, std::string_view key, int value) {
    Reported(section, key, m_file.Write(section, key, std::to_string(value)));
}

void SettingsStore::PutString(std::string_view section, std::string_view key,
                              std::string_view value) {
    Reported(section, key, m_file.Write(section, key, value));
}

bool SettingsStore::PutStrings(std::string_view section,
                               const std::vector<ProfileFile::Entry>& rows) {
    // An empty table has no first row to name, so the key passed on is empty and rows[0] is not
    // touched.
    return Reported(section, rows.empty() ? std::string_view{} : std::string_view(rows[0].key),
                    m_file.Write(section, rows));
}

}  // namespace velmara
