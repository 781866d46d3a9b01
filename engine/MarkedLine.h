#pragma once
// A line's text in the engine's own buffer, followed by zero bytes, with the positions of its
// "<" and ">" kept as bit maps. The line is looked at once, 16 bytes at a time; the split at
// line-break tags and the tag walk then step from mark to mark instead of searching the text
// again for every tag, and a read of up to kPadding bytes past any position stays inside the
// buffer (and sees zeros past the text).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmara {

class MarkedLine {
public:
    static constexpr size_t kPadding = 64;

    // Copies the text and marks its "<" and ">". The buffers grow to the longest text seen.
    void Assign(std::string_view text);

    char* Data() { return m_text.data(); }
    const char* Data() const { return m_text.data(); }
    size_t Size() const { return m_size; }

    // The first "<" or ">" in [from, end), or `end` when there is none (end <= Size()).
    size_t NextOpen(size_t from, size_t end) const { return Next(m_opens, from, end); }
    size_t NextClose(size_t from, size_t end) const { return Next(m_closes, from, end); }
    // The "-" of the first "->" in [from, end), or `end`.
    size_t NextCommentEnd(size_t from, size_t end) const;
    // The "<" of the first "<BR" or "<br" from `from` on, or Size().
    size_t NextBreakTag(size_t from) const;

    // Overwrites the "<" at `at` with a line feed, which ends a piece; its mark goes with it.
    void BreakAt(size_t at);

private:
    using Marks = std::vector<uint64_t>;  // bit i % 64 of word i / 64 marks position i
    static size_t Next(const Marks& marks, size_t from, size_t end);
    void Mark();

    std::vector<char> m_text;
    Marks m_opens;
    Marks m_closes;
    size_t m_size = 0;
};

inline size_t MarkedLine::Next(const Marks& marks, size_t from, size_t end) {
    if (from >= end) return end;
    size_t word = from / 64;
    uint64_t bits = marks[word] & (~uint64_t{0} << (from % 64));
    const size_t last = (end - 1) / 64;
    while (bits == 0) {
        if (word == last) return end;
        bits = marks[++word];
    }
    const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
    return at < end ? at : end;
}

}  // namespace velmara
