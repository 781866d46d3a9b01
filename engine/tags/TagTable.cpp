/*
 * Packs each head into a numeric key, whose hash picks the slot where the search for a match or a
 * free slot starts. Growing comes before that search, because a new mask moves entries to other
 * slots.
 */
#include "tags/TagTable.h"

#include <cstring>

namespace velmara {

namespace {

constexpr size_t kInitialSlots = 256;  // the delete table's 51 entries fit without growing

}  // namespace

TagKey TagKeyOf(std::string_view head) {
    char bytes[16] = {};
    std::memcpy(bytes, head.data(), head.size() < 16 ? head.size() : 16);
    TagKey key;
    std::memcpy(&key.low, bytes, 8);
    std::memcpy(&key.high, bytes + 8, 8);
    key.length = head.size();
    return key;
}

TagTable::TagTable() : m_keys(kInitialSlots), m_entries(kInitialSlots), m_mask(kInitialSlots - 1) {}

void TagTable::Set(std::string_view head, std::string_view value) {
    if (head.empty()) return;  // no tag has an empty head, and its key would mark a free slot
    // With 256 slots the 64th entry still fits (64 * 4 = 256); the next Set() doubles them, even
    // if it only replaces a value.
    if ((m_size + 1) * 4 > m_keys.size()) Grow();
    const TagKey key = TagKeyOf(head);
    const size_t slot = Probe(key, head);
    if (m_keys[slot].length == 0) {
        m_keys[slot] = key;
        m_entries[slot].head.assign(head);
        ++m_size;
    }
    std::string& stored = m_entries[slot].value;
    stored.assign(value);
    if (value.find('&') != std::string_view::npos) m_ampersandValues = true;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) >= 0x80) m_eightBitValues = true;
    }
    // Gives short values the 16 readable bytes that Find() promises.
    stored.reserve(value.size() + kValueReadAhead);
}

// The number of slots stays, so m_mask still holds.
void TagTable::Clear() {
    for (TagKey& key : m_keys) key = TagKey{};
    for (Entry& entry : m_entries) entry = Entry{};
    m_size = 0;
    m_ampersandValues = false;
    m_eightBitValues = false;
}

void TagTable::Grow() {
    std::vector<TagKey> keys(m_keys.size() * 2);
    std::vector<Entry> entries(m_entries.size() * 2);
    keys.swap(m_keys);
    entries.swap(m_entries);
    m_mask = m_keys.size() - 1;
    // Set() counts the entries anew, reading views into the old slots, which the locals keep
    // alive.
    m_size = 0;
    for (size_t slot = 0; slot < keys.size(); ++slot) {
        if (keys[slot].length != 0) Set(entries[slot].head, entries[slot].value);
    }
}

}  // namespace velmara
