// A character reference read as HTML reads it, from any bytes after an "&": the reading takes
// no more than the bytes there are, gives characters only, and for a name finds what a plain
// walk over the whole table finds (the longest name with its ";", or without it where HTML
// allows that).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "references/CharacterReferences.h"
#include "references/NamedReferenceTable.h"

using namespace velmara;

namespace {

bool IsCharacter(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The longest match at the start of `text` among all the names, one by one.
std::optional<CharacterReference> LongestNameByWalk(std::string_view text) {
    std::optional<CharacterReference> best;
    for (const NamedReference& entry : kNamedReferences) {
        const std::string_view name(kNamedReferenceNames + entry.nameOffset, entry.nameLength);
        if (!text.starts_with(name)) continue;
        size_t length = 0;
        if (text.size() > name.size() && text[name.size()] == ';') {
            length = name.size() + 1;
        } else if (entry.withoutSemicolon) {
            length = name.size();
        }
        if (length > 0 && (!best || length > best->length)) {
            best = CharacterReference{length, {entry.first, entry.second}};
        }
    }
    return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadCharacterReference(text);
    if (read) {
        if (read->length == 0 || read->length > text.size()) std::abort();
        if (!IsCharacter(read->characters.first) || !IsCharacter(read->characters.second)) {
            std::abort();
        }
    }
    if (!text.starts_with('#')) {
        const auto walked = LongestNameByWalk(text);
        if (read.has_value() != walked.has_value()) std::abort();
        if (read && (read->length != walked->length || read->characters != walked->characters)) {
            std::abort();
        }
    }
    return 0;
}
