#pragma once
// The map from a tag's upper-cased head to the text that replaces it, built once per run.
// An open-addressing table with the heads' hashes kept beside them: the per-tag lookup is one
// probe and one short compare in the common case, and allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// FNV-1a over a head: heads are a few bytes long, where it beats general-purpose hashes.
// TagHead computes the same value byte by byte as it forms the head.
inline constexpr uint32_t kTagHashSeed = 2166136261u;
inline constexpr uint32_t TagHashStep(uint32_t hash, unsigned char c) {
    return (hash ^ c) * 16777619u;
}
inline uint32_t TagHashOf(std::string_view head) {
    uint32_t hash = kTagHashSeed;
    for (char c : head) hash = TagHashStep(hash, static_cast<unsigned char>(c));
    return hash;
}

class TagTable {
public:
    TagTable();

    // Inserts or replaces the entry for `head`.
    void Set(std::string_view head, std::string_view value);
    // The value stored for `head` (whose TagHashOf is `hash`), or nullptr. Heads match exactly
    // and case-sensitively.
    const std::string* Find(std::string_view head, uint32_t hash) const;
    const std::string* Find(std::string_view head) const { return Find(head, TagHashOf(head)); }
    void Clear();
    bool Empty() const { return m_size == 0; }
    size_t Size() const { return m_size; }

private:
    struct Slot {
        uint32_t hash = 0;
        bool used = false;
        std::string head;
        std::string value;
    };
    Slot* Probe(std::string_view head, uint32_t hash);
    void Grow();

    std::vector<Slot> m_slots;  // a power of two, never more than half full
    size_t m_size = 0;
};

}  // namespace velmara
