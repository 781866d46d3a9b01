// Character references: seven names and six numbers are built in; every other reference is
// looked up in the entity table, and one the table does not know is removed. A replacement is
// never decoded again, so "&amp;lt;" gives "&lt;".

#include <array>
#include <cstring>

#include "ByteBlock.h"
#include "Flags.h"
#include "LeadingNumber.h"
#include "SjisText.h"
#include "core/ConversionEngine.h"
#include "core/Cp932Text.h"
#include "references/BuiltinReferences.h"

namespace velmara {

namespace {

struct BuiltinName {
    std::string_view name;  // as it follows the "&", ";" included
    std::string_view text;
};

constexpr std::array<BuiltinName, 7> kBuiltinNames = {{
    {"lt;", "<"},
    {"gt;", ">"},
    {"amp;", "&"},
    {"quot;", "\""},
    {"nbsp;", " "},
    {"reg;", "(R)"},
    {"copy;", "(C)"},
}};

// For each letter a to z, the built-in name it starts, or -1: their first letters all differ,
// so one comparison tells whether a reference is built in.
constexpr std::array<int, 26> kBuiltinByLetter = [] {
    std::array<int, 26> byLetter;
    byLetter.fill(-1);
    for (size_t i = 0; i < kBuiltinNames.size(); ++i) {
        int& entry = byLetter[kBuiltinNames[i].name.front() - 'a'];
        if (entry >= 0) throw "two built-in names start with one letter";
        entry = static_cast<int>(i);
    }
    return byLetter;
}();

const BuiltinName* BuiltinNameFor(char first) {
    const char lower = AsciiLower(first);
    if (lower < 'a' || lower > 'z') return nullptr;
    const int i = kBuiltinByLetter[lower - 'a'];
    return i < 0 ? nullptr : &kBuiltinNames[i];
}

// Entry names longer than this cannot be in the table; such a stretch is left as it stands.
constexpr size_t kMaxEntryName = 253;

const std::string_view* BuiltinNumber(int number) {
    static constexpr std::string_view kQuote = "\"", kAmp = "&", kLt = "<", kGt = ">",
                                      kCopy = "(C)", kReg = "(R)";
    switch (number) {
        case 34:
            return &kQuote;
        case 38:
            return &kAmp;
        case 60:
            return &kLt;
        case 62:
            return &kGt;
        case 169:
            return &kCopy;
        case 174:
            return &kReg;
        default:
            return nullptr;
    }
}

// The first `c` from `from` on, or npos, 16 bytes a step without a call: references are a few
// dozen bytes apart. `text` can be read 16 bytes past its end.
size_t FindInPadded(std::string_view text, size_t from, char c) {
    for (size_t at = from; at < text.size(); at += ByteBlock::kSize) {
        if (const uint32_t hits =
                BitsBelow(ByteBlock(text.data() + at).Matches(c), text.size() - at))
            return at + FirstBit(hits);
    }
    return std::string_view::npos;
}

// The text from `from` up to `end`, or to its end when `end` is npos (substr clamps the count).
std::string_view Stretch(std::string_view text, size_t from, size_t end) {
    return text.substr(from, end - from);
}

bool EqualsAsciiNoCase(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[i]) != name[i]) return false;
    }
    return true;
}

}  // namespace

const std::string_view* BuiltinReferenceValue(std::string_view reference) {
    const std::string_view afterAmp = reference.substr(1);
    const char first = afterAmp.empty() ? '\0' : afterAmp.front();
    if (first == '#') return BuiltinNumber(LeadingNumber(afterAmp.substr(1)));
    const BuiltinName* builtin = BuiltinNameFor(first);
    return builtin && EqualsAsciiNoCase(afterAmp, builtin->name) ? &builtin->text : nullptr;
}

// The table's value of a reference: used at once, before the store is called again. In UTF-8
// output and with the HTML switch, a value that holds no character (0x86 0x81) is no value: it
// would be written as U+FFFD.
std::string_view ConversionEngine::TableValue(std::string_view reference) {
    const bool kept = reference.size() <= ReferenceCache::kMaxReference;
    const TagKey key = kept ? TagKeyOf(reference) : TagKey{};
    if (kept) {
        if (const std::string_view* known = m_referenceCache.Find(key, m_references.Version()))
            return *known;
    }
    std::string_view profileValue = m_references.Value(reference);
    if ((m_options.m_bHtml || m_codeStages.Utf8Output()) && !IsCp932Text(profileValue))
        profileValue = {};
    const std::string_view value = m_codeStages.FromProfile(profileValue);
    if (kept) m_referenceCache.Put(key, m_references.Version(), value);
    return value;
}

void ConversionEngine::DecodeReferences(std::string& text) {
    if (text.find('&') == std::string::npos) return;
    text.reserve(text.size() + ByteBlock::kSize);  // the decoder reads 16 bytes past the text
    DecodeReferencesInto(text, m_decodeBuffer);
    text.swap(m_decodeBuffer);
}

void ConversionEngine::DecodeReferencesInto(std::string_view text, std::string& out) {
    if (m_options.m_bHtml) {
        DecodeHtmlReferencesInto(text, out);
        return;
    }
    size_t p = FindInPadded(text, 0, '&');
    out.assign(text.substr(0, p));
    while (p != std::string_view::npos) {
        const size_t semi = FindInPadded(text, p + 1, ';');
        if (semi == std::string_view::npos)
            break;  // an "&" with no ";" after it stays as it stands
        const std::string_view reference(text.data() + p, semi + 1 - p);
        const std::string_view afterAmp = reference.substr(1);
        const char first = afterAmp.empty() ? '\0' : afterAmp.front();

        std::string_view replacement;
        bool found = false;
        if (first == '#') {
            if (const std::string_view* builtin =
                    BuiltinNumber(LeadingNumber(afterAmp.substr(1)))) {
                replacement = *builtin;
                found = true;
            }
        } else if (const BuiltinName* builtin = BuiltinNameFor(first);
                   builtin && EqualsAsciiNoCase(afterAmp, builtin->name)) {
            replacement = builtin->text;
            found = true;
        }
        if (!found) {
            if (reference.size() - 2 > kMaxEntryName) {  // the name without "&" and ";"
                out.append(reference.substr(0, 1));      // keep the "&" and go on after it
                const size_t next = FindInPadded(text, p + 1, '&');
                out.append(Stretch(text, p + 1, next));
                p = next;
                continue;
            }
            replacement = TableValue(reference);
        }
        out.append(replacement);
        const size_t next = FindInPadded(text, semi + 1, '&');
        out.append(Stretch(text, semi + 1, next));
        p = next;
    }
    if (p != std::string_view::npos) out.append(text.substr(p));
}

}  // namespace velmara
