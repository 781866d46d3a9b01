#pragma once
// The leading text of a tag, by which the tag table knows it: the "<" and the bytes after it up
// to the first delimiter (TAB, LF, CR, space or ">"), the delimiter included unless it is a
// space or the end of the text, with a to z turned into A to Z. So <p> gives <P>, <p align=x>
// gives <P and </h1 > gives </H1. The tag's name is formed with it: the head's bytes after "<"
// or "</" up to a "/" or the delimiter (<br/> gives BR).

#include <cstdint>
#include <string_view>

#include "BranchFree.h"
#include "ByteBlock.h"
#include "tags/TagTable.h"

namespace velmara {

class TagHead {
public:
    // Heads longer than this keep their first bytes for the prefix tests but are never found in
    // the tag table (no tag the program knows of comes near this length).
    static constexpr size_t kMaxLength = 255;

    // `lt` is the position of the "<" in `text`.
    TagHead(std::string_view text, size_t lt);
    // The head at `lt` in a text that ends at `end`, where 16 bytes from `lt` on can be read
    // whatever `end` is (the engine's padded line).
    static TagHead InPaddedText(const char* lt, const char* end) { return TagHead(lt, end); }

    std::string_view Text() const { return {m_text, m_key.length}; }
    const TagKey& Key() const { return m_key; }
    bool Overlong() const { return m_overlong; }
    // The tag's name, upper-cased: the bytes after "<" (after "</" in an end tag) up to a "/" or
    // a delimiter.
    std::string_view Name() const { return {m_text + m_nameFrom, m_nameLength}; }
    // The byte at `i` (below 16), or 0 past the end.
    char At(size_t i) const { return m_text[i]; }
    // A test entry point: the engine tells heads apart by their bytes (At).
    bool StartsWith(std::string_view prefix) const { return Text().starts_with(prefix); }
    bool operator==(std::string_view other) const { return Text() == other; }

private:
    TagHead(const char* lt, const char* end);
    void FormLong(const char* lt, const char* end);
    // Where the name begins: after "</" in a head that long, else after "<".
    static size_t NameFrom(const char* lt, size_t length) {
        const size_t from = lt[1] == '/' ? 2 : 1;
        return from < length ? from : length;
    }

    // Zeros follow the head up to byte 16, so that At() and the key need no length test.
    char m_text[kMaxLength + ByteBlock::kSize];
    TagKey m_key;
    bool m_overlong = false;
    uint8_t m_nameFrom = 0;
    uint8_t m_nameLength = 0;
};

// Whether `c` ends a head: TAB, LF, CR, space, ">" or the end of the text.
constexpr bool IsHeadDelimiter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return EitherOf(c == '>', BothOf(byte <= ' ', (uint64_t{0x100002601} >> (byte & 63)) & 1));
}

// Most heads end within their first 16 bytes: one block finds the delimiter, upper-cases the
// bytes before it and forms the key. The first byte up to the space or ">" ends the head; whether
// it is a delimiter, and whether it is kept, is read from masks of the same block rather than
// from the byte found (a load and tests that would wait for the search), and a control byte
// that is no delimiter sends the head the slow way. The bytes from `end` on count as the end of
// the text. The same block finds the name's end: the first "/" after its start, or else the
// delimiter (no other delimiter comes before).
inline TagHead::TagHead(const char* lt, const char* end) {
    const size_t limit = static_cast<size_t>(end - lt);
    const ByteBlock block(lt);
    // The bytes of the block past `end` (none when the text goes on past the block).
    const uint32_t beyond =
        (~uint32_t{0} << (limit < ByteBlock::kSize ? limit : ByteBlock::kSize)) & 0xFFFF;
    const uint32_t kept =
        (block.Matches('>') | block.MatchesEither('\t', '\n') | block.Matches('\r')) & ~beyond;
    const uint32_t leftOut = block.MatchesEither(' ', '\0') | beyond;
    const uint32_t stops = block.AtMost(' ') | kept | beyond;
    const uint32_t first = stops & (0 - stops);
    // No stop in the block, or a control byte that is no delimiter first.
    if ((first & (kept | leftOut)) == 0) {
        FormLong(lt, end);
        return;
    }
    const size_t at = FirstBit(first);
    const size_t length = at + ((first & kept) != 0 ? 1 : 0);
    const ByteBlock head = block.UpperAscii().KeepFirst(length);
    head.Store(m_text);
    m_key = {head.Low(), head.High(), length};
    const size_t from = NameFrom(lt, at);
    const uint32_t nameStops = (block.Matches('/') & (~uint32_t{0} << from)) | uint32_t{1} << at;
    m_nameFrom = static_cast<uint8_t>(from);
    m_nameLength = static_cast<uint8_t>(FirstBit(nameStops) - from);
}

}  // namespace velmara
