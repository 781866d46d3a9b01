/*
 * Writes random HTML pages in Shift-JIS, each filled up towards a requested size. WritePage
 * settles the tag case, makes the head and footer, then adds blocks while they fit. Block chooses
 * among the builders; running text is gathered by Sentence as tokens, which Flow joins into lines,
 * breaking only between tokens. Tags go through Tag, which applies the page's case, except for a
 * few pieces written out by hand. The choices draw on the one m_random, so adding, dropping or
 * moving a draw changes what the later draws are used for.
 */
#include "PageWriter.h"

#include "SjisText.h"

namespace velmara {

namespace {

// Being a char pointer, it can be joined with + only to a std::string, not to a literal. Its two
// bytes count towards the page size.
constexpr const char* kEol = "\r\n";

}  // namespace

// Takes the tag without its angle brackets, names in upper case. On a lower-case page TD
// ALIGN=right comes out as <td align=right>, while the value in HREF="..." keeps its case.
std::string PageWriter::Tag(const std::string& upperText) const {
    std::string text = "<" + upperText + ">";
    if (m_upperTags) return text;
    // Lower-case names and bare values; quoted values (URLs, ALT texts) stay as written.
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The second byte of a double-byte character can lie in the range of A to Z, and adding 32
        // to it would make another character. So the pair is stepped over whole.
        if (IsSjisLeadByte(c)) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c >= 'A' && c <= 'Z') {
            text[i] = static_cast<char>(c + 32);
        }
    }
    return text;
}

// The label is joined on outside Tag, so its bytes are never changed, whatever the page's tag
// case.
std::string PageWriter::Link(const std::string& label) {
    std::string href;
    switch (m_random.Below(4)) {
        case 0:
            href = "../sec" + std::to_string(m_random.Between(10, 29)) + "/page" +
                   std::to_string(m_random.Between(100, 199)) + ".htm";
            break;
        case 1:
            href = "index.htm#sec" + std::to_string(m_random.Between(1, 9));
            break;
        case 2:
            href = "http://www.example.co.jp/~user" + std::to_string(m_random.Between(1, 99)) +
                   "/diary/98" + std::to_string(m_random.Between(10, 12)) + ".html";
            break;
        default:
            href = "mailto:info@example.ne.jp";
            break;
    }
    std::string attributes = "A HREF=\"" + href + "\"";
    if (m_random.Percent(30)) attributes += " TARGET=\"_top\"";
    return Tag(attributes) + label + Tag("/A");
}

// The limits are cumulative: a kind of 17 fails the test for 16 and passes the one for 20, so it
// gives a link, as do 16, 18 and 19. A new form needs its share taken from a neighbour or from the
// plain nouns at the end.
std::string PageWriter::Noun() {
    const int kind = m_random.Below(100);
    if (kind < 6) return " " + m_random.Pick(m_words.ascii) + " ";
    if (kind < 10) return m_random.Pick(m_words.halfWidth);
    if (kind < 12) return " " + m_random.Pick(m_words.accented) + " ";
    const std::string& noun = m_random.Pick(m_words.nouns);
    if (kind < 16) return m_words.openQuote + noun + m_words.closeQuote;
    if (kind < 20) return Link(noun);
    if (kind < 23) return Tag("B") + noun + Tag("/B");
    if (kind < 25) return Tag("FONT COLOR=\"#CC0000\"") + noun + Tag("/FONT");
    return noun;
}

// Each push is a unit that Flow will not split, so a link or a bold noun stays on one line with
// its tags. With one clause the result is still noun, particle, noun, ending.
void PageWriter::Sentence(Tokens& tokens) {
    if (m_random.Percent(20)) tokens.push_back(m_random.Pick(m_words.openers));
    const int clauses = m_random.Between(1, 4);
    for (int i = 0; i < clauses; ++i) {
        tokens.push_back(Noun());
        tokens.push_back(m_random.Pick(m_words.particles));
        if (m_random.Percent(4)) tokens.push_back(m_random.Pick(m_words.builtinRefs));
        // Only between clauses: after the last one the closing noun follows directly.
        if (i + 1 < clauses && m_random.Percent(30)) tokens.push_back(m_words.comma);
    }
    tokens.push_back(Noun());
    tokens.push_back(m_random.Pick(m_words.endings));
    if (m_random.Percent(5)) tokens.push_back(Tag("BR"));
}

// Widths are in bytes, not characters, and are drawn anew for each line. With a width of 60 and 55
// bytes on the line, a token of 8 bytes goes to the next line.
void PageWriter::Flow(const Tokens& tokens, std::string& out, bool oneLongLine) {
    size_t width = static_cast<size_t>(m_random.Between(60, 200));
    size_t lineBytes = 0;
    for (const std::string& token : tokens) {
        // Without the lineBytes > 0 test, a token longer than the width would put an empty line
        // before itself. As it is, such a token gets an overlong line of its own.
        if (!oneLongLine && lineBytes > 0 && lineBytes + token.size() > width) {
            out += kEol;
            lineBytes = 0;
            width = static_cast<size_t>(m_random.Between(60, 200));
        }
        out += token;
        lineBytes += token.size();
    }
    out += kEol;
}

std::string PageWriter::Head() {
    std::string title = m_random.Pick(m_words.nouns) + m_random.Pick(m_words.particles) +
                        m_random.Pick(m_words.nouns);
    std::string head;
    // Written without Tag, so the declaration keeps its case on lower-case pages too.
    head += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">";
    head += kEol + Tag("HTML") + kEol + Tag("HEAD") + kEol;
    head += Tag("META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\"") + kEol;
    head += Tag("TITLE") + title + Tag("/TITLE") + kEol + Tag("/HEAD") + kEol;
    head +=
        Tag("BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\"") + kEol;
    head += Tag("H1 ALIGN=\"center\"") + title + Tag("/H1") + kEol;
    return head;
}

std::string PageWriter::Footer() {
    std::string footer = Tag("HR") + kEol + Address();
    footer += Tag("/BODY") + kEol + Tag("/HTML") + kEol;
    return footer;
}

std::string PageWriter::Heading() {
    const std::string level = std::to_string(m_random.Between(2, 4));
    std::string heading = Tag("H" + level) + m_random.Pick(m_words.nouns) +
                          m_random.Pick(m_words.particles) + m_random.Pick(m_words.nouns);
    return heading + Tag("/H" + level) + kEol;
}

// The opening tag is the first token and so shares its line with the text. The end tag, optional
// in HTML, is left out about half the time.
std::string PageWriter::Paragraph(int sentences, bool oneLongLine) {
    Tokens tokens{m_random.Percent(15) ? Tag("P ALIGN=\"center\"") : Tag("P")};
    for (int i = 0; i < sentences; ++i) Sentence(tokens);
    if (m_random.Percent(50)) tokens.push_back(Tag("/P"));
    std::string text;
    Flow(tokens, text, oneLongLine);
    return text;
}

std::string PageWriter::List(int depth) {
    const bool ordered = m_random.Percent(40);
    const std::string name = ordered ? "OL" : "UL";
    std::string list = Tag(name) + kEol;
    const int items = m_random.Between(3, 8);
    for (int i = 0; i < items; ++i) {
        Tokens tokens{Tag("LI")};
        const int sentences = m_random.Between(1, 2);
        for (int s = 0; s < sentences; ++s) Sentence(tokens);
        Flow(tokens, list, false);
        // The nested list stands before the next LI and so belongs to the current item. The depth
        // test ends the recursion: depths 0, 1 and 2 give at most three levels.
        if (depth < 2 && m_random.Percent(10)) list += List(depth + 1);
    }
    return list + Tag("/" + name) + kEol;
}

std::string PageWriter::Table() {
    std::string table = Tag("TABLE BORDER=\"1\" CELLPADDING=\"4\" WIDTH=\"90%\"") + kEol;
    const int columns = m_random.Between(2, 4);
    const int rows = m_random.Between(2, 6);
    // Drawn once, so all rows of a table are laid out alike: either a row on one line or each cell
    // on a line of its own.
    const bool cellPerLine = m_random.Percent(40);
    for (int r = 0; r < rows; ++r) {
        std::string row = Tag("TR");
        for (int c = 0; c < columns; ++c) {
            if (cellPerLine) row += kEol;
            const std::string cell = r == 0 ? "TH" : (c == columns - 1 ? "TD ALIGN=right" : "TD");
            std::string content = m_random.Pick(m_words.nouns);
            // Below the header row the last column holds a price: 12 and 345 give "12,345&nbsp;"
            // and the yen word. Starting the second draw at 100 keeps three digits after the comma
            // without padding.
            if (r > 0 && c == columns - 1)
                content = std::to_string(m_random.Between(1, 99)) + "," +
                          std::to_string(m_random.Between(100, 999)) + "&nbsp;" + m_words.yen;
            else if (r > 0 && m_random.Percent(20))
                content += m_random.Pick(m_words.builtinRefs);
            row += Tag(cell) + content + Tag(r == 0 ? "/TH" : "/TD");
        }
        table += row + Tag("/TR") + kEol;
    }
    return table + Tag("/TABLE") + kEol;
}

// Either a dated comment on one line or one running over several lines. Months from 10 and days
// from 10 to 28 need no zero padding and exist in every month.
std::string PageWriter::Comment() {
    if (m_random.Percent(60))
        return "<!-- " + m_random.Pick(m_words.nouns) + " 1998/" +
               std::to_string(m_random.Between(10, 12)) + "/" +
               std::to_string(m_random.Between(10, 28)) + " -->" + kEol;
    std::string comment = "<!--";
    comment += kEol;
    const int lines = m_random.Between(1, 4);
    for (int i = 0; i < lines; ++i) {
        comment += "  " + m_random.Pick(m_words.nouns) + m_random.Pick(m_words.particles) +
                   m_random.Pick(m_words.nouns) + m_random.Pick(m_words.endings) + kEol;
    }
    return comment + "-->" + kEol;
}

std::string PageWriter::Pre() {
    std::string pre = Tag("PRE") + kEol;
    const int lines = m_random.Between(3, 10);
    for (int i = 0; i < lines; ++i) {
        std::string line = "  " + m_random.Pick(m_words.nouns);
        // Pads the first column to 24 bytes: a line of 14 bytes gets 10 spaces. One of 24 or more
        // still gets a single space, so the two words never touch.
        line.append(line.size() < 24 ? 24 - line.size() : 1, ' ');
        line += m_random.Pick(m_words.ascii);
        // The character references make the brackets text; plain ones would turn the word into a
        // tag.
        if (m_random.Percent(20)) line += " &lt;" + m_random.Pick(m_words.halfWidth) + "&gt;";
        pre += line + kEol;
    }
    return pre + Tag("/PRE") + kEol;
}

std::string PageWriter::Address() {
    std::string address = Tag("ADDRESS") + m_random.Pick(m_words.nouns) + Tag("BR") + kEol;
    address += m_random.Pick(m_words.places) + Tag("BR") + kEol;
    address += "TEL 0" + std::to_string(m_random.Between(3, 9)) + "-" +
               std::to_string(m_random.Between(1000, 9999)) + "-" +
               std::to_string(m_random.Between(1000, 9999)) + Tag("BR") + kEol;
    address += "Copyright &copy; 1998 Example Co., Ltd. All rights reserved." + Tag("/ADDRESS");
    return address + kEol;
}

std::string PageWriter::Image() {
    const std::string source = "images/photo" + std::to_string(m_random.Between(10, 99)) + ".gif";
    const std::string alt =
        m_random.Pick(m_words.nouns) + m_words.dash + m_random.Pick(m_words.nouns);
    if (m_random.Percent(50)) {
        // The tag opens a line and closes two lines below.
        std::string image = Tag("IMG SRC=\"" + source + "\"");
        // Takes off the closing bracket that Tag added, so that more attributes can follow on the
        // next lines; the bracket is then written by hand after ALT. Those attributes bypass Tag
        // and stay in upper case on every page.
        image.pop_back();
        return image + kEol + "  WIDTH=\"320\" HEIGHT=\"240\"" + kEol + "  ALT=\"" + alt + "\">" +
               kEol;
    }
    // The tag opens in the middle of a line.
    std::string link = Tag("A HREF=\"" + source + "\"");
    // The bracket is removed here as well and comes back after TARGET, so the line break falls
    // inside the tag.
    link.pop_back();
    return m_random.Pick(m_words.nouns) + m_words.comma + link + kEol + "  TARGET=\"_blank\">" +
           alt + Tag("/A") + kEol;
}

// The HTML comment hides the code from browsers that do not know SCRIPT, and its end sits behind
// // so that JavaScript skips it. A noun whose last byte is 0x5C puts that byte right before the
// closing quote, where a byte-wise scan sees an escape.
std::string PageWriter::Script() {
    std::string script = Tag("SCRIPT LANGUAGE=\"JavaScript\"") + kEol + "<!--" + kEol;
    script += "document.write(\"" + m_random.Pick(m_words.nouns) + "\");" + kEol;
    return script + "// -->" + kEol + Tag("/SCRIPT") + kEol;
}

// Cumulative limits again: a kind of 75 fails the test for 74 and passes the one for 78, so it
// gives a PRE block. Paragraphs take 40 of the hundred values, a script only one.
std::string PageWriter::Block() {
    const int kind = m_random.Below(100);
    if (kind < 40) {
        // Now and then a paragraph written without line breaks, as some editors save them.
        if (m_random.Percent(3)) return Paragraph(m_random.Between(15, 80), true);
        return Paragraph(m_random.Between(1, 8), false);
    }
    if (kind < 50) return Heading();
    if (kind < 60) return List(0);
    if (kind < 67) return Table();
    if (kind < 74) return Comment();
    if (kind < 78) return Pre();
    if (kind < 84) return Image();
    if (kind < 88) return Tag(m_random.Percent(50) ? "HR" : "HR SIZE=2 NOSHADE") + kEol;
    if (kind < 93) {
        std::string bar = Link(m_random.Pick(m_words.nouns));
        for (int i = 0; i < 3; ++i) bar += " | " + Link(m_random.Pick(m_words.nouns));
        return bar + Tag("BR") + kEol;
    }
    if (kind < 94) return Script();
    return Address();
}

// Appends to out, which may already hold text, so sizes are measured from start. The tag case must
// be drawn before Head and Footer, as every Tag call reads it.
void PageWriter::WritePage(size_t bytes, std::string& out) {
    m_upperTags = m_random.Percent(60);
    const size_t start = out.size();
    out += Head();
    // Made ahead of the blocks because room() has to set its size aside.
    const std::string footer = Footer();
    auto room = [&] {
        const size_t used = out.size() - start + footer.size();
        // Sizes are unsigned, so the test prevents a wrap to a huge room. If head and footer alone
        // exceed bytes, nothing is added between them and the page is longer than asked.
        return used < bytes ? bytes - used : 0;
    };
    // Whole blocks while they fit, then single sentences to close the gap.
    for (int misses = 0; misses < 8;) {
        const std::string block = Block();
        if (block.size() <= room()) {
            out += block;
        } else {
            ++misses;
        }
    }
    // Stops at an exact fit or after 16 misses, so a small gap may remain, but these additions
    // never take the page past bytes.
    for (int misses = 0; misses < 16 && room() > 0;) {
        const std::string block = Paragraph(1, false);
        if (block.size() <= room()) {
            out += block;
        } else {
            ++misses;
        }
    }
    out += footer;
}

}  // namespace velmara
