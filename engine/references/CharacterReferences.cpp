#include "references/CharacterReferences.h"

#include "Ascii.h"
#include "references/NamedReferenceTable.h"
#include "references/NumericReferences.h"

namespace velmara {

std::optional<CharacterReference> ReadCharacterReference(std::string_view text) {
    if (const auto numeric = ReadNumericReference(text)) {
        return CharacterReference{numeric->length, {numeric->character, 0}};
    }
    // Names are letters and digits; one longer than the longest in the table is looked at no
    // further than that, so a long run costs no more than a name.
    size_t length = 0;
    while (length < text.size() && length <= kLongestName && IsAsciiLetterOrDigit(text[length])) {
        ++length;
    }
    const std::string_view name = text.substr(0, length);
    if (length < text.size() && text[length] == ';') {
        if (const auto characters = LookUpNamedReference(name)) {
            return CharacterReference{length + 1, *characters};
        }
    }
    if (const auto old = LongestNameWithoutSemicolon(name)) {
        return CharacterReference{old->length, old->characters};
    }
    return std::nullopt;
}

}  // namespace velmara
