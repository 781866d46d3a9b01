// Character references with the HTML switch on. At each "&": the text up to the next ";" as
// the classic reading takes it (built in, then the entity table, or the program's default table
// where the profile has none); else, where HTML reads a reference, its own spelling ("&name;",
// or "&#N;" in decimal) looked up the same way; else its characters in the output code; else the
// "&" is text, kept as written. A replacement is never decoded again.

#include <string>
#include <unordered_map>

#include "Ascii.h"
#include "EntityTable.h"
#include "codes/Cp932.h"
#include "codes/Utf8.h"
#include "codes/Utf8ToSjis.h"
#include "core/ConversionEngine.h"
#include "references/BuiltinReferences.h"
#include "references/CharacterReferences.h"

namespace velmara {

namespace {

// Entity names longer than this cannot be in the table (as in the classic decoder).
constexpr size_t kMaxEntryName = 253;

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

// The default entity table as the reset writes it with "Code" = 1, keyed as the profile keys
// are compared: the key of the reference ("+" after an upper-case first letter), in any case.
// An empty default is no value and is left out.
const std::unordered_map<std::string, std::string_view>& DefaultEntities() {
    static const auto* const table = [] {
        auto* rows = new std::unordered_map<std::string, std::string_view>;
        for (const EntityCode& e : EntityCodes) {
            if (!e.namedDefault.empty())
                rows->emplace(LowerAscii(EntityKeyOf(NamedReference(e))), e.namedDefault);
            if (!e.numberedDefault.empty()) rows->emplace(NumberedReference(e), e.numberedDefault);
        }
        return rows;
    }();
    return *table;
}

}  // namespace

std::string_view ConversionEngine::ClassicReferenceValue(std::string_view reference) {
    if (const std::string_view* builtin = BuiltinReferenceValue(reference)) return *builtin;
    if (reference.size() - 2 > kMaxEntryName) return {};
    if (!m_file.m_bDefaultEntityTable) return TableValue(reference);
    const auto& defaults = DefaultEntities();
    const auto row = defaults.find(LowerAscii(EntityKeyOf(reference, m_entityKey)));
    return row == defaults.end() ? std::string_view() : m_codeStages.FromProfile(row->second);
}

void ConversionEngine::WriteReferencedCharacter(char32_t c, std::string& out) const {
    // A carriage return belongs to the output's line ends: "&#13;" alone would be a CR without
    // its LF, and "&#13;&#10;" is one line break.
    if (c == U'\r') return;
    if (m_codeStages.Utf8Working()) {
        AppendUtf8(c, out);
        return;
    }
    const uint16_t code = c < 0x10000 ? Cp932CodesOfCharacters()[c] : 0;
    if (code > 0xFF) {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    } else if (code != 0) {
        out += static_cast<char>(code);
    } else {
        char substitute[16];
        char* end = substitute;
        WriteUnmappable(m_options.m_unmappable, c, end);
        out.append(substitute, end);
    }
}

// The bytes after the "&" at `amp` that its reference takes, its value appended to `out`; 0
// when the "&" is text.
size_t ConversionEngine::DecodeHtmlReference(std::string_view text, size_t amp, std::string& out) {
    const std::string_view after = text.substr(amp + 1);
    if (const size_t semi = after.find(';'); semi != std::string_view::npos) {
        const std::string_view value = ClassicReferenceValue(text.substr(amp, semi + 2));
        if (!value.empty()) {
            out.append(value);
            return semi + 1;
        }
    }
    const std::optional<CharacterReference> read = ReadCharacterReference(after);
    if (!read) return 0;
    // The reference in its own spelling, which the classic reading's tables know it by.
    std::string& own = m_ownReference;
    if (after.front() == '#') {
        ((own = "&#") += std::to_string(static_cast<uint32_t>(read->characters.first))) += ';';
    } else {
        std::string_view name = after.substr(0, read->length);
        if (name.ends_with(';')) name.remove_suffix(1);
        ((own = "&") += name) += ';';
    }
    const std::string_view value = ClassicReferenceValue(own);
    if (!value.empty()) {
        out.append(value);
    } else {
        WriteReferencedCharacter(read->characters.first, out);
        if (read->characters.second != 0) WriteReferencedCharacter(read->characters.second, out);
    }
    return read->length;
}

void ConversionEngine::DecodeHtmlReferencesInto(std::string_view text, std::string& out) {
    out.clear();
    size_t from = 0;
    for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', from)) {
        out.append(text.substr(from, amp - from));
        const size_t taken = DecodeHtmlReference(text, amp, out);
        if (taken == 0) out += '&';
        from = amp + 1 + taken;
    }
    out.append(text.substr(from));
}

}  // namespace velmara
