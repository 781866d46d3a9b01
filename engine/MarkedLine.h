#pragma once
// A line's text with the positions of its "<" and ">" kept as bit maps. The line is looked at
// once, 16 bytes at a time; the split at line-break tags and the tag walk then step from mark
// to mark instead of searching the text again for every tag. Every read a scan makes stays
// within kReadAhead bytes past the text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace velmara {

class MarkedLine {
public:
    static constexpr size_t kReadAhead = 16;

    // Marks the text where it stands; kReadAhead bytes after it must be readable. The text may
    // be changed through Data() until the next line.
    void Mark(char* text, size_t size);
    // Copies the text into a buffer of its own, zeros after it, and marks it.
    void Assign(std::string_view text);

    char* Data() { return m_text; }
    const char* Data() const { return m_text; }
    size_t Size() const { return m_size; }

    // The first "<" or ">" in [from, end), or `end` when there is none (end <= Size()).
    size_t NextOpen(size_t from, size_t end) const { return Next(m_opens.get(), from, end); }
    size_t NextClose(size_t from, size_t end) const { return Next(m_closes.get(), from, end); }
    // The "-" of the first "->" in [from, end), or `end`.
    size_t NextCommentEnd(size_t from, size_t end) const;
    // The "<" of the first "<BR" or "<br" from `from` on, or Size().
    size_t NextBreakTag(size_t from) const;

    // Overwrites the "<" at `at` with a line feed, which ends a piece; its mark goes with it.
    void BreakAt(size_t at);

private:
    // Bit i % 64 of word i / 64 marks position i.
    static size_t Next(const uint64_t* marks, size_t from, size_t end);

    char* m_text = nullptr;
    size_t m_size = 0;
    std::unique_ptr<uint64_t[]> m_opens;
    std::unique_ptr<uint64_t[]> m_closes;
    size_t m_words = 0;              // the room of the two maps
    std::unique_ptr<char[]> m_copy;  // the text of Assign()
    size_t m_copyCapacity = 0;
};

inline size_t MarkedLine::Next(const uint64_t* marks, size_t from, size_t end) {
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

inline size_t MarkedLine::NextBreakTag(size_t from) const {
    for (size_t at = NextOpen(from, m_size); at < m_size; at = NextOpen(at + 1, m_size)) {
        if (at + 2 >= m_size) break;  // the bytes past the text are not the text's
        const char b = m_text[at + 1], r = m_text[at + 2];
        if ((b == 'B' && r == 'R') || (b == 'b' && r == 'r')) return at;
    }
    return m_size;
}

}  // namespace velmara
