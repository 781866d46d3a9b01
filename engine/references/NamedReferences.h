#pragma once
// Lookups in HTML's table of named character references (NamedReferenceTable.h). A name is the
// text between "&" and ";", compared byte for byte: "amp" and "AMP" are two names, "Amp" none.

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmara {

// The one or two characters a reference stands for (two for a few names, such as
// "NotEqualTilde": a letter and a combining mark).
struct ReferencedCharacters {
    char32_t first;
    char32_t second;  // 0 when there is one

    bool operator==(const ReferencedCharacters&) const = default;
};

// The characters of `name`, written with its ";", or none when HTML has no such name.
std::optional<ReferencedCharacters> LookUpNamedReference(std::string_view name);

struct NameWithoutSemicolon {
    size_t length;  // of the name at the start of the text
    ReferencedCharacters characters;
};

// The longest name at the start of `text` that HTML reads with no ";" after it ("amp" of
// "&ampx", "not" of "&notit"), or none. Only the 106 old names are read so.
std::optional<NameWithoutSemicolon> LongestNameWithoutSemicolon(std::string_view text);

}  // namespace velmara
