// The wrap with 禁則処理 and the aligned tables inside a conversion with the HTML switch: each line
// is decoded before it is measured, held whole across the pieces of a long source line, and laid
// out by its kind (a <PRE> line as it stands, a list item's further lines under its text).

#include <string>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "IconvText.h"

namespace velmara::test {
namespace {

std::string Sjis(const std::string& utf8) { return IconvText("CP932", "UTF-8", utf8).value_or(""); }

class LaidLinesTest : public EngineTest {
protected:
    LaidLinesTest() { SetOption(m_engine, &RunOptions::m_bHtml, true); }
    void Wrap(int columns) { SetOption(m_engine, &RunOptions::m_nKinsokuWrap, columns); }
    void Align() { SetOption(m_engine, &RunOptions::m_tables, TableLayout::kAligned); }
    void References() { SetOption(m_engine, &RunOptions::m_bConv2Norm, true); }
    // The output as UTF-8 with LF line ends, for readable expectations.
    std::string Laid(const std::string& html) {
        std::string text = IconvText("UTF-8", "CP932", Convert(Sjis(html))).value_or("?");
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
        return text;
    }
};

TEST_F(LaidLinesTest, TheWrapMeasuresLinesWithTheirReferencesDecoded) {
    Wrap(8);
    References();
    // Read undecoded, "&amp;&amp;" alone would be ten columns.
    EXPECT_EQ(Laid("<p>&amp;&amp; &amp;&amp; &amp;&amp; &lt;&lt;</p>\n"), "&& && &&\n<<\n");
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(LaidLinesTest, ALongParagraphWrapsWholeAcrossThePiecesOfItsSourceLine) {
    Wrap(40);
    const std::string expected = Repeated(Repeated("あ", 20) + "\n", 150);
    // 3,000 wide characters on one source line (6,000 bytes, three pieces), and on many.
    EXPECT_EQ(Laid("<p>" + Repeated("あ", 3000) + "</p>\n"), expected);
    EXPECT_EQ(Laid("<p>" + Repeated(Repeated("あ", 6) + "\n", 500) + "</p>\n"), expected);
}

TEST_F(LaidLinesTest, PreLinesStandAndListItemsWrapUnderTheirText) {
    Wrap(10);
    EXPECT_EQ(Laid("<pre>\n  one two three four five\n</pre>\n"), "  one two three four five\n");
    EXPECT_EQ(Laid("<ul><li>あいうえおかきくけこ</ul>\n<ol start=9><li>one two three</ol>\n"),
              "・あいうえ\n  おかきく\n  けこ\n\n9. one two\n   three\n");
}

TEST_F(LaidLinesTest, ARuleIsAsWideAsTheWrap) {
    Wrap(10);
    EXPECT_EQ(Laid("<p>a<hr>b\n"), "a\n─────\nb\n");
}

TEST_F(LaidLinesTest, ARowOfOneCellWrapsAsTextARowOfCellsStaysOneLine) {
    Wrap(10);
    EXPECT_EQ(Laid("<table><tr><td>one two three<tr><td>four five<td>six seven</table>\n"),
              "one two\nthree\nfour five\tsix seven\n");
}

TEST_F(LaidLinesTest, TablesLineUpTheirColumnsAndEndWhereverTheFileEnds) {
    Align();
    References();
    EXPECT_EQ(Laid("<table><tr><td>名前<td>値段<tr><td>ﾘﾝｺﾞ&amp;柿<td>100</table>\n<p>次</p>\n"),
              "名前     値段\nﾘﾝｺﾞ&柿  100\n\n次\n");
    // A table the file leaves open is written at its end, its last row ended.
    EXPECT_EQ(Laid("<table><tr><td>a<td>b<tr><td>ccc<td>d"), "a    b\nccc  d\n");
}

}  // namespace
}  // namespace velmara::test
