#pragma once
// The program's Shift-JIS texts in the encoding of the user's locale (nl_langinfo(CODESET)).
//
// A message may hold a path, whose bytes on Linux are usually UTF-8. Neither encoding uses a
// byte below 0x40 inside a character, so the text is cut at such bytes and each piece is taken
// for UTF-8 when it is valid UTF-8 and for Shift-JIS (CP932) otherwise. Bytes that fit neither
// become "?".
//
// Control bytes never reach the terminal as they are: a name may hold escape sequences. They
// are shown as "\xHH" (C1 controls in UTF-8 as their two bytes so), line feeds excepted in
// the program's own messages, which hold them.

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

    // A message or question of the program's, which may hold line feeds.
    std::string Convert(std::string_view text);
    // A text that must stay on its line: a path, a status line.
    std::string Line(std::string_view text);

private:
    std::string Decode(std::string_view text);
    std::string Visible(const std::string& text, bool keepLineFeeds) const;
    void ConvertPiece(void* cd, std::string_view piece, std::string& out);

    bool m_utf8Locale;
    void* m_fromSjis;  // iconv descriptors, (void*)-1 when the conversion is not available
    void* m_fromUtf8;
};

}  // namespace velmara
