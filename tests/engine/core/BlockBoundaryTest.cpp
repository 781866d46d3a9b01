// The engine looks at its text 16 bytes at a time: tags, break tags and the ends of pieces must
// be found wherever they fall against those blocks, and the reader's blocks of 256 KB must not
// show in the output.

#include <string>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "core/LineText.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

using BlockBoundaryTest = EngineTest;

TEST_F(BlockBoundaryTest, TagsAndTextOfEveryLengthAtEveryOffset) {
    for (size_t before = 0; before <= 40; ++before) {
        for (size_t inside = 0; inside <= 36; ++inside) {
            const std::string text = Repeat('a', before), bold = Repeat('c', inside);
            EXPECT_EQ(Piece(text + "<b>" + bold + "</b>x"), text + bold + "x")
                << before << " " << inside;
            // A tag whose attributes run across blocks ends at its first ">".
            EXPECT_EQ(Piece(text + "<a href='" + bold + "'>x"), text + "x")
                << before << " " << inside;
            EXPECT_EQ(Piece(text + "<P>" + bold), text + "\n\n" + bold) << before << " " << inside;
        }
    }
}

TEST_F(BlockBoundaryTest, TextEndsAtItsLineWhateverFollowsInTheReadersBuffer) {
    // The line's last block reaches into the next line, whose "<" and ">" are not this line's.
    for (size_t length = 0; length <= 40; ++length) {
        const std::string text = Repeat('a', length);
        EXPECT_EQ(Convert(text + "\n<b>c\n"), text + "c") << length;
        EXPECT_EQ(Convert("<b>" + text + "\n<p>c\n"), text + "\r\n\r\nc") << length;
        EXPECT_EQ(Convert(text + "<a\n>b<i>\n"), text + "b") << length;
    }
}

TEST_F(BlockBoundaryTest, HeadsEndAtTheEndOfThePiece) {
    SetTag(m_engine, "<P", "[P]");
    for (size_t before = 0; before <= 34; ++before) {
        SetFileState(m_engine, &FileState::m_bTagOpen, false);
        EXPECT_EQ(Piece(Repeat('a', before) + "<p"), Repeat('a', before) + "[P]") << before;
        EXPECT_TRUE(m_engine.File().m_bTagOpen) << before;
        SetFileState(m_engine, &FileState::m_bTagOpen, false);
        EXPECT_EQ(Piece(Repeat('a', before) + "<"), Repeat('a', before)) << before;
    }
    // The 16 bytes after a head that fills its block do not end it.
    SetTag(m_engine, "<ABCDEFGHIJKLMNO>", "[16]");
    SetFileState(m_engine, &FileState::m_bTagOpen, false);
    EXPECT_EQ(Piece("<abcdefghijklmno>x"), "[16]x");
}

TEST_F(BlockBoundaryTest, BreakTagsInsideTagsAndCommentsSplitThem) {
    // Each case is shifted byte by byte across a block.
    struct Case {
        const char* name;
        std::string html, text;
    };
    const Case cases[] = {
        {"inside an attribute", "<a title='<br>'>x", "x"},
        {"inside a comment", "<!-- a <br> b -->c", "c"},
        {"inside a comment after a >", "<!-- a > <br> -->c", "c"},
        {"in a tag that the line ends", "x<b<br>", "x"},
        {"a break tag of its own", "x<br>y", "x\r\ny"},
        {"two break tags", "x<BR>y<br>z", "x\r\ny\r\nz"},
        {"mixed case is a table tag", "x<bR>y", "x\r\ny"},
        {"the first > after <BR ends it", "x<br a<br>y>z", "x\r\ny>z"},
    };
    for (const Case& c : cases) {
        for (size_t before = 0; before <= 20; ++before) {
            const std::string text = Repeat('t', before);
            EXPECT_EQ(Convert(text + c.html), text + c.text) << c.name << " after " << before;
        }
    }
}

TEST_F(BlockBoundaryTest, ABreakTagInsideAHeadEndsTheHead) {
    // "<p<br>" is the piece "<p" and a line feed: the head is "<P" with that line feed.
    SetTag(m_engine, "<P\n", "[cut]");
    EXPECT_EQ(Convert("<p<br>x>y"), "[cut]y");
    EXPECT_EQ(Convert(Repeat('t', 14) + "<p<br>x>y"), Repeat('t', 14) + "[cut]y");
}

TEST_F(BlockBoundaryTest, LinesOfTheLongestLengthWithTagsAtTheirEnd) {
    // 2998 bytes, line feed included, with a tag in their last block.
    for (size_t tail = 1; tail <= 20; ++tail) {
        const std::string line = Repeat('a', 2998 - tail - 4) + "<P>" + Repeat('b', tail) + "\n";
        ASSERT_EQ(line.size(), 2998u);
        EXPECT_EQ(Convert(line + "c\n"),
                  Repeat('a', 2998 - tail - 4) + "\r\n\r\n" + Repeat('b', tail) + "c")
            << tail;
    }
}

TEST(LineTextTest, TheCloseOfATagIsWhereTheSearchFromItsHeadFindsIt) {
    // CloseOfTagAt answers from the tag's first block when it can: the same ">", the same end
    // of the piece and the same bytes as the search, whatever stands inside the tag and where.
    const char* const insides[] = {"", "<", "<br", "<BR", "<bR", "<b", "-", "<!--", "\n"};
    for (const char* inside : insides) {
        for (size_t before = 0; before <= 20; ++before) {
            for (size_t after = 0; after <= 20; after += 4) {
                const std::string tag = "<a" + Repeat('c', before) + inside + Repeat('d', after);
                for (const std::string& text : {tag + ">x<y>", tag, tag + "<br>z>"}) {
                    for (size_t end = 1; end <= text.size(); end += end < 24 ? 1 : 7) {
                        for (const bool split : {false, true}) {
                            LineText fast, searched;
                            fast.Assign(text);
                            searched.Assign(text);
                            size_t fastEnd = end, searchedEnd = end;
                            const size_t gt = fast.CloseOfTagAt(0, fastEnd, split);
                            ASSERT_EQ(gt, searched.NextCloseInPiece(1, searchedEnd, split))
                                << text << " " << end << " " << split;
                            ASSERT_EQ(fastEnd, searchedEnd) << text << " " << end;
                            ASSERT_EQ(std::string_view(fast.Data(), fast.Size()),
                                      std::string_view(searched.Data(), searched.Size()))
                                << text << " " << end;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(BlockBoundaryTest, AZeroByteAfterTheReadersFirstBlock) {
    // More than one block of the reader before the line with the zero byte.
    std::string html, text;
    for (int i = 0; i < 3000; ++i) {
        html += Repeat('a', 99) + "\r\n";
        text += Repeat('a', 99);
    }
    html += std::string("b\0c<p>\r\nd\r\n", 11);
    EXPECT_EQ(Convert(html), text + "bd");
}

}  // namespace
}  // namespace velmara::test
