// Character references: seven names and six numbers are built in; every other reference is
// looked up in the entity table, and one the table does not know is removed. A replacement is
// never decoded again, so "&amp;lt;" gives "&lt;".

#include <array>
#include <cstring>

#include "ConversionEngine.h"
#include "EntityTable.h"
#include "LeadingNumber.h"
#include "SjisText.h"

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

bool EqualsAsciiNoCase(std::string_view text, std::string_view name) {
    if (text.size() < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[i]) != name[i]) return false;
    }
    return true;
}

}  // namespace

void ConversionEngine::DecodeEntities(std::string& text) {
    size_t p = text.find('&');
    if (p == std::string::npos) return;
    std::string& out = m_decodeBuffer;
    out.assign(text, 0, p);
    while (p != std::string::npos) {
        const size_t semi = text.find(';', p + 1);
        if (semi == std::string::npos) break;  // an "&" with no ";" after it stays as it stands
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
        } else {
            for (const BuiltinName& builtin : kBuiltinNames) {
                if (AsciiLower(first) == builtin.name.front() &&
                    EqualsAsciiNoCase(afterAmp, builtin.name)) {
                    replacement = builtin.text;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            if (reference.size() - 2 > kMaxEntryName) {  // the name without "&" and ";"
                out.append(reference.substr(0, 1));      // keep the "&" and go on after it
                const size_t next = text.find('&', p + 1);
                out.append(text, p + 1, (next == std::string::npos ? text.size() : next) - p - 1);
                p = next;
                continue;
            }
            m_entityValue = m_settings.GetString(section::kDiacritics, EntityKeyOf(reference), "");
            replacement = m_entityValue;
        }
        out.append(replacement);
        const size_t next = text.find('&', semi + 1);
        out.append(text, semi + 1, (next == std::string::npos ? text.size() : next) - semi - 1);
        p = next;
    }
    if (p != std::string::npos) out.append(text, p);
    text.swap(out);
}

}  // namespace velmara
