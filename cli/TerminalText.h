#pragma once
// The program's Shift-JIS texts in the encoding of the user's locale (nl_langinfo(CODESET)).
//
// A message may hold a path, whose bytes on Linux are usually UTF-8. Neither encoding uses a
// byte below 0x40 inside a character, so the text is cut at such bytes and each piece is taken
// for UTF-8 when it is valid UTF-8 and for Shift-JIS (CP932) otherwise. Bytes that fit neither
// become "?".

#include <string>
#include <string_view>

namespace velmara {

class TerminalText {
public:
    // Uses the codeset of the current LC_CTYPE locale; call setlocale first.
    TerminalText();
    ~TerminalText();
    TerminalText(const TerminalText&) = delete;
    TerminalText& operator=(const TerminalText&) = delete;

    std::string Convert(std::string_view text);

private:
    void ConvertPiece(void* cd, std::string_view piece, std::string& out);

    bool m_utf8Locale;
    void* m_fromSjis;  // iconv descriptors, (void*)-1 when the conversion is not available
    void* m_fromUtf8;
};

}  // namespace velmara
