#pragma once
// The marks of a text that a walk over whole lines goes by, found 64 bytes at a time: for each
// 64-byte block, bit masks of its "<", ">" and line feeds, of its "&", and of the bytes that
// text-mode reading would not give as they stand. Two forms give the same masks: one of 16-byte
// steps (SSE2, or plain loops without it) that runs everywhere, and one of 64-byte steps (AVX-512)
// for processors that have it. The engine holds the form it uses, by default the widest form the
// processor runs; the tests run every one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmara {

// The bytes of a block, one bit of each mask a byte.
constexpr size_t kBlockBytes = 64;

// Bit i of each mask stands for byte i of the block.
struct BlockMarks {
    uint64_t marks;       // "<", ">" or LF
    uint64_t lineFeeds;   // LF
    uint64_t ampersands;  // "&", where a character reference may begin
    // A zero byte, a Ctrl-Z, or a CR that no LF follows. A CR in the block's last byte counts
    // when the next block does not begin with LF; the next block is read for it.
    uint64_t unread;
};

struct TextMarkForm {
    const char* name;
    bool needsAvx512;
    // Finds the marks of the `blocks` blocks of 64 bytes from `text`; 65 bytes from each
    // block's start must be readable.
    void (*find)(const char* text, size_t blocks, BlockMarks* marks);
};

// Every form the program holds, the 16-byte one first, whether this processor runs it or not.
std::vector<TextMarkForm> TextMarkForms();
// The forms this processor runs, the 16-byte one first.
std::vector<TextMarkForm> TextMarkFormsHere();

}  // namespace velmara
