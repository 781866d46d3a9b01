#pragma once
// The map from a tag's upper-cased head to the text that replaces it, built once per run.
// Lookups take the head as a view so the per-tag path allocates nothing.

#include <string>
#include <string_view>
#include <unordered_map>

namespace velmara {

class TagTable {
public:
    // Inserts or replaces the entry for `head`.
    void Set(std::string_view head, std::string_view value);
    // The value stored for `head`, or nullptr. Heads match exactly and case-sensitively.
    const std::string* Find(std::string_view head) const;
    void Clear() { m_entries.clear(); }
    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }

private:
    struct Hash {
        using is_transparent = void;
        // FNV-1a: heads are a few bytes long, where it beats the library's general hash.
        size_t operator()(std::string_view s) const {
            size_t h = 14695981039346656037ull;
            for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_entries;
};

}  // namespace velmara
