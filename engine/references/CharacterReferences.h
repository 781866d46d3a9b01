#pragma once
// A character reference read as HTML reads it in text, from the bytes after its "&": numeric
// references for any character, and every named reference of HTML.

#include <cstddef>
#include <optional>
#include <string_view>

#include "references/NamedReferences.h"

namespace velmara {

struct CharacterReference {
    size_t length;  // bytes after the "&" that the reference takes, its ";" included
    ReferencedCharacters characters;
};

// The reference at the start of `text`, the bytes after an "&": a numeric reference
// (NumericReferences.h); a name with its ";"; else the longest of the old names that HTML reads
// with no ";" ("&ampx" is "&" and "x"). None when it names nothing ("&nosuch;", "AT&T", "& "):
// the "&" and what follows it are then text, kept as written.
std::optional<CharacterReference> ReadCharacterReference(std::string_view text);

}  // namespace velmara
