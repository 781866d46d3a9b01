// Character references with the HTML switch on. At each "&": the text up to the next ";" as
// the classic reading takes it (built in, then the entity table, or the program's default table
// where the profile has none), a number only as far as HTML reads its digits; else, where HTML
// reads a reference, its own spelling ("&name;", or "&#N;" in decimal) looked up the same way;
// else its characters in the output code; else the "&" is text, kept as written. A default value
// (built in, or the default table's) gives way to HTML's character where the output code holds
// it. A replacement is never decoded again.

#include <algorithm>
#include <string>
#include <unordered_map>

#include "Ascii.h"
#include "EntityTable.h"
#include "codes/Cp932.h"
#include "codes/Utf8.h"
#include "codes/Utf8ToSjis.h"
#include "core/ConversionEngine.h"
#include "core/Cp932Text.h"
#include "references/BuiltinReferences.h"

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

// Whether a built-in name (the reference from "&" through ";", matched in any case) is spelled as
// HTML spells a name of the same character: in lower case, or "&LT;", "&GT;", "&AMP;", "&QUOT;",
// "&COPY;" and "&REG;". "&Lt;" is HTML's "≪", and "&AMp;" and "&NBSP;" are no names.
bool IsHtmlSpelling(std::string_view reference) {
    const std::string_view name = reference.substr(1, reference.size() - 2);
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return true;
    return name == "LT" || name == "GT" || name == "AMP" || name == "QUOT" || name == "COPY" ||
           name == "REG";
}

}  // namespace

ConversionEngine::ReferenceValue ConversionEngine::ClassicReferenceValue(
    std::string_view reference) {
    if (const std::string_view* builtin = BuiltinReferenceValue(reference)) {
        // A built-in name holds only as HTML spells it, a built-in number always. Of the values,
        // "<", ">", "&" and the quote are HTML's characters already; the blank of "&nbsp;",
        // "(C)" and "(R)" are default values.
        if (reference[1] == '#' || IsHtmlSpelling(reference))
            return {*builtin, builtin->size() > 1 || *builtin == " "};
    }
    if (reference.size() - 2 > kMaxEntryName) return {};
    const auto& defaults = DefaultEntities();
    const auto row = defaults.find(LowerAscii(EntityKeyOf(reference, m_entityKey)));
    const std::string_view defaultValue =
        row == defaults.end() || !IsCp932Text(row->second) ? std::string_view() : row->second;
    if (m_file.m_bDefaultEntityTable) return {m_codeStages.FromProfile(defaultValue), true};
    const std::string_view value = TableValue(reference);
    // A value the user left at its default is the default table's too.
    return {value, !value.empty() && !defaultValue.empty() &&
                       value == m_codeStages.FromProfile(defaultValue)};
}

bool ConversionEngine::OutputHolds(const ReferencedCharacters& characters) const {
    if (m_codeStages.Utf8Output()) return true;
    const uint16_t* codes = Cp932CodesOfCharacters();
    const auto holds = [codes](char32_t c) { return c < 0x10000 && codes[c] != 0; };
    return holds(characters.first) && (characters.second == 0 || holds(characters.second));
}

void ConversionEngine::WriteReferencedCharacters(const ReferencedCharacters& characters,
                                                 std::string& out) const {
    WriteReferencedCharacter(characters.first, out);
    if (characters.second != 0) WriteReferencedCharacter(characters.second, out);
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
    // HTML's reading, which a name needs only where a default value may give way to it.
    std::optional<CharacterReference> read;
    bool readDone = false;
    const auto readAsHtml = [&]() -> const std::optional<CharacterReference>& {
        if (!readDone) read = ReadCharacterReference(after);
        readDone = true;
        return read;
    };
    const bool number = !after.empty() && after.front() == '#';
    if (const size_t semi = after.find(';'); semi != std::string_view::npos) {
        // A number's digits end at the first other byte: "&#60abc;" is "<" and "abc;".
        if (!number || (readAsHtml() && read->length == semi + 1)) {
            const ReferenceValue value = ClassicReferenceValue(text.substr(amp, semi + 2));
            if (!value.text.empty()) {
                // HTML reads the same reference, its ";" included, as characters the output holds.
                if (value.isDefault && readAsHtml() && read->length == semi + 1 &&
                    OutputHolds(read->characters))
                    WriteReferencedCharacters(read->characters, out);
                else
                    out.append(value.text);
                return semi + 1;
            }
        }
    }
    if (!readAsHtml()) return 0;
    // The reference in its own spelling, which the classic reading's tables know it by.
    std::string& own = m_ownReference;
    if (number) {
        ((own = "&#") += std::to_string(static_cast<uint32_t>(read->characters.first))) += ';';
    } else {
        std::string_view name = after.substr(0, read->length);
        if (name.ends_with(';')) name.remove_suffix(1);
        ((own = "&") += name) += ';';
    }
    const ReferenceValue value = ClassicReferenceValue(own);
    if (!value.text.empty() && !(value.isDefault && OutputHolds(read->characters)))
        out.append(value.text);
    else
        WriteReferencedCharacters(read->characters, out);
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
