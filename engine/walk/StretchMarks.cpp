#include "walk/StretchMarks.h"

namespace velmara {

void StretchMarks::Find(const TextMarkKernel& kernel, const char* text, size_t bytes,
                        size_t maxLineBytes) {
    // Between two line feeds with at most this many blocks without one between their blocks lie
    // fewer than (maxFreeBlocks + 2) * 64 bytes: such a line is no longer than maxLineBytes.
    const size_t maxFreeBlocks = (maxLineBytes + 1) / kBlockBytes - 2;
    const size_t count = (bytes + kBlockBytes - 1) / kBlockBytes;
    kernel.find(text, count, blocks);
    if (const size_t tail = bytes % kBlockBytes) {  // the bytes past the stretch are no text
        const uint64_t inStretch = (uint64_t{1} << tail) - 1;
        blocks[count - 1].lineFeeds &= inStretch;
        blocks[count - 1].unread &= inStretch;
    }
    // Usually no byte of the stretch is one that reading would change and there are too few
    // blocks without a line feed to make a line longer than a piece: the stretch then ends
    // with its last line feed.
    uint64_t unread = 0;
    size_t withoutLineFeed = 0;
    for (size_t b = 0; b < count; ++b) {
        unread |= blocks[b].unread;
        withoutLineFeed += blocks[b].lineFeeds == 0;
    }
    size = 0;
    end = End::kBytes;
    if (unread == 0 && withoutLineFeed <= maxFreeBlocks) {
        size_t last = count;
        while (last > 0 && blocks[last - 1].lineFeeds == 0) --last;
        if (last > 0) size = EndOfLastLineFeed(last - 1, blocks[last - 1].lineFeeds);
        return;
    }
    size_t freeRun = 0;  // blocks without a line feed since the last one
    for (size_t b = 0; b < count; ++b) {
        uint64_t lineFeeds = blocks[b].lineFeeds;
        const uint64_t unreadHere = blocks[b].unread;
        if (unreadHere != 0) lineFeeds &= (unreadHere & (0 - unreadHere)) - 1;  // before it
        if (lineFeeds != 0) {
            size = EndOfLastLineFeed(b, lineFeeds);
            freeRun = 0;
        } else if (++freeRun > maxFreeBlocks) {
            end = End::kLongLine;  // a line that may be longer than a piece
            return;
        }
        if (unreadHere != 0) {
            end = End::kUnreadByte;
            return;
        }
    }
}

}  // namespace velmara
