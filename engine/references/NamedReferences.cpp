// A binary search over the sorted names; a name at most as long as the longest in the table
// costs about eleven comparisons of a few bytes.

#include "references/NamedReferences.h"

#include <algorithm>

#include "references/NamedReferenceTable.h"

namespace velmara {

namespace {

// The names have no separator, so the stored length alone ends one; the view points into the
// table.
std::string_view NameOf(const NamedReference& entry) {
    return {kNamedReferenceNames + entry.nameOffset, entry.nameLength};
}

const NamedReference* Find(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return nullptr;
    const NamedReference* const end = kNamedReferences + kNamedReferenceCount;
    const NamedReference* const at = std::lower_bound(
        kNamedReferences, end, name, [](const NamedReference& entry, std::string_view wanted) {
            // This must be the order the table is sorted in, or the search misses names that are
            // there.
            return NameOf(entry) < wanted;
        });
    // The search gives the first entry not below the name, which may be a different name or the
    // end.
    return at != end && NameOf(*at) == name ? at : nullptr;
}

ReferencedCharacters CharactersOf(const NamedReference& entry) {
    return {static_cast<char32_t>(entry.first), static_cast<char32_t>(entry.second)};
}

}  // namespace

std::optional<ReferencedCharacters> LookUpNamedReference(std::string_view name) {
    const NamedReference* const entry = Find(name);
    if (entry == nullptr) return std::nullopt;
    return CharactersOf(*entry);
}

std::optional<NameWithoutSemicolon> LongestNameWithoutSemicolon(std::string_view text) {
    // Tries the longest prefix first, so the first match is the answer: "ampx" fails at four bytes
    // and matches "amp" at three.
    for (size_t length = std::min(text.size(), kLongestNameWithoutSemicolon); length > 0;
         --length) {
        const NamedReference* const entry = Find(text.substr(0, length));
        // An entry that needs its ";" does not end the search; a shorter prefix may still be one
        // that HTML reads without it.
        if (entry != nullptr && entry->withoutSemicolon) {
            return NameWithoutSemicolon{length, CharactersOf(*entry)};
        }
    }
    return std::nullopt;
}

}  // namespace velmara
