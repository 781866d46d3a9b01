#pragma once
// UTF-8 made valid over a stream of buffers: each broken sequence (the maximal subpart that
// Unicode's chapter 3 names, so that the reading goes on at the byte that broke it) becomes
// U+FFFD, and everything else passes as it is. A character that a buffer's end cuts is kept and
// completed by the next buffer.

#include <string>
#include <string_view>

#include "codes/Utf8Sequence.h"

namespace velmara {

class Utf8Mend {
public:
    // Appends `input` to `out`, each broken sequence as U+FFFD.
    void Convert(std::string_view input, std::string& out);
    // Ends the stream: a character the last buffer left unfinished is written as U+FFFD.
    void Finish(std::string& out);

private:
    Utf8Carry m_carry;
};

}  // namespace velmara
