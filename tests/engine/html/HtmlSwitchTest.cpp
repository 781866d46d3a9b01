// The HTML switch ("Extended"/"Html") beyond the case tables of tests/data/html: what turns it
// on, the unmappable setting and UTF-8 for referenced characters, the scanner's state across
// lines and pieces and its end with the file, the default entity table's condition, and the
// options of the classic reading, which the switch leaves as they are.

#include <string>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "RunSetUp.h"

namespace velmara::test {
namespace {

class HtmlSwitchTest : public EngineTest {
protected:
    // The switch on (unless `html` says otherwise), the profile and the form's switches read as
    // a run reads them.
    void Prepare(std::string_view html = "1", FormSwitches form = {}) {
        Put("Extended", "Html", html);
        m_engine.SetOptions(
            RunOptionsOf(ReadRunSettings(m_settings, ReadRunParameters(m_settings, form), form)));
    }
    static FormSwitches WithReferences() {
        FormSwitches form;
        form.m_bConv2Norm = 1;
        return form;
    }
};

TEST_F(HtmlSwitchTest, IsOnOnlyForOne) {
    const struct {
        const char* value;
        const char* output;
    } cases[] = {{"1", "x < y"}, {"0", "x "}, {"2", "x "}, {"", "x "}, {"yes", "x "}};
    for (const auto& c : cases) {
        Prepare(c.value);
        EXPECT_EQ(Convert("x < y"), c.output) << c.value;
    }
    // Absent: off.
    TempDir other;
    SettingsStore fresh(other / "VELMARA.INI");
    EXPECT_FALSE(RunOptionsOf(ReadRunSettings(fresh, ReadRunParameters(fresh, {}), {})).m_bHtml);
}

TEST_F(HtmlSwitchTest, CharactersShiftJisCannotHoldFollowTheUnmappableSetting) {
    const struct {
        const char* value;
        const char* output;
    } cases[] = {
        {"geta", "\x81\xAC\x81\xAC\x82\xA0"},
        {"question", "??\x82\xA0"},
        {"reference", "&#8482;&#128512;\x82\xA0"},  // written once, never decoded again
        {"nonsense", "\x81\xAC\x81\xAC\x82\xA0"},
    };
    for (const auto& c : cases) {
        Put("Extended", "Unmappable", c.value);
        Prepare("1", WithReferences());
        EXPECT_EQ(Convert("&trade;&#x1F600;&#x3042;"), c.output) << c.value;
    }
}

TEST_F(HtmlSwitchTest, ReferencedLineBreaksKeepTheOutputsLineEnds) {
    Prepare("1", WithReferences());
    EXPECT_EQ(Convert("a&#13;&#10;b&#13;c&#x9;d&NewLine;e"), "a\r\nbc\td\r\ne");
}

TEST_F(HtmlSwitchTest, ReferencedCharactersInUtf8WhereTheWorkingCodeIsUtf8) {
    Put("Extended", "InputCode", "utf8");
    Put("Extended", "OutputCode", "utf8");
    Prepare("1", WithReferences());
    // The default table's values are Shift-JIS in the program and UTF-8 in the file.
    EXPECT_EQ(Convert("&#x3042;&hellip;&#x1F600;&nosuch;&amp;&pound;"),
              "\xE3\x81\x82\xE2\x80\xA6\xF0\x9F\x98\x80&nosuch;&\xEF\xBF\xA1");
    // Read as UTF-8 and written in Shift-JIS, the writer holds what Shift-JIS holds.
    Put("Extended", "OutputCode", "sjis");
    EXPECT_EQ(Convert("&#x3042;&trade;"), "\x82\xA0\x81\xAC");
}

TEST_F(HtmlSwitchTest, ScannerStateLastsToTheFilesEndAndNoFurther) {
    Prepare();
    const struct {
        const char* first;
        const char* firstOutput;
    } cases[] = {
        {"a<SCRIPT>x\ny", "a"},
        {"a<STYLE>\nx", "a"},
        {"a<!-- x\n>y", "a"},
        {"a<IMG ALT=\"x\n>y", "a"},
        {"a<IMG ALT=x\ny", "a"},
        {"a<!DOCTYPE\ny", "a"},
        {"<TABLE><TR><TD>a", "\r\n\r\na"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.first), c.firstOutput) << c.first;
        // The next file starts in text, at the first cell of a row.
        EXPECT_EQ(Convert("b\n<TD>c<TD>d"), "b c\td") << c.first;
    }
}

TEST_F(HtmlSwitchTest, TagsAndBodiesGoOnAcrossThePiecesOfALongLine) {
    Prepare();
    const size_t piece = ConversionEngine::kMaxLineBytes;
    const std::string text(piece - 1, 'a');  // the piece's last byte is the next "<"
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {text + "<B>x</B>", text + "x"},
        {text + "< b", text + "< b"},
        {text + "<!-- c -->x", text + "x"},
        {text + "</>x", text + "x"},
        {text + "<BR>x", text + "\r\nx"},
        {text.substr(10) + "<A T=\"" + std::string(30, '>') + "\">x", text.substr(10) + "x"},
        {"<SCRIPT>" + std::string(3 * piece, '<') + "</SCRIPT>x", "x"},
        {"<!--" + std::string(3 * piece, '-') + " -->x", "x"},
        // A "<" that ends the file's last piece opens nothing.
        {text + "<", text + "<"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.input), c.output) << c.input.substr(piece - 20, 40);
    }
}

// Each mark at every offset across the end of a 2998-byte piece reads as it does with the whole
// mark inside one piece: its first byte the piece's last, its last the next piece's first, and
// every cut between.
TEST_F(HtmlSwitchTest, MarksCutByAPiecesEndReadAsIfThePieceWereLonger) {
    Prepare("1", WithReferences());
    const size_t piece = ConversionEngine::kMaxLineBytes;
    const std::string marks[] = {
        "<!-- x -->y",
        "<!-- x --!>y",
        "<!---->y<!-- -->z",
        "<!-->y",
        "<!--->y",
        "<!--!>x-->y",
        "<script>s</script>y",
        "<STYLE>s</Style >y",
        "<xmp>a<b></xmp>y",
        "<textarea>t</textarea>y",
        "<!DOCTYPE html>y",
        "<b>x</b>y",
        "<div class=x>y</div>z",
        "<p>y",
        "<br>y",
        "</>y",
        "&amp;y",
        "&eacute;y&#233;z&#x41;",
        "&amp y",
        "&nosuch;y",
        "<svg><![CDATA[a]]b]]>y</svg>z",
        "<\nb>c",
        "<!-\n- x -->y",
        "<!-- a --\n>b -->c",
    };
    for (const std::string& mark : marks) {
        const std::string whole = Convert(mark);
        for (size_t before = piece - mark.size(); before <= piece; ++before) {
            const std::string filler(before, 'a');
            EXPECT_EQ(Convert(filler + mark), filler + whole)
                << mark << " after " << before << " bytes";
        }
    }
}

TEST_F(HtmlSwitchTest, DefaultEntityTableOnlyWhereTheProfileHoldsNone) {
    Prepare("1", WithReferences());
    EXPECT_EQ(Convert("&eacute;&pound;"), "e\x81\x92");
    // Any key of the section but "Code" makes a table of the user's: HTML's names then apply.
    Put("#Diacritics#", "&hellip;", "...");
    EXPECT_EQ(Convert("&hellip;&eacute;"), "...\x81\xAC");
}

TEST_F(HtmlSwitchTest, InputCodesConvertBeforeTheScanner) {
    Put("Regist", "Euc2Sjis", 1);
    Prepare();
    // EUC-JP "<P>あ</P>", and a stray "<" before a kana.
    EXPECT_EQ(Convert("<P>\xA4\xA2</P>x <\xA4\xA2"), "\r\n\r\n\x82\xA0\r\n\r\nx <\x82\xA0");
}

// Inputs that hold nothing the switch reads otherwise convert as they do today, with the
// options of the classic reading: blank-line compression, trailing blanks, TIME mode, the wrap.
TEST_F(HtmlSwitchTest, InputsNoRuleOfTheSwitchTouchesConvertAsToday) {
    const char* inputs[] = {
        "a<BR><BR><BR><BR><BR>b",
        "abc   <BR>def  \t<BR>",
        "\x93\xFA\n\x96\x7B<BR>\nc<H1>t</H1>",
        "one two three four five six seven eight nine ten<BR>eleven",
        "&lt;&amp;&#62;<BR>&#169;",
    };
    for (const int time : {0, 1}) {
        for (const char* input : inputs) {
            std::string outputs[2];
            for (const int html : {0, 1}) {
                Put("Regist", "DelSpace", 1);
                Put("Regist", "bSucceedingLF", 1);
                Put("Regist", "nSucceedingLF", 1);
                FormSwitches form = WithReferences();
                form.m_bTimeMode = time;
                form.m_bEnglish = 1;
                form.m_strColumns = "12";
                Prepare(html == 1 ? "1" : "0", form);
                outputs[html] = Convert(input);
            }
            EXPECT_EQ(outputs[1], outputs[0]) << input << " TIME " << time;
        }
    }
}

}  // namespace
}  // namespace velmara::test
