#pragma once
// The marks of a stretch of whole lines: each 64-byte block of the stretch is classified once
// ("<", ">", line feeds and "&" become bit masks), and the stretch ends with its last line feed
// before a line that reading would change or that may be longer than a piece.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "ByteBlock.h"
#include "walk/TextMarks.h"

namespace velmara {

// A stretch looks at this many blocks, and ends with the last line feed in them.
inline constexpr size_t kStretchBlocks = 64;
inline constexpr size_t kStretchBytes = kStretchBlocks * kBlockBytes;

// The lines of one stretch and the marks in them.
struct StretchMarks {
    BlockMarks blocks[kStretchBlocks];
    // The stretch's bytes: its lines up to the first one that reading would change or that may
    // be longer than a piece, the last line feed included. 0 when there is no such line.
    size_t size = 0;
    // What ends the stretch: the end of the bytes looked at, or a line left to the line loop.
    enum class End { kBytes, kLongLine, kUnreadByte } end = End::kBytes;

    // Looks at `bytes` bytes of `text` (at most kStretchBytes) with `kernel`; 65 bytes from each
    // block's start can be read. A line may be longer than a piece when more than
    // `maxLineBytes` bytes can stand between its line feeds.
    void Find(const TextMarkKernel& kernel, const char* text, size_t bytes, size_t maxLineBytes);
    // Just past the last of the line feeds `lineFeeds` (not 0) of block `b`.
    static size_t EndOfLastLineFeed(size_t b, uint64_t lineFeeds) {
        return b * kBlockBytes + kBlockBytes - static_cast<size_t>(std::countl_zero(lineFeeds));
    }

    // The marks ("<", ">" and line feeds) from a position on, one after another.
    class Cursor {
    public:
        Cursor(const StretchMarks& stretch, size_t from) { MoveTo(stretch, from); }
        void MoveTo(const StretchMarks& stretch, size_t from) {
            m_blocks = stretch.blocks;
            m_block = from / kBlockBytes;
            m_bits = from < stretch.size
                         ? m_blocks[m_block].marks & (~uint64_t{0} << (from % kBlockBytes))
                         : 0;
        }
        // The next mark; the stretch's last byte is one, and the walk ends there.
        size_t Next() {
            while (m_bits == 0) m_bits = m_blocks[++m_block].marks;
            const size_t at = m_block * kBlockBytes + FirstBit(m_bits);
            m_bits &= m_bits - 1;
            return at;
        }

    private:
        const BlockMarks* m_blocks;
        size_t m_block;
        uint64_t m_bits;
    };

    // Whether an "&" stands in [from, to) (to <= size).
    bool HoldsAmpersand(size_t from, size_t to) const {
        if (from >= to) return false;
        size_t block = from / kBlockBytes;
        const size_t last = (to - 1) / kBlockBytes;
        uint64_t bits = blocks[block].ampersands & (~uint64_t{0} << (from % kBlockBytes));
        while (block < last) {
            if (bits != 0) return true;
            bits = blocks[++block].ampersands;
        }
        return (bits & (~uint64_t{0} >> (kBlockBytes - 1 - (to - 1) % kBlockBytes))) != 0;
    }

    // The first line feed from `from` on (there is one: the stretch's last byte).
    size_t NextLineFeed(size_t from) const {
        size_t block = from / kBlockBytes;
        uint64_t bits = blocks[block].lineFeeds & (~uint64_t{0} << (from % kBlockBytes));
        while (bits == 0) bits = blocks[++block].lineFeeds;
        return block * kBlockBytes + FirstBit(bits);
    }
};

}  // namespace velmara
