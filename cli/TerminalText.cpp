/*
 * Makes text of mixed encodings fit for the terminal in two steps: Decode brings it into the
 * locale's encoding, piece by piece, and Visible then escapes the control bytes. Escaping comes
 * last so that it also covers what the conversion produced. The constructor opens the iconv
 * descriptors once and ConvertPiece reuses them; they hold conversion state, so one object must
 * not convert on two threads at once.
 */
#include "TerminalText.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

#include "Ascii.h"

namespace velmara {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte: 0xE3 gives 3, while 0x83, a common Shift-JIS lead
        // byte, gives 0 and fails the check.
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII characters.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

TerminalText::TerminalText() {
    const char* codeset = nl_langinfo(CODESET);
    m_utf8Locale = std::strcmp(codeset, "UTF-8") == 0;
    const std::string target = std::string(codeset) + "//TRANSLIT";
    m_fromSjis = iconv_open(target.c_str(), "CP932");
    // In a UTF-8 locale Decode copies valid UTF-8 unchanged, so this descriptor is never needed
    // there.
    m_fromUtf8 = m_utf8Locale ? kNoConversion : iconv_open(target.c_str(), "UTF-8");
}

TerminalText::~TerminalText() {
    if (m_fromSjis != kNoConversion) iconv_close(m_fromSjis);
    if (m_fromUtf8 != kNoConversion) iconv_close(m_fromUtf8);
}

std::string TerminalText::Convert(std::string_view text) { return Visible(Decode(text), true); }

std::string TerminalText::Line(std::string_view text) { return Visible(Decode(text), false); }

// The text is in the locale's encoding here, where no control byte is part of a character.
std::string TerminalText::Visible(const std::string& text, bool keepLineFeeds) const {
    static const char kHex[] = "0123456789ABCDEF";
    const auto escape = [](std::string& out, unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && !(c == '\n' && keepLineFeeds)) || c == 0x7F) {
            escape(out, c);
        } else if (m_utf8Locale && c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            escape(out, c);
            // The index steps over the second byte too, or it would go out raw: U+009B, the bytes
            // C2 9B, becomes \xC2\x9B.
            escape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TerminalText::Decode(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        // The Shift-JIS character 95 5C contains a backslash byte, but 0x5C is not below 0x40, so
        // the character stays whole in its piece.
        size_t end = start;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x40) ++end;
        const std::string_view piece = text.substr(start, end - start);
        if (IsAsciiText(piece) || (m_utf8Locale && IsValidUtf8(piece)))
            out += piece;
        else
            ConvertPiece(IsValidUtf8(piece) ? m_fromUtf8 : m_fromSjis, piece, out);
        // The byte below 0x40 that ended the piece is ASCII and passes as it is.
        if (end < text.size()) out += text[end];
        // After a last piece with no ending byte this is one more than the size, which the loop
        // condition takes as the end.
        start = end + 1;
    }
    return out;
}

void TerminalText::ConvertPiece(void* cd, std::string_view piece, std::string& out) {
    if (cd == kNoConversion) {
        for (char c : piece) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        return;
    }
    // Returns the descriptor to its initial state, so nothing left from an earlier piece affects
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(piece.data());
    size_t inLeft = piece.size();
    char buffer[256];
    while (inLeft > 0) {
        char* dest = buffer;
        size_t destLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &dest, &destLeft);
        out.append(buffer, static_cast<size_t>(dest - buffer));
        // E2BIG only means that the buffer is full; iconv has already moved the input on, so the
        // next round resumes there. A character cut off at the end of the piece fails otherwise
        // and gives up one byte below, which keeps the loop finite.
        if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A byte that starts no character of the encoding: shown as "?", and on with the next.
        out += '?';
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace velmara
