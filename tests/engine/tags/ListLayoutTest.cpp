// List layout: nesting depth, indentation and the numbers of ordered lists, through ListLayout
// alone and inside the tag walk.

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "TagReplacements.h"
#include "tags/ListLayout.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

class ListLayoutTest : public EngineTest {
protected:
    void Options(int indent, int num, int cols) {
        SetOption(m_engine, &RunOptions::m_bIndent, indent);
        SetOption(m_engine, &RunOptions::m_bNum, num);
        SetOption(m_engine, &RunOptions::m_nIndentCols, cols);
    }
    std::string Repeat(std::string_view text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    }
};

TEST_F(ListLayoutTest, IndentsAndNumbersItems) {
    struct Case {
        int indent, num, cols;
        std::string_view piece;
        std::string_view text;
    };
    const Case cases[] = {
        {1, 1, 2, "<OL><LI>a<LI>b</OL>", "\n  1.a\n  2.b"},
        {1, 0, 2, "<UL><LI>a<LI>b</UL>", "ab\n"},
        {0, 1, 2, "<OL><LI>a</OL><UL><LI>b</UL>", "\n1.ab\n"},
        {1, 1, 2, "<OL><LI>a<OL><LI>b<LI>c</OL><LI>d</OL>", "\n  1.a\n    1.b\n    2.c\n  2.d"},
        {1, 1, 2, "<OL><LI>a<UL><LI>b</UL><LI>c</OL>", "\n  1.ab\n\n  2.c"},
        {1, 1, 3, "<ol type=a><li value=5>x</ol>", "\n   1.x"},
        {1, 1, 0, "<OL><LI>a</OL>", "\n1.a"},
        {1, 1, -4, "<OL><LI>a</OL>", "\n1.a"},
        {0, 0, 2, "<OL><LI>a</OL>", "a"},
        // Without the depth count both lists use level 0: the inner one restarts the numbers
        // and its closing ends the numbering of the outer one.
        {0, 1, 2, "<OL><LI>a<OL><LI>b</OL><LI>c</OL>", "\n1.a\n1.bc"},
    };
    for (const Case& c : cases) {
        Options(c.indent, c.num, c.cols);
        EXPECT_EQ(Piece(c.piece), c.text) << c.piece;
        EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 0) << c.piece;
    }
}

TEST_F(ListLayoutTest, ALessThanCutOffFromItsItemByThePiecesEndBeginsNoItem) {
    Options(1, 1, 2);
    // "<LI>" whole in the first 2998-byte piece, then with its "<" as that piece's last byte:
    // the head is "<" alone, and the "LI>" of the next piece ends a tag left open.
    EXPECT_EQ(Convert("<OL>" + std::string(2990, 'a') + "<LI>x</OL>\n"),
              std::string(2990, 'a') + "\r\n  1.x");
    EXPECT_EQ(Convert("<OL>" + std::string(2993, 'a') + "<LI>x</OL>\n"),
              std::string(2993, 'a') + "x");
}

TEST_F(ListLayoutTest, NumbersCountOnPastNine) {
    Options(0, 1, 2);
    EXPECT_EQ(Piece("<OL>" + Repeat("<LI>", 11) + "</OL>"),
              "\n1.\n2.\n3.\n4.\n5.\n6.\n7.\n8.\n9.\n10.\n11.");
}

TEST_F(ListLayoutTest, PlacesTheItemTextAfterTheIndentation) {
    Put("G", "<LI>", "\\n\x81\x45");  // a line feed and the middle dot
    Put("G", "UserDef0", "<LI|");
    Put("G", "<LI", "\\na\\nb");
    SetOption(m_engine, &RunOptions::m_tagTable,
              ReplaceTable(ReadTagReplacements(m_settings, "G")));
    Options(1, 0, 2);
    EXPECT_EQ(Piece("<UL><LI>x</UL>"), "\n  \x81\x45x\n");
    EXPECT_EQ(Piece("<UL><UL><LI class=y>x</UL></UL>"), "\na\n    bx\n\n");
    EXPECT_EQ(Piece("<LI>x"), "\n\x81\x45x");  // depth 0: no indentation

    Put("G", "<LI>", "*");
    SetOption(m_engine, &RunOptions::m_tagTable,
              ReplaceTable(ReadTagReplacements(m_settings, "G")));
    EXPECT_EQ(Piece("<UL><LI>x</UL>"), "  *x\n");
    // A numbered item writes its number instead of the text.
    Options(1, 1, 2);
    EXPECT_EQ(Piece("<OL><LI>x</OL>"), "\n  1.x");
}

TEST_F(ListLayoutTest, DepthBeyondTheTableIsClamped) {
    Options(1, 1, 1);
    // 60 lists deep: the level used is 50.
    EXPECT_EQ(Piece(Repeat("<UL>", 59) + "<OL><LI>x"), "\n" + std::string(50, ' ') + "1.x");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 60);
    // Every level beyond 50 shares the last entry of the table.
    EXPECT_EQ(Piece("<OL><LI>y"), "\n" + std::string(50, ' ') + "1.y");
    EXPECT_EQ(Piece("</OL><LI>z"), "z");  // the shared entry was cleared
    EXPECT_EQ(Piece("</OL>" + Repeat("</UL>", 59)), Repeat("\n", 59));
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 0);

    // More closings than openings: the depth goes below 0, the level stays 0.
    EXPECT_EQ(Piece("</UL></UL></OL>"), "\n\n");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, -3);
    EXPECT_EQ(Piece("<OL><LI>a<LI>b"), "\n1.a\n2.b");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, -2);
}

// <LI> on its own, with the state set by hand: the text the item writes.
std::string Item(ListState& state, ListOptions options, const TagTable& table) {
    static const char kText[32] = "<LI>";  // readable past the tag, as a line's text is
    PieceOutput output;
    output.StartPiece(0);
    ListLayout(state, options).Item(TagHead::InPaddedText(kText, kText + 4), table, output);
    return std::string(output.Piece());
}

TEST(ListLayoutAlone, NumberedItemsCountToTheEndOf16Bits) {
    ListState state;
    state.m_nDepth = 1;
    state.m_numbered[1] = true;
    state.m_nextNumber[1] = 32766;
    const TagTable table = DeleteTable();
    EXPECT_EQ(Item(state, {true, true, 2}, table), "\n  32766.");
    EXPECT_EQ(Item(state, {true, true, 2}, table), "\n  32767.");
    EXPECT_EQ(Item(state, {true, true, 2}, table), "\n  32767.");
    // An unnumbered level writes the table's value (none in the delete table).
    state.m_numbered[1] = false;
    EXPECT_EQ(Item(state, {true, true, 2}, table), "");
}

TEST(ListLayoutAlone, DepthStopsAtTheEndsOf16Bits) {
    ListState state;
    state.m_nDepth = 32766;
    const ListOptions options{true, false, 2};
    ListLayout lists(state, options);
    lists.OpenUnordered();
    lists.OpenOrdered();
    lists.OpenUnordered();
    EXPECT_EQ(state.m_nDepth, 32767);
    state.m_nDepth = -32767;
    lists.CloseUnordered();
    lists.CloseOrdered();
    lists.CloseUnordered();
    EXPECT_EQ(state.m_nDepth, -32768);
    // Without the depth count the list tags leave it alone.
    const ListOptions flatOptions{false, false, 2};
    ListLayout flat(state, flatOptions);
    flat.OpenUnordered();
    flat.OpenOrdered();
    EXPECT_EQ(state.m_nDepth, -32768);
}

TEST(ListLayoutAlone, NumbersEachLevelAndSharesTheLastBeyondTheTable) {
    ListState state;
    const ListOptions options{true, true, 1};
    ListLayout lists(state, options);
    lists.OpenOrdered();
    lists.OpenOrdered();
    EXPECT_TRUE(state.m_numbered[2]);
    EXPECT_EQ(state.m_nextNumber[2], 1);
    lists.CloseOrdered();
    // The level just closed stops numbering; the outer one is untouched.
    EXPECT_FALSE(state.m_numbered[2]);
    EXPECT_EQ(state.m_nextNumber[2], 0);
    EXPECT_TRUE(state.m_numbered[1]);
    // Every level past kMaxListDepth uses the last entry.
    EXPECT_EQ(ListLayout::Level(kMaxListDepth + 10), kMaxListDepth);
    EXPECT_EQ(ListLayout::Level(-3), 0);
    state.m_nDepth = kMaxListDepth + 10;
    lists.OpenOrdered();
    EXPECT_TRUE(state.m_numbered[kMaxListDepth]);
    state.m_nextNumber[kMaxListDepth] = 32766;
    lists.CloseOrdered();
    EXPECT_FALSE(state.m_numbered[kMaxListDepth]);  // the shared entry is cleared
}

TEST_F(ListLayoutTest, IndentationIsBoundedForHugeColumnCounts) {
    Options(1, 1, 32767);
    EXPECT_EQ(Piece("<OL><LI>x"), "\n" + std::string(5999, ' ') + "1.x");
    EXPECT_EQ(Piece(Repeat("<OL>", 49) + "<LI>y"), "\n" + std::string(5999, ' ') + "1.y");
    Options(1, 1, 100);
    EXPECT_EQ(Piece("<LI>z"), "\n" + std::string(5000, ' ') + "2.z");
}

TEST_F(ListLayoutTest, DepthAndNumbersStartAfreshInEveryFile) {
    Options(1, 1, 2);
    EXPECT_EQ(Convert("<OL><LI>a"), "\r\n  1.a");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 1);
    EXPECT_EQ(Convert("<LI>b</OL>"), "b");  // as alone: outside any list
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, -1);
    EXPECT_EQ(Convert("<OL><LI>c"), "\r\n  1.c");
}

}  // namespace
}  // namespace velmara::test
