#include "TagHead.h"

#include "SjisText.h"

namespace velmara {

namespace {

constexpr bool IsDelimiter(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '>' || c == '\0';
}

}  // namespace

TagHead::TagHead(std::string_view text, size_t lt) {
    for (size_t i = lt; i < text.size(); ++i) {
        const char c = text[i];
        const bool delimiter = IsDelimiter(c);
        if (delimiter && (c == ' ' || c == '\0')) return;
        if (m_length == kMaxLength) {
            m_overlong = true;
            return;
        }
        m_text[m_length++] = delimiter ? c : AsciiUpper(c);
        if (delimiter) return;
    }
}

}  // namespace velmara
