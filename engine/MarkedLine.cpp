/*
 * Builds one bit map for "<" and one for ">" over a line, 64 positions to a word, which the
 * searches then read in place of the text. Both maps describe the text as it stood at Mark(), so a
 * "<" that is to stop counting must go through BreakAt().
 */
#include "MarkedLine.h"

#include <cstring>

#include "ByteBlock.h"

namespace velmara {

static_assert(MarkedLine::kReadAhead >= ByteBlock::kSize);

// Marks 16 bytes at a time; the marks of the bytes past the text, which the last block may
// hold, are cleared.
void MarkedLine::Mark(char* text, size_t size) {
    m_text = text;
    m_size = size;
    const size_t words = size / 64 + 1;
    // The maps only grow, and old marks need no copying because the loop writes each word in use.
    if (words > m_words) {
        m_opens.reset(new uint64_t[words]);
        m_closes.reset(new uint64_t[words]);
        m_words = words;
    }
    for (size_t word = 0; word * 64 < size; ++word) {
        const char* const p = text + word * 64;
        const size_t bytes = size - word * 64 < 64 ? size - word * 64 : 64;
        uint64_t opens = 0, closes = 0;
        for (size_t i = 0; i < bytes; i += ByteBlock::kSize) {
            const ByteBlock block(p + i);
            opens |= static_cast<uint64_t>(block.Matches('<')) << i;
            closes |= static_cast<uint64_t>(block.Matches('>')) << i;
        }
        // A full word is handled apart because shifting by 64 is undefined. For 70 bytes the
        // second word holds 6, so the mask is 0x3F and drops marks from positions 70 to 79.
        const uint64_t inText = bytes == 64 ? ~uint64_t{0} : (uint64_t{1} << bytes) - 1;
        m_opens[word] = opens & inText;
        m_closes[word] = closes & inText;
    }
}

void MarkedLine::Assign(std::string_view text) {
    if (text.size() + kReadAhead > m_copyCapacity) {
        m_copyCapacity = text.size() + kReadAhead;
        m_copy.reset(new char[m_copyCapacity]);
    }
    std::memcpy(m_copy.get(), text.data(), text.size());
    std::memset(m_copy.get() + text.size(), 0, kReadAhead);
    Mark(m_copy.get(), text.size());
}

size_t MarkedLine::NextCommentEnd(size_t from, size_t end) const {
    for (size_t gt = NextClose(from + 1, end); gt < end; gt = NextClose(gt + 1, end)) {
        if (m_text[gt - 1] == '-') return gt - 1;
    }
    return end;
}

void MarkedLine::BreakAt(size_t at) {
    m_text[at] = '\n';
    m_opens[at / 64] &= ~(uint64_t{1} << (at % 64));
}

}  // namespace velmara
