#pragma once
// The entity table's values for the references met while one file is converted, so that a
// reference met again is not looked up in the table again. Used only while the table is held
// steady for the file (ConvertStream), and only with the table's version of the moment: the
// file's first read of each reference still goes to the table (the profile's looks at the disk
// then), and a write meanwhile (which the reads after it see) makes every value stale.

#include <cstdint>
#include <string_view>

#include "tags/TagTable.h"

namespace velmara {

class ReferenceCache {
public:
    // References longer than this are always looked up.
    static constexpr size_t kMaxReference = 16;

    // From the start of a file to its end; outside, Find finds nothing and Put keeps nothing.
    void Begin() {
        for (Entry& entry : m_entries) entry.key = TagKey{};
        m_active = true;
    }
    void End() { m_active = false; }

    // The value kept for the reference of `key` under `version`, or nullptr.
    const std::string_view* Find(const TagKey& key, uint64_t version) const {
        const Entry& entry = m_entries[SlotOf(key)];
        return m_active && entry.key == key && entry.version == version ? &entry.value : nullptr;
    }
    // `value` must stay valid while the table's version is `version`.
    void Put(const TagKey& key, uint64_t version, std::string_view value) {
        if (m_active) m_entries[SlotOf(key)] = {key, version, value};
    }

private:
    static constexpr size_t kSlots = 64;
    struct Entry {
        TagKey key;  // length 0: empty
        uint64_t version = 0;
        std::string_view value;
    };
    static size_t SlotOf(const TagKey& key) { return key.Hash() % kSlots; }

    Entry m_entries[kSlots];
    bool m_active = false;
};

}  // namespace velmara
