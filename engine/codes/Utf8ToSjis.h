#pragma once
// UTF-8 to Shift-JIS (code page 932) over a stream of buffers. A character that a buffer's end
// cuts is kept and completed by the next buffer. A character Shift-JIS cannot hold, and each
// broken UTF-8 sequence (as U+FFFD), is written as the policy says.

#include <string>
#include <string_view>

#include "codes/Utf8Sequence.h"

namespace velmara {

enum class Unmappable {
    Geta,       // 〓 (0x81 0xAC), the customary substitute for a missing character
    Question,   // ?
    Reference,  // &#NNNN; with the decimal code point, which keeps the character
};

// The policy a setting's value names ("question", "reference"); any other value is the default.
Unmappable UnmappableOf(std::string_view value);
// Writes the substitute for `codePoint` under `policy` at `out` (at most 10 bytes) and moves `out`
// on.
void WriteUnmappable(Unmappable policy, char32_t codePoint, char*& out);

class Utf8ToSjis {
public:
    explicit Utf8ToSjis(Unmappable policy = Unmappable::Geta);

    // Appends the Shift-JIS of `input` to `out`.
    void Convert(std::string_view input, std::string& out);
    // Ends the stream: a character the last buffer left unfinished is written as a broken one.
    void Finish(std::string& out);

private:
    // Converts whole characters from [p, end) to `out`; returns where an unfinished one starts.
    const unsigned char* ConvertRun(const unsigned char* p, const unsigned char* end, char*& out);

    Unmappable m_policy;
    const uint16_t* m_codes;
    Utf8Carry m_carry;
};

}  // namespace velmara
