#pragma once
// Writes Japanese HTML pages in the style of the late 1990s: upper- or lower-case tags,
// headings, paragraphs wrapped at 60 to 200 bytes (now and then one long line), lists, tables,
// comments, <PRE> blocks, addresses with <BR>, tags spread over several lines, links with
// attributes, and character references both built in and from the entity table.

#include <string>
#include <vector>

#include "JapaneseWords.h"
#include "Random.h"

namespace velmara {

class PageWriter {
public:
    PageWriter(const JapaneseWords& words, Random& random) : m_words(words), m_random(random) {}

    // Appends one complete page to `out`. The page is at most `bytes` long and falls short of it
    // by less than one sentence, except that the frame of a page (head, title, footer) is always
    // written whole.
    void WritePage(size_t bytes, std::string& out);

private:
    using Tokens = std::vector<std::string>;

    std::string Tag(const std::string& upperText) const;
    std::string Link(const std::string& label);
    std::string Noun();
    void Sentence(Tokens& tokens);
    // Appends the tokens as source lines of 60 to 200 bytes, or all on one line.
    void Flow(const Tokens& tokens, std::string& out, bool oneLongLine);

    std::string Head();
    std::string Footer();
    std::string Block();
    std::string Heading();
    std::string Paragraph(int sentences, bool oneLongLine);
    std::string List(int depth);
    std::string Table();
    std::string Comment();
    std::string Pre();
    std::string Address();
    std::string Image();
    std::string Script();

    const JapaneseWords& m_words;
    Random& m_random;
    bool m_upperTags = true;  // chosen per page, as one author writes a whole page one way
};

}  // namespace velmara
