#pragma once
// The leading text of a tag, by which the tag table knows it: the "<" and the bytes after it up
// to the first delimiter (TAB, LF, CR, space or ">"), the delimiter included unless it is a
// space or the end of the text, with a to z turned into A to Z. So <p> gives <P>, <p align=x>
// gives <P and </h1 > gives </H1.

#include <cstdint>
#include <string_view>

namespace velmara {

class TagHead {
public:
    // Heads longer than this keep their first bytes for the prefix tests but are never found in
    // the tag table (no tag the program knows of comes near this length).
    static constexpr size_t kMaxLength = 255;

    // `lt` is the position of the "<" in `text`.
    TagHead(std::string_view text, size_t lt);

    std::string_view Text() const { return {m_text, m_length}; }
    // The head's TagHashOf, computed as it was formed.
    uint32_t Hash() const { return m_hash; }
    bool Overlong() const { return m_overlong; }
    // The byte at `i`, or 0 past the end.
    char At(size_t i) const { return i < m_length ? m_text[i] : '\0'; }
    bool StartsWith(std::string_view prefix) const { return Text().starts_with(prefix); }
    bool operator==(std::string_view other) const { return Text() == other; }

private:
    char m_text[kMaxLength];
    size_t m_length = 0;
    uint32_t m_hash;
    bool m_overlong = false;
};

}  // namespace velmara
