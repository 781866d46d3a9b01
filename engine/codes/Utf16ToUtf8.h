#pragma once
// UTF-16 (little or big end first) to UTF-8 over a stream of buffers. A byte or a surrogate pair
// that a buffer's end cuts waits for the next buffer; a surrogate without its partner becomes
// U+FFFD. A byte-order mark is converted like any character (U+FEFF): the reader skips it before
// (see ByteOrderMarkLength in InputCode.h).

#include <string>
#include <string_view>

namespace velmara {

class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(bool bigEndian) : m_bigEndian(bigEndian) {}

    // Appends the UTF-8 of `input` to `out`.
    void Convert(std::string_view input, std::string& out);
    // Ends the stream: a lone high surrogate and an odd byte left over each become U+FFFD.
    void Finish(std::string& out);

private:
    bool m_bigEndian;
    int m_oddByte = -1;            // the first byte of a unit the last buffer cut
    char32_t m_highSurrogate = 0;  // a high surrogate waiting for its low one
};

}  // namespace velmara
