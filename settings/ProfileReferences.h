#pragma once
// The entity table of the profile ("#Diacritics#") as the engine looks references up in it.

#include <memory>
#include <string>

#include "EntityTable.h"
#include "velmara/convert.h"

namespace velmara {

class ProfileReferences : public ReferenceTable {
public:
    explicit ProfileReferences(SettingsStore& settings) : m_settings(settings) {}

    // A table holds some key other than "Code", the marker that the reset writes beside it.
    bool Present() override;
    // One file is converted with one state of the profile.
    void BeginFile() override {
        // A hold can be neither copied nor moved: it is made in place.
        m_hold.reset(new ProfileFile::ReadHold(m_settings.HoldSteady()));
    }
    void EndFile() override { m_hold.reset(); }
    // The reference's key ("+" after an upper-case first letter) looked up in the table.
    std::string_view Value(std::string_view reference) override {
        return m_settings.GetStringView(section::kDiacritics, EntityKeyOf(reference, m_key), "");
    }
    uint64_t Version() const override { return m_settings.Version(); }

private:
    SettingsStore& m_settings;
    std::unique_ptr<ProfileFile::ReadHold> m_hold;
    // The key of the last reference looked up.
    std::string m_key;
};

}  // namespace velmara
