/*
 * Copies a line into a zero-padded, reused buffer and finds comment ends by testing the byte
 * before each ">" found.
 */
#include "core/LineText.h"

#include <cstring>

namespace velmara {

void LineText::Assign(std::string_view text) {
    if (text.size() + kReadAhead > m_copyCapacity) {
        m_copyCapacity = text.size() + kReadAhead;
        m_copy.reset(new char[m_copyCapacity]);
    }
    std::memcpy(m_copy.get(), text.data(), text.size());
    std::memset(m_copy.get() + text.size(), 0, kReadAhead);
    Refer(m_copy.get(), text.size());
}

size_t LineText::NextCommentEnd(size_t from, size_t end) const {
    // Starting at from + 1 keeps gt - 1 within the range: for "->" at 4, from = 4 gives gt = 5 and
    // returns 4.
    for (size_t gt = NextClose(from + 1, end); gt < end; gt = NextClose(gt + 1, end)) {
        if (m_text[gt - 1] == '-') return gt - 1;
    }
    return end;
}

// The "<"s of `opens`, bits of the bytes from `at` on: the first break tag among them ends the
// piece.
bool LineText::EndPieceAtFirstBreak(uint32_t opens, size_t at, size_t& end) {
    // Clears the lowest set bit each round, so tags are tested in text order.
    for (; opens != 0; opens &= opens - 1) {
        if (EndPieceAt(at + FirstBit(opens), end)) return true;
    }
    return false;
}

size_t LineText::NextCommentEndInPiece(size_t from, size_t& end, bool split) {
    // Starts at `from` itself so that a "<" there is tested too; a break tag lowers `end`, which
    // stops the loop.
    for (size_t gt = NextCloseInPiece(from, end, split); gt < end;
         gt = NextCloseInPiece(gt + 1, end, split)) {
        if (gt > from && m_text[gt - 1] == '-') return gt - 1;
    }
    return end;
}

}  // namespace velmara
