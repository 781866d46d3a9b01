#pragma once
// The map from a tag's upper-cased head to the text that replaces it, built once per run.
// An open-addressing table kept at most a quarter full, whose slots hold each head's first 16
// bytes as two numbers: the per-tag lookup is one probe and two compares in the common case,
// and allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// What the table compares first: a head's first 16 bytes (zeros after its end) and its length.
// Heads longer than 16 bytes are compared whole after these match.
struct TagKey {
    uint64_t low = 0;
    uint64_t high = 0;
    uint64_t length = 0;  // 0 only in an empty slot: every head has its "<"

    bool operator==(const TagKey&) const = default;
    uint32_t Hash() const {
        // One multiply: most heads fit in `low`, and the compare settles any collision.
        return static_cast<uint32_t>(((low ^ high ^ length) * 0x9E3779B97F4A7C15u) >> 32);
    }
};
TagKey TagKeyOf(std::string_view head);

class TagTable {
public:
    TagTable();

    // Inserts or replaces the entry for `head`.
    void Set(std::string_view head, std::string_view value);
    // The value stored for `head`, or nullptr. Heads match exactly and case-sensitively.
    const std::string* Find(std::string_view head) const { return Find(TagKeyOf(head), head); }
    // The same, for a head whose key is already known. The value's bytes can be read 16 past
    // its start whatever its length, for a copy in one block.
    const std::string* Find(const TagKey& key, std::string_view head) const {
        const size_t slot = Probe(key, head);
        return m_keys[slot].length != 0 ? &m_entries[slot].value : nullptr;
    }
    static constexpr size_t kValueReadAhead = 16;
    // Whether some value holds an "&" (then a text made of tags' values may hold a reference).
    bool ValuesHoldAmpersand() const { return m_ampersandValues; }
    // Whether some value holds a byte from 0x80 on (a character other than ASCII).
    bool ValuesHoldEightBitBytes() const { return m_eightBitValues; }
    // A copy whose values are `change(value)`; `change` leaves "&" and ASCII as they are.
    template <class Change>
    TagTable WithValues(Change change) const {
        TagTable copy(*this);
        for (size_t slot = 0; slot < m_keys.size(); ++slot) {
            if (m_keys[slot].length == 0) continue;
            std::string& value = copy.m_entries[slot].value;
            const std::string changed(change(value));
            value.assign(changed);
            value.reserve(changed.size() + kValueReadAhead);
        }
        return copy;
    }
    void Clear();
    bool Empty() const { return m_size == 0; }
    size_t Size() const { return m_size; }

private:
    struct Entry {
        std::string head;
        std::string value;
    };
    // The slot that holds `head`, or the free slot where it would go.
    size_t Probe(const TagKey& key, std::string_view head) const {
        size_t slot = key.Hash() & m_mask;
        while (m_keys[slot].length != 0 &&
               !(m_keys[slot] == key && (key.length <= 16 || m_entries[slot].head == head)))
            slot = (slot + 1) & m_mask;
        return slot;
    }
    void Grow();

    // The keys apart from the rest, so that a probe reads one small array. A power of two in
    // size, never more than a quarter used; a key of length 0 marks a free slot.
    std::vector<TagKey> m_keys;
    std::vector<Entry> m_entries;  // beside m_keys, slot for slot
    size_t m_mask;                 // the number of slots less one
    size_t m_size = 0;
    bool m_ampersandValues = false;  // some value set since the last Clear() held an "&"
    bool m_eightBitValues = false;   // some value set since the last Clear() held a byte >= 0x80
};

}  // namespace velmara
