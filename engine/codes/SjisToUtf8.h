#pragma once
// Shift-JIS (code page 932) to UTF-8 over a stream of buffers, for UTF-8 output. A lead byte at
// a buffer's end waits for the next buffer. A byte or pair that holds no character (a lead byte
// without a valid second byte, 0x80, 0xA0, 0xFD to 0xFF, an unassigned code) becomes U+FFFD;
// after a lead byte whose second byte is invalid, that byte is read again on its own.

#include <string>
#include <string_view>

namespace velmara {

class SjisToUtf8 {
public:
    // Appends the UTF-8 of `input` to `out`.
    void Convert(std::string_view input, std::string& out);
    // Ends the stream: a lead byte left without its second byte becomes U+FFFD.
    void Finish(std::string& out);

private:
    int m_pendingLead = -1;
};

// Appends the UTF-8 of `codePoint` (at most U+10FFFF) at `out` and returns the end.
char* WriteUtf8(char32_t codePoint, char* out);

}  // namespace velmara
