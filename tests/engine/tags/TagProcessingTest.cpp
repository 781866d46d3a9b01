// Tag processing within one piece: tag heads, the delete-mode table, comments, <PRE>, and tags
// left open at the end of a piece.

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "tags/TagHead.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

TEST(TagHead, IsTheUpperCasedTextUpToTheFirstDelimiter) {
    struct Case {
        std::string_view text;
        std::string_view head;
    };
    const Case cases[] = {
        {"<p>", "<P>"},
        {"<p align=center>", "<P"},
        {"</h1 >", "</H1"},
        {"<br>", "<BR>"},
        {"<hr\tsize=2>", "<HR\t"},
        {"<P\nclass=x>", "<P\n"},
        {"<P\rclass=x>", "<P\r"},
        {"< b>", "<"},
        {"<", "<"},
        {"<abc", "<ABC"},                         // the end of the text ends the head too
        {std::string_view("<ab\0c>", 6), "<AB"},  // as does a NUL byte
        {"<!--x-->", "<!--X-->"},
        {"<a_b-1>", "<A_B-1>"},
        {"<\x82\xA0z>", "<\x82\xA0Z>"},  // only a to z change, byte by byte
        {"<{|}~>", "<{|}~>"},
        // Control bytes other than TAB, LF and CR are part of the head, in and past its first
        // 16 bytes.
        {"<a\x01"
         "b>",
         "<A\x01"
         "B>"},
        {"<a\x02\x1F\x7F>", "<A\x02\x1F\x7F>"},
        {"<abcdefghijklmnopq\x01r>", "<ABCDEFGHIJKLMNOPQ\x01R>"},
    };
    for (const Case& c : cases) {
        const TagHead head(c.text, 0);
        EXPECT_EQ(head.Text(), c.head) << c.text;
        EXPECT_FALSE(head.Overlong()) << c.text;
    }
    EXPECT_EQ(TagHead("text <b>more", 5).Text(), "<B>");
}

TEST(TagHead, NameRunsFromAfterTheOpeningToASlashOrTheDelimiter) {
    struct Case {
        std::string_view text;
        std::string_view name;
    };
    // Each kind of case within the first 16 bytes and past them (the head read byte by byte).
    const Case cases[] = {
        {"<p>", "P"},
        {"<p align=center>", "P"},
        {"</h1 >", "H1"},
        {"<br/>", "BR"},
        {"<br />", "BR"},
        {"</a/b>", "A"},
        {"<a/b/c>", "A"},
        {"<hr\tsize=2>", "HR"},
        {"<P\nclass=x>", "P"},
        {"<P\rclass=x>", "P"},
        {"<abc", "ABC"},
        {"</abc", "ABC"},
        {std::string_view("<ab\0c/>", 7), "AB"},
        {"<a\tb/>", "A"},
        {"<abcdefghijklmnopqrst\tx/>", "ABCDEFGHIJKLMNOPQRST"},
        {"<\x82\xA0z>", "\x82\xA0Z"},
        {"<a\x01"
         "b/>",
         "A\x01"
         "B"},
        {"<abcdefghijklmno>", "ABCDEFGHIJKLMNO"},
        {"<abcdefghijklmnop>", "ABCDEFGHIJKLMNOP"},
        {"</abcdefghijklmnopqrst>", "ABCDEFGHIJKLMNOPQRST"},
        {"<abcdefghijklmnopqrst/>", "ABCDEFGHIJKLMNOPQRST"},
        {"<abcdefghijklmn/opqrst>", "ABCDEFGHIJKLMN"},
        {"<abcdefghijklmnopq\x01r x>", "ABCDEFGHIJKLMNOPQ\x01R"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagHead(c.text, 0).Name(), c.name) << c.text;
        // The same head in a longer text, padded past its end as the scanner reads it.
        const std::string padded = "x " + std::string(c.text) + std::string(16, '\0');
        const TagHead inText =
            TagHead::InPaddedText(padded.data() + 2, padded.data() + 2 + c.text.size());
        EXPECT_EQ(inText.Name(), c.name) << c.text;
    }
    // An overlong head's name is cut where its kept bytes end.
    const TagHead overlong("<" + std::string(300, 'q') + ">", 0);
    EXPECT_EQ(overlong.Name(), std::string(TagHead::kMaxLength - 1, 'Q'));
}

TEST(TagHead, LongHeadsAreCutAndNeverLookedUp) {
    // 255 bytes fit; one more and the head is marked overlong but keeps its first bytes.
    const std::string fits = "<" + std::string(253, 'x') + ">";
    EXPECT_EQ(TagHead(fits, 0).Text(), "<" + std::string(253, 'X') + ">");
    EXPECT_FALSE(TagHead(fits, 0).Overlong());
    // A space delimiter is not part of the head, so it does not count against the bound.
    EXPECT_FALSE(TagHead("<" + std::string(254, 'x') + " y>", 0).Overlong());

    const std::string tooLong = "<" + std::string(254, 'x') + ">";
    EXPECT_TRUE(TagHead(tooLong, 0).Overlong());
    const std::string line = "<ul" + std::string(2990, 'y');
    const TagHead head(line, 0);
    EXPECT_TRUE(head.Overlong());
    EXPECT_EQ(head.Text().size(), TagHead::kMaxLength);
    EXPECT_TRUE(head.StartsWith("<ULYY"));
}

using TagProcessingTest = EngineTest;

TEST_F(TagProcessingTest, DeleteTableHoldsItsFiftyOneEntries) {
    const std::string_view lineFeed[] = {
        "<BLOCKQUOTE>", "</BLOCKQUOTE>", "<FORM", "<HR>",     "<HR",      "<H1>",       "<H2>",
        "<H3>",         "<H4>",          "<H5>",  "<H6>",     "<H1",      "<H2",        "<H3",
        "<H4",          "<H5",           "<H6",   "</H1>",    "</H2>",    "</H3>",      "</H4>",
        "</H5>",        "</H6>",         "<PRE>", "</PRE>",   "<SOURCE>", "<SCRIPT",    "<S1>",
        "<S2>",         "<S3>",          "<S4>",  "<S5>",     "<S6>",     "<S7>",       "<S8>",
        "<BR>",         "<BQ>",          "</BQ>", "</TITLE>", "<OPTION>", "</CAPTION>", "</TR>",
        "<TR>",         "<TR",           "<DL>",  "<DT>",     "<DL",      "<DT",        "</UL>"};
    SetTag(m_engine, "<B>", "stale");
    SetOption(m_engine, &RunOptions::m_tagTable, DeleteTable());
    EXPECT_EQ(m_engine.Options().m_tagTable.Size(), 51u);
    for (std::string_view head : lineFeed) {
        const std::string* value = m_engine.Options().m_tagTable.Find(head);
        ASSERT_NE(value, nullptr) << head;
        EXPECT_EQ(*value, "\n") << head;
    }
    for (std::string_view head : {"<P>", "</P>"}) {
        ASSERT_NE(m_engine.Options().m_tagTable.Find(head), nullptr) << head;
        EXPECT_EQ(*m_engine.Options().m_tagTable.Find(head), "\n\n") << head;
    }
    for (std::string_view head : {"<B>", "<P", "<FORM>", "<SCRIPT>", "<LI>", "<UL>", "<OL>",
                                  "</OL>", "<TITLE>", "<br>", "<hr>", "<TD>"})
        EXPECT_EQ(m_engine.Options().m_tagTable.Find(head), nullptr) << head;
}

TEST_F(TagProcessingTest, ConvertsPiecesInDeleteMode) {
    struct Case {
        std::string_view piece;
        std::string_view text;
    };
    const Case cases[] = {
        {"<H1>Title</H1>", "\nTitle\n"},
        {"<h1 align=center>Title</h1>", "\nTitle\n"},
        {"<h1>Title</h1 >", "\nTitle"},  // "</H1" is not in the table
        {"<P>", "\n\n"},
        {"<p>x</P>", "\n\nx\n\n"},
        {"<P ALIGN=CENTER>", ""},
        {"<B>bold</B>", "bold"},
        {"<A HREF='x>y'>link</A>", "y'>link"},
        {"<!-- comment --> text", " text"},
        {"<!->x", "x"},  // the comment's end is searched from the byte after its "<"
        {"<!-- a > b -->c", "c"},
        {"<!-- x --><P>", "\n\n"},
        {"a-b<B-x>c", "a-bc"},  // an ordinary tag ends at ">" even when it holds "-"
        {"<SCRIPT LANGUAGE=x>", "\n"},
        {"<SCRIPT>code</SCRIPT>", "code"},
        {"<FORM>", ""},
        {"<form action=x>", "\n"},
        {"<P\tclass=x>", ""},
        {"<HR>", "\n"},
        {"<hr size=2>", "\n"},
        {"<HR\tsize=2>", ""},
        {"<TITLE>t</TITLE>", "t\n"},
        {"<TR><td>a</td></tr>", "\na\n"},
        {"<DL><DT>x<DD>y</DL>", "\n\nxy"},
        {"<BLOCKQUOTE>q</blockquote>", "\nq\n"},
        {"<PRE>x</PRE>", "x"},
        {"<S1>a<s8>", "\na\n"},
        {"x<>y", "xy"},
        {"\x95\x5C<B>\x82\xA0</B>", "\x95\x5C\x82\xA0"},
        {"no tags at all", "no tags at all"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Piece(c.piece), c.text) << c.piece;
        EXPECT_FALSE(m_engine.File().m_bTagOpen) << c.piece;
        EXPECT_FALSE(m_engine.File().m_bInComment) << c.piece;
        SetFileState(m_engine, &FileState::m_bInPre, false);
    }
}

TEST_F(TagProcessingTest, PreStateNeedsTheExactHeads) {
    EXPECT_EQ(Piece("<PRE WIDTH=80>x"), "x");
    EXPECT_FALSE(m_engine.File().m_bInPre);
    EXPECT_EQ(Piece("<pre>x"), "x");
    EXPECT_TRUE(m_engine.File().m_bInPre);
    EXPECT_EQ(Piece("</PRE WIDTH=80>"), "");
    EXPECT_TRUE(m_engine.File().m_bInPre);
    EXPECT_EQ(Piece("y</pre>"), "y");
    EXPECT_FALSE(m_engine.File().m_bInPre);
}

TEST_F(TagProcessingTest, TagsLeftOpenSwallowTheRestOfThePiece) {
    // "a < b" opens a tag; the next piece resumes after its first ">".
    EXPECT_EQ(Piece("a < b"), "a ");
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    EXPECT_EQ(Piece("no end here"), "");
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    EXPECT_EQ(Piece("c > d<B>e"), " de");
    EXPECT_FALSE(m_engine.File().m_bTagOpen);

    EXPECT_EQ(Piece("a<B>b<I"), "ab");
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    SetFileState(m_engine, &FileState::m_bTagOpen, false);

    // A comment left open sets both states; a later piece ends the open tag at its first ">",
    // but the comment state stays, so the next tag ends only at a "->".
    EXPECT_EQ(Piece("x<!-- start"), "x");
    EXPECT_TRUE(m_engine.File().m_bInComment);
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    EXPECT_EQ(Piece("more > y"), " y");
    EXPECT_FALSE(m_engine.File().m_bTagOpen);
    EXPECT_TRUE(m_engine.File().m_bInComment);
    EXPECT_EQ(Piece("<B>z->w"), "w");
    EXPECT_FALSE(m_engine.File().m_bInComment);
}

TEST_F(TagProcessingTest, PumpsTwicePerClosedTag) {
    int calls = 0;
    m_screen.SetPump([](void* n) { ++*static_cast<int*>(n); }, &calls);
    Piece("a<B>b<I>c");
    EXPECT_EQ(calls, 4);
    calls = 0;
    Piece("a<B");
    EXPECT_EQ(calls, 1);
}

TEST_F(TagProcessingTest, VeryLongTagNamesAreNotFoundButStillEnd) {
    // A "<" followed by a whole line without a delimiter.
    const std::string name(2990, 'p');
    EXPECT_EQ(Piece("a<" + name), "a");
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    SetFileState(m_engine, &FileState::m_bTagOpen, false);
    EXPECT_EQ(Piece("a<" + name + ">b"), "ab");
    // A table entry longer than the head bound is never matched, even by a head that begins
    // with it.
    const std::string longHead = "<" + std::string(300, 'Q') + ">";
    SetTag(m_engine, longHead, "found");
    SetTag(m_engine, longHead.substr(0, TagHead::kMaxLength), "cut");
    EXPECT_EQ(Piece(longHead + "x"), "x");
    // The prefix tests still see the head's first bytes: an overlong "<UL..." opens a list.
    SetOption(m_engine, &RunOptions::m_bIndent, 1);
    EXPECT_EQ(Piece("<ul" + name + ">"), "");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 1);
}

}  // namespace
}  // namespace velmara::test
