// The HTML switch ("Extended"/"Html") beyond the case tables of tests/data/html: what turns it
// on, the unmappable setting and UTF-8 for referenced characters, the scanner's state across
// lines and pieces and its end with the file, the default entity table's condition, and the
// options of the classic reading, which the switch leaves as they are.

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "EntityTable.h"
#include "IconvText.h"
#include "RunSetUp.h"
#include "TempDir.h"
#include "codes/SjisToUtf8.h"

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
    // The default table's "&pound;" gives way to HTML's character, which UTF-8 holds.
    EXPECT_EQ(Convert("&#x3042;&hellip;&#x1F600;&nosuch;&amp;&pound;"),
              "\xE3\x81\x82\xE2\x80\xA6\xF0\x9F\x98\x80&nosuch;&\xC2\xA3");
    // Read as UTF-8 and written in Shift-JIS, the writer holds what Shift-JIS holds.
    Put("Extended", "OutputCode", "sjis");
    EXPECT_EQ(Convert("&#x3042;&trade;"), "\x82\xA0\x81\xAC");
}

// Text in UTF-8 made the input of `code`: "sjis", "euc", "jis" or "utf16" (little-endian with its
// byte-order mark); "utf8" as it is.
std::string InCode(const std::string& utf8, std::string_view code) {
    const char* iconvName = code == "sjis"    ? "CP932"
                            : code == "euc"   ? "EUC-JP"
                            : code == "jis"   ? "ISO-2022-JP"
                            : code == "utf16" ? "UTF-16LE"
                                              : nullptr;
    if (iconvName == nullptr) return utf8;
    const std::optional<std::string> text = IconvText(iconvName, "UTF-8", utf8);
    EXPECT_TRUE(text.has_value()) << utf8;
    return code == "utf16" ? "\xFF\xFE" + text.value_or("") : text.value_or("");
}

// What a reference becomes follows the output code, whatever the input code: UTF-8 holds every
// character, Shift-JIS what code page 932 holds, and a default value gives way to HTML's
// character only where the output holds it.
TEST_F(HtmlSwitchTest, ReferencesInTheOutputCodeWhateverTheInputCode) {
    const struct {
        const char* input;  // UTF-8
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"&trade; &euro; &#8203; &#x1F600; &#9332; &hearts;",
         "\xE2\x84\xA2 \xE2\x82\xAC \xE2\x80\x8B \xF0\x9F\x98\x80 \xE2\x91\xB4 \xE2\x99\xA5",
         "\x81\xAC \x81\xAC \x81\xAC \x81\xAC \x81\xAC \x81\xAC"},
        // The default table and the built-in names: HTML's character where the output holds
        // it, else the default value ("e", "(C)", a blank); 0x86 0x81 of "&ordf;" is no value.
        {"&deg;&eacute;&copy;&nbsp;&ordf;&yen;&laquo;",
         "\xC2\xB0\xC3\xA9\xC2\xA9\xC2\xA0\xC2\xAA\xC2\xA5\xC2\xAB",
         "\x81\x8B"
         "e(C) \x81\xAC\x5C\x81\xE1"},
        {"\xE3\x81\x82&Lt;&#60x;", "\xE3\x81\x82\xE2\x89\xAA<x;", "\x82\xA0\x81\xE1<x;"},
    };
    for (const char* input : {"sjis", "euc", "jis", "utf8", "utf16"}) {
        for (const char* output : {"utf8", "sjis"}) {
            Put("Extended", "InputCode", input == std::string_view("utf16") ? "auto" : input);
            Put("Extended", "OutputCode", output);
            Prepare("1", WithReferences());
            for (const auto& c : cases) {
                EXPECT_EQ(Convert(InCode(c.input, input)),
                          output == std::string_view("utf8") ? c.utf8 : c.sjis)
                    << c.input << " from " << input << " to " << output;
            }
        }
    }
}

// A value the user set in the profile's table wins over HTML's character; one left at its
// default gives way to it, as the default table's values do.
TEST_F(HtmlSwitchTest, AValueTheUserChangedWinsOverTheDefaultOne) {
    ASSERT_TRUE(ResetEntityDefaults(m_settings));
    Put("#Diacritics#", "&eacute;", "E");
    Put("Extended", "OutputCode", "utf8");
    Prepare("1", WithReferences());
    EXPECT_EQ(Convert("&eacute;&egrave;&#232;&pound;"), "E\xC3\xA8\xC3\xA8\xC2\xA3");
    Put("Extended", "OutputCode", "sjis");
    Prepare("1", WithReferences());
    EXPECT_EQ(Convert("&eacute;&egrave;&#232;&pound;"), "Ee\x81\xAC\x81\x92");
}

// One page, written in each input code, gives one UTF-8 output: the tags, layout and reference
// rules see the same characters whatever code brought them.
TEST_F(HtmlSwitchTest, OnePageInEveryInputCodeGivesOneUtf8Output) {
    const char* fragments[] = {
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",              // 日本語
        "\xE3\x81\x82\xE3\x81\x84",                          // あい
        "\xE3\x80\x81\xE3\x80\x8C\xE3\x83\xBC\xE3\x80\x8D",  // 、「ー」
        " word",
        "Text",
        "\n",
        " ",
        "<p>",
        "</p>",
        "<br>",
        "<b>",
        "</b>",
        "<h1>",
        "</h1>",
        "<td>",
        "<tr>",
        "<table>",
        "</table>",
        "<!-- c > -->",
        "<script>a<b</script>",
        "<a href=\"x>y\">",
        "</a>",
        "x < y",
        "&amp;",
        "&lt;",
        "&nbsp;",
        "&copy;",
        "&eacute;",
        "&deg;",
        "&trade;",
        "&hearts;",
        "&#x1F600;",
        "&#9332;",
        "&#8203;",
        "&#12354;",
        "&#60 x;",
        "&Lt;",
        "&AMp;",
        "&ordf;",
        "&laquo;",
        "&yen;",
        "AT&T",
        "&#233;",
        "&mdash;",
    };
    std::mt19937 random(24);
    std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
    Put("Extended", "OutputCode", "utf8");
    for (int page = 0; page < 150; ++page) {
        std::string html;
        for (int i = 0; i < 40; ++i) html += fragments[pick(random)];
        std::string first;
        for (const char* code : {"utf8", "sjis", "euc", "jis", "utf16"}) {
            Put("Extended", "InputCode", code == std::string_view("utf16") ? "auto" : code);
            Prepare("1", WithReferences());
            const std::string output = Convert(InCode(html, code));
            if (first.empty()) first = output;
            EXPECT_EQ(output, first) << code << ": " << html;
        }
    }
}

// With UTF-8 output a Shift-JIS page is worked on in UTF-8: every tag and layout rule gives the
// same text as on the Shift-JIS road, made UTF-8 afterwards, with the TIME mode, the wrap at
// several widths, trailing blanks and lists; and so does a line of many pieces whose cuts fall
// between the bytes of pairs. (There the trailing blanks and the wrap differ: the UTF-8 road ends
// the piece before the cut character, as the EUC-JP road does, where the Shift-JIS road ends it
// on the pair's first byte, so a blank before it is no trailing blank and a line feed the wrap
// puts before the next piece splits the pair.)
class ShiftJisRoad : public HtmlSwitchTest {
protected:
    // The page's output in UTF-8 output, and its Shift-JIS output made UTF-8.
    std::pair<std::string, std::string> BothRoads(const std::string& page, FormSwitches form) {
        Put("Extended", "OutputCode", "sjis");
        Prepare("1", form);
        std::string viaShiftJis;
        SjisToUtf8 toUtf8;
        toUtf8.Convert(Convert(page), viaShiftJis);
        toUtf8.Finish(viaShiftJis);
        Put("Extended", "OutputCode", "utf8");
        Prepare("1", form);
        return {Convert(page), viaShiftJis};
    }
};

TEST_F(ShiftJisRoad, IsTheUtf8RoadsTextMadeUtf8) {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(VELMARA_TEST_DATA "/html")) {
        if (entry.path().extension() == ".html") pages.push_back(ReadFile(entry.path().string()));
    }
    ASSERT_FALSE(pages.empty());
    Put("Regist", "DelSpace", 1);
    Put("Options", "Indent", 1);
    Put("Options", "Num", 1);
    for (const int time : {0, 1}) {
        for (const int columns : {0, 1, 5, 8, 13, 21, 40}) {
            FormSwitches form;
            form.m_bTimeMode = time;
            form.m_bEnglish = columns > 0 ? 1 : 0;
            form.m_strColumns = std::to_string(columns);
            for (const std::string& page : pages) {
                const auto [utf8, viaShiftJis] = BothRoads(page, form);
                EXPECT_EQ(utf8, viaShiftJis)
                    << "TIME " << time << ", columns " << columns << ": " << page.substr(0, 60);
            }
        }
    }
    std::string longLine;
    while (longLine.size() < 10000) longLine += "\x93\xFA\x96\x7B <b>\x95\x5C</b>x\xB1 ";
    Put("Regist", "DelSpace", 0);
    for (const int time : {0, 1}) {
        FormSwitches form;
        form.m_bTimeMode = time;
        for (const size_t from : {0, 1, 5}) {
            const auto [utf8, viaShiftJis] = BothRoads(longLine.substr(from) + "\n", form);
            EXPECT_TRUE(utf8 == viaShiftJis) << "TIME " << time << ", from " << from;
        }
    }
}

// The English line join stands between two narrow characters in UTF-8 as in Shift-JIS: a letter
// after a character of three bytes is one of its own.
TEST_F(HtmlSwitchTest, EnglishLinesJoinInUtf8AsInShiftJis) {
    Put("Extended", "InputCode", "utf8");
    Put("Extended", "OutputCode", "utf8");
    Prepare();
    EXPECT_EQ(Convert("\xE3\x81\x82"
                      "A\nB \xE3\x81\x82\n\xE3\x81\x82"),
              "\xE3\x81\x82"
              "A B \xE3\x81\x82\xE3\x81\x82");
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
        // An image's alt text stands where its tag stands, as far as the file holds it when the
        // file's end cuts the tag.
        {"a<IMG ALT=\"x\n>y", "a[x >y]"},
        {"a<IMG ALT=x\ny", "a[x]"},
        {"a<!DOCTYPE\ny", "a"},
        {"<TABLE><TR><TD>a", "a"},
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
        "<script><!--<script></script>;</script>y",
        "<script><!-- --><!-- -- ></script>y<script>--></script>z",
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
        "<img src=x alt=\"x y\">y",
        "<IMG ALT='\x88\xEA\n\x93\xF1' SRC=\"z\">y",
        "<ol type=A start=\"3\"><li>y</ol>z",
        "<q lang=\"en-US\">y</q>",
    };
    for (const std::string& mark : marks) {
        // After text, as the filler is: a block begins a new line after it.
        const std::string whole = Convert("a" + mark).substr(1);
        for (size_t before = piece - mark.size(); before <= piece; ++before) {
            const std::string filler(before, 'a');
            EXPECT_EQ(Convert(filler + mark), filler + whole)
                << mark << " after " << before << " bytes";
        }
    }
}

// Every name of a block that begins and ends lines, in any case, is found as such; a name with a
// byte more, with its last byte changed, or twice as long, is no kind and gives nothing.
TEST_F(HtmlSwitchTest, EveryLineBlockNameIsFoundInAnyCaseAndNoNearName) {
    Prepare();
    for (const std::string name :
         {"ADDRESS",  "ARTICLE",    "ASIDE",   "BQ",     "CAPTION", "CENTER",  "DETAILS", "DIV",
          "FIELDSET", "FIGCAPTION", "FIGURE",  "FOOTER", "FORM",    "HEADER",  "HGROUP",  "LEGEND",
          "MAIN",     "NAV",        "SECTION", "SELECT", "SUMMARY", "TEXTAREA"}) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        std::string mixed = lower;
        for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = name[i];
        for (const std::string& spelled : {name, lower, mixed})
            EXPECT_EQ(Convert("a<" + spelled + ">b</" + spelled + ">c"), "a\r\nb\r\nc") << spelled;
        for (const std::string& near :
             {name + "X", name.substr(0, name.size() - 1) + "Z", name + "-" + name})
            EXPECT_EQ(Convert("a<" + near + ">b</" + near + ">c"), "abc") << near;
    }
}

// An unordered list's mark is "Extended"/"ListMark", Shift-JIS text, written in the working code.
TEST_F(HtmlSwitchTest, TheListMarkIsTheProfiles) {
    Prepare();
    EXPECT_EQ(Convert("<ul><li>a</ul>"),
              "\x81\x45"
              "a\r\n");
    Put("Extended", "ListMark", "\x81\x9F");  // ◆
    Prepare();
    EXPECT_EQ(Convert("<ul><li>a<li>b</ul>"),
              "\x81\x9F"
              "a\r\n\x81\x9F"
              "b\r\n");
    Put("Extended", "OutputCode", "utf8");
    Prepare();
    EXPECT_EQ(Convert("<ul><li>a</ul>"),
              "\xE2\x97\x86"
              "a\r\n");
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
    // Nothing stands before the first text.
    EXPECT_EQ(Convert("<P>\xA4\xA2</P>x <\xA4\xA2"), "\x82\xA0\r\n\r\nx <\x82\xA0");
}

// Inputs that hold nothing the switch reads otherwise convert as they do today, with the
// options of the classic reading: blank-line compression, trailing blanks, TIME mode, the wrap.
TEST_F(HtmlSwitchTest, InputsNoRuleOfTheSwitchTouchesConvertAsToday) {
    const char* inputs[] = {
        "a<BR><BR><BR><BR><BR>b",
        "abc   <BR>def  \t<BR>",
        "\x93\xFA\n\x96\x7B<BR>\nc<B>t</B>",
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
