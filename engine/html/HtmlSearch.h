#pragma once
// The HTML scanner's searches, 16 bytes at a time, and its byte classes. Every search may read
// up to 16 bytes past the end it is given (the line's text, or a buffer padded as much).

#include <cstddef>
#include <cstdint>

#include "Ascii.h"
#include "ByteBlock.h"

namespace velmara::html_search {

constexpr bool IsHtmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The first byte of [from, end) that `matches` finds in its 16-byte blocks, or `end`: the next
// byte it finds is mostly a block or two away, where a library call costs more than the search.
template <typename Matches>
size_t FindMarked(const char* text, size_t from, size_t end, Matches matches) {
    for (size_t at = from; at < end; at += ByteBlock::kSize) {
        if (const uint32_t hits = BitsBelow(matches(ByteBlock(text + at)), end - at))
            return at + FirstBit(hits);
    }
    return end;
}

inline size_t Find(const char* text, char c, size_t from, size_t end) {
    return FindMarked(text, from, end, [c](const ByteBlock& b) { return b.Matches(c); });
}

// The ">" of the first "-->" or "--!>" in [from, end) whose dashes lie in it too, or `end`.
inline size_t FindCommentEnd(const char* text, size_t from, size_t end) {
    for (size_t gt = Find(text, '>', from, end); gt < end; gt = Find(text, '>', gt + 1, end)) {
        if (gt >= from + 2 && text[gt - 1] == '-' && text[gt - 2] == '-') return gt;
        if (gt >= from + 3 && text[gt - 1] == '!' && text[gt - 2] == '-' && text[gt - 3] == '-')
            return gt;
    }
    return end;
}

}  // namespace velmara::html_search
