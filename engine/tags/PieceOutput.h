#pragma once
// The converted text of the pieces of a stream, written through a raw pointer: the piece being
// converted, after the text of earlier pieces that waits to be handed to the writer in one go.
// StartPiece() makes room for all of the piece's own text, so copying text needs no test; only
// the texts that replace tags, which may be longer than what they replace, test for room.

#include <cstddef>
#include <memory>
#include <string_view>

#include "ByteBlock.h"

namespace velmara {

class PieceOutput {
public:
    PieceOutput();

    // Starts a piece after the waiting text, with room for `pieceBytes` bytes of its text.
    void StartPiece(size_t pieceBytes) {
        m_pieceStart = m_size;
        m_pieceBytes = pieceBytes;
        if (m_capacity < m_size + pieceBytes + kSlack) Grow(m_size + pieceBytes + kSlack);
    }

    // Copies the piece's text from `from` up to the first "<" before `end` (from <= end) and
    // returns where that "<" stands, or `end`. The search and the copy share their 16-byte
    // blocks: `text` must be readable 16 bytes past `end` (the line's text).
    size_t CopyTextUpToTag(const char* text, size_t from, size_t end) {
        char* const out = m_data.get() + m_size - from;
        size_t at = from;
        // The blocks that end before `end` need no mask for the bytes past it.
        for (; end - at > ByteBlock::kSize; at += ByteBlock::kSize) {
            const ByteBlock block(text + at);
            block.Store(out + at);
            if (const uint32_t hits = block.Matches('<'))
                return EndCopyAt(at + FirstBit(hits), from);
        }
        if (at < end) {
            const ByteBlock block(text + at);
            block.Store(out + at);
            if (const uint32_t hits = BitsBelow(block.Matches('<'), end - at))
                return EndCopyAt(at + FirstBit(hits), from);
        }
        return EndCopyAt(end, from);
    }

    // Copies `n` bytes of the piece's text from `text`, in 16-byte blocks: `text` must be
    // readable 16 bytes past them.
    void CopyText(const char* text, size_t n) {
        char* const out = m_data.get() + m_size;
        for (size_t at = 0; at < n; at += ByteBlock::kSize) ByteBlock(text + at).Store(out + at);
        m_size += n;
    }

    void Append(std::string_view text);
    void Append(char c) { Append(std::string_view(&c, 1)); }
    // Appends a text whose bytes can be read 16 past its start (a tag table's value): a short
    // one is copied in one block.
    void AppendReadable(std::string_view text) {
        if (text.size() > ByteBlock::kSize) {
            Append(text);
            return;
        }
        MakeRoom(text.size());
        ByteBlock(text.data()).Store(m_data.get() + m_size);
        m_size += text.size();
    }
    void AppendSpaces(size_t n);

    // The converted text of the current piece.
    std::string_view Piece() const { return {m_data.get() + m_pieceStart, m_size - m_pieceStart}; }
    // Whether the current piece holds `c`. The bytes after the text are the buffer's own, so
    // the last block may reach past it.
    bool PieceHolds(char c) const {
        const char* const piece = m_data.get() + m_pieceStart;
        const size_t size = m_size - m_pieceStart;
        for (size_t at = 0; at < size; at += ByteBlock::kSize) {
            if (BitsBelow(ByteBlock(piece + at).Matches(c), size - at) != 0) return true;
        }
        return false;
    }

    // Leaves the current piece out of the text.
    void DropPiece() { m_size = m_pieceStart; }
    // Leaves the last `n` bytes of the current piece out of it.
    void DropPieceEnd(size_t n) { m_size -= n; }
    // Adds the current piece to the waiting text.
    void KeepPiece() { m_pieceStart = m_size; }
    // The text of the pieces before the current one.
    std::string_view Waiting() const { return {m_data.get(), m_pieceStart}; }
    // Empties the output; the views given out stay readable until the next piece starts.
    void Clear() { m_size = m_pieceStart = 0; }

private:
    size_t EndCopyAt(size_t at, size_t from) {
        m_size += at - from;
        return at;
    }

    // Room past the text for the last 16-byte block of a copy.
    static constexpr size_t kSlack = ByteBlock::kSize;

    // Makes sure that `n` more bytes fit besides the rest of the piece's text.
    void MakeRoom(size_t n) {
        const size_t needed = m_size + n + m_pieceBytes + kSlack;
        if (m_capacity < needed) Grow(needed);
    }
    void Grow(size_t capacity);

    std::unique_ptr<char[]> m_data;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_pieceStart = 0;
    size_t m_pieceBytes = 0;
};

}  // namespace velmara
