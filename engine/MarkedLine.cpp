#include "MarkedLine.h"

#include <cstring>

#include "ByteBlock.h"

namespace velmara {

void MarkedLine::Assign(std::string_view text) {
    m_size = text.size();
    const size_t words = m_size / 64 + 1;
    if (m_text.size() < m_size + kPadding) m_text.resize(m_size + kPadding);
    if (m_opens.size() < words) {
        m_opens.resize(words);
        m_closes.resize(words);
    }
    std::memcpy(m_text.data(), text.data(), m_size);
    std::memset(m_text.data() + m_size, 0, kPadding);
    Mark();
}

// One word of marks per 64 bytes; the last word's bytes past the text are zeros, which mark
// nothing.
void MarkedLine::Mark() {
    const size_t words = m_size / 64 + 1;
    for (size_t word = 0; word < words; ++word) {
        const char* const p = m_text.data() + word * 64;
        uint64_t opens = 0, closes = 0;
        for (size_t i = 0; i < 64; i += ByteBlock::kSize) {
            const ByteBlock block(p + i);
            opens |= static_cast<uint64_t>(block.Matches('<')) << i;
            closes |= static_cast<uint64_t>(block.Matches('>')) << i;
        }
        m_opens[word] = opens;
        m_closes[word] = closes;
    }
}

size_t MarkedLine::NextCommentEnd(size_t from, size_t end) const {
    for (size_t gt = NextClose(from + 1, end); gt < end; gt = NextClose(gt + 1, end)) {
        if (m_text[gt - 1] == '-') return gt - 1;
    }
    return end;
}

size_t MarkedLine::NextBreakTag(size_t from) const {
    for (size_t at = NextOpen(from, m_size); at < m_size; at = NextOpen(at + 1, m_size)) {
        const char b = m_text[at + 1], r = m_text[at + 2];
        if ((b == 'B' && r == 'R') || (b == 'b' && r == 'r')) return at;
    }
    return m_size;
}

void MarkedLine::BreakAt(size_t at) {
    m_text[at] = '\n';
    m_opens[at / 64] &= ~(uint64_t{1} << (at % 64));
}

}  // namespace velmara
