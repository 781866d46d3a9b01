// The input and output codes of the "Extended" section: each file's code found or fixed, UTF-8
// and UTF-16 in, UTF-8 out, LF line ends, characters Shift-JIS cannot hold, and the classic
// reading's bytes with every key absent or at its default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "IconvText.h"
#include "RunSetUp.h"

namespace velmara::test {
namespace {

// The page of the table in UTF-8, and the output the classic reading gives for it in Shift-JIS.
const std::string kPage =
    "<HTML><HEAD><TITLE>テスト</TITLE></HEAD>\n"
    "<BODY><P>日本語の文章です。&lt;漢字&gt;</P>\n"
    "ひらがなとカタカナ<BR>二行目</BODY></HTML>\n";
const std::string kPageText = "テスト\n\n\n日本語の文章です。<漢字>\n\nひらがなとカタカナ\n二行目";

std::string In(const char* code, const std::string& utf8) {
    return *IconvText(code, "UTF-8", utf8);
}
std::string Sjis(const std::string& utf8) { return In("CP932", utf8); }
std::string CrLf(std::string text) {
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, 1, '\r');
    return text;
}

// References are decoded ("Conv2Norm" on), so "&lt;" shows that the classic reading ran on the
// text.
class CodeStagesTest : public EngineTest {
protected:
    CodeStagesTest() { SetOption(m_engine, &RunOptions::m_bConv2Norm, 1); }
    void Extended(std::string_view key, std::string_view value) { Put("Extended", key, value); }
    // ConvertFile on `bytes`, with the names of the codes found.
    std::string ConvertNaming(std::string_view bytes, std::vector<std::string>& names) {
        m_engine.SetInputCodeNamer([&names](const char* name) { names.emplace_back(name); });
        std::string out = Convert(bytes);
        m_engine.SetInputCodeNamer(nullptr);
        return out;
    }
};

struct CodeCase {
    const char* name;
    std::string input;
    const char* inputCode;  // "Extended"/"InputCode"
    const char* found;      // the name given with "auto", else nullptr
};

// Every code of the input gives the classic reading's Shift-JIS output of the same page in
// Shift-JIS.
TEST_F(CodeStagesTest, EachInputCodeGivesTheBytesOfTheShiftJisPage) {
    const std::string expected = CrLf(Sjis(kPageText));
    ASSERT_EQ(Convert(Sjis(kPage)), expected);  // the classic bytes, the measure of the rest
    const std::string le = "\xFF\xFE" + In("UTF-16LE", kPage);
    const std::string be = "\xFE\xFF" + In("UTF-16BE", kPage);
    const std::vector<CodeCase> cases = {
        {"sjis auto", Sjis(kPage), "auto", "Shift-JIS"},
        {"euc auto", In("EUC-JP", kPage), "auto", "EUC-JP"},
        {"jis auto", In("ISO-2022-JP", kPage), "auto", "JIS"},
        {"utf8 auto", kPage, "auto", "UTF-8"},
        {"utf8 mark auto", "\xEF\xBB\xBF" + kPage, "auto", "UTF-8"},
        {"utf16le auto", le, "auto", "UTF-16LE"},
        {"utf16be auto", be, "auto", "UTF-16BE"},
        {"sjis fixed", Sjis(kPage), "sjis", nullptr},
        {"euc fixed", In("EUC-JP", kPage), "euc", nullptr},
        {"jis fixed", In("ISO-2022-JP", kPage), "jis", nullptr},
        {"utf8 fixed", kPage, "utf8", nullptr},
        {"utf8 mark fixed", "\xEF\xBB\xBF" + kPage, "utf8", nullptr},
        {"utf16le fixed utf8", le, "utf8", nullptr},
    };
    for (const CodeCase& c : cases) {
        Extended("InputCode", c.inputCode);
        std::vector<std::string> names;
        EXPECT_EQ(ConvertNaming(c.input, names), expected) << c.name;
        if (c.found)
            EXPECT_EQ(names, std::vector<std::string>{c.found}) << c.name;
        else
            EXPECT_TRUE(names.empty()) << c.name;
    }
}

// A fixed code or "auto" decides the passes whatever "Euc2Sjis" and "CharCodeConv" say; with
// "InputCode" empty they decide as before.
TEST_F(CodeStagesTest, AnInputCodeOverridesTheClassicCodeSwitches) {
    Put("Regist", "Euc2Sjis", 1);
    Put("Regist", "CharCodeConv", 1);
    const std::string expected = CrLf(Sjis(kPageText));
    EXPECT_NE(Convert(Sjis(kPage)), expected);  // a Shift-JIS page through the EUC pass
    Extended("InputCode", "sjis");
    EXPECT_EQ(Convert(Sjis(kPage)), expected);
    Extended("InputCode", "auto");
    EXPECT_EQ(Convert(Sjis(kPage)), expected);
    EXPECT_EQ(Convert(In("EUC-JP", kPage)), expected);
    Extended("InputCode", "");
    EXPECT_NE(Convert(Sjis(kPage)), expected);
}

// A META that names another code than the bytes' loses; one the bytes cannot contradict (an
// ASCII page) is taken.
TEST_F(CodeStagesTest, ALyingDeclarationLosesToTheBytes) {
    Extended("InputCode", "auto");
    const std::string head =
        "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=Shift_JIS\"></HEAD>";
    std::vector<std::string> names;
    EXPECT_EQ(ConvertNaming(In("EUC-JP", head + "<P>日本語の文章です。</P>"), names),
              CrLf(Sjis("\n\n日本語の文章です。\n\n")));
    const std::string utf8Head = "<HEAD><META charset=\"EUC-JP\"></HEAD>";
    EXPECT_EQ(ConvertNaming(utf8Head + "<P>日本語の文章です。</P>", names),
              CrLf(Sjis("\n\n日本語の文章です。\n\n")));
    EXPECT_EQ(names, (std::vector<std::string>{"EUC-JP", "UTF-8"}));
}

// A file with no byte above 0x7F, no escape and no declaration cannot tell: it is read as
// Shift-JIS, which for ASCII is every code's reading; so is an empty file.
TEST_F(CodeStagesTest, AFileTooShortToTellIsReadAsShiftJis) {
    Extended("InputCode", "auto");
    std::vector<std::string> names;
    EXPECT_EQ(ConvertNaming("<P>ok</P>", names), "\r\n\r\nok\r\n\r\n");
    EXPECT_EQ(ConvertNaming("", names), "");
    // Two bytes that are Shift-JIS and EUC-JP at once: whichever reading, the file converts.
    EXPECT_EQ(ConvertNaming("\x82\xa0", names), "\x82\xa0");
    EXPECT_EQ(names, (std::vector<std::string>{"Shift-JIS", "Shift-JIS", "Shift-JIS"}));
}

// UTF-8 in and UTF-8 out keeps every character, those Shift-JIS cannot hold too; Shift-JIS in
// and UTF-8 out gives the classic reading's output in UTF-8.
TEST_F(CodeStagesTest, Utf8OutKeepsEveryCharacter) {
    Extended("OutputCode", "utf8");
    Extended("InputCode", "auto");
    EXPECT_EQ(Convert("<P>絵文字😀と髙&amp;𠮷</P>"), "\r\n\r\n絵文字😀と髙&𠮷\r\n\r\n");
    EXPECT_EQ(Convert(Sjis(kPage)), CrLf(kPageText));
    EXPECT_EQ(Convert("\xFF\xFE" + In("UTF-16LE", "<P>😀</P>")), "\r\n\r\n😀\r\n\r\n");
    Extended("InputCode", "");
    EXPECT_EQ(Convert(Sjis(kPage)), CrLf(kPageText));
}

// UTF-16 is decoded before the text-mode rules: a unit holding 0x0A (上 is 0A 4E), 0x1A (业 is
// 1A 4E) or 0x00 neither ends a line nor the input, across many of the reader's blocks; an odd
// last byte is one U+FFFD.
TEST_F(CodeStagesTest, Utf16IsDecodedBeforeTheTextModeSteps) {
    Extended("InputCode", "auto");
    Extended("OutputCode", "utf8");
    std::string text;
    for (int i = 0; i < 60000; ++i) text += "上业aĀ";  // 0.5 MB of UTF-16
    const std::string page = "<P>" + text + "</P>";
    EXPECT_EQ(Convert("\xFF\xFE" + In("UTF-16LE", page)), "\r\n\r\n" + text + "\r\n\r\n");
    EXPECT_EQ(Convert("\xFE\xFF" + In("UTF-16BE", page) + "\x41"),
              "\r\n\r\n" + text + "\r\n\r\n\xEF\xBF\xBD");
}

// A character code page 932 cannot hold, in each form; a broken UTF-8 sequence is one U+FFFD.
TEST_F(CodeStagesTest, UnmappableCharactersInEachForm) {
    Extended("InputCode", "utf8");
    struct Case {
        const char* policy;
        const char* expected;
    };
    for (const Case& c : {Case{"",
                               "A\x81\xac"
                               "B\x81\xac"
                               "C"},
                          Case{"geta",
                               "A\x81\xac"
                               "B\x81\xac"
                               "C"},
                          Case{"question", "A?B?C"}, Case{"reference", "A&#128512;B&#65533;C"}}) {
        Extended("Unmappable", c.policy);
        EXPECT_EQ(Convert("A😀B\xC3"
                          "C"),
                  c.expected)
            << c.policy;
    }
}

TEST_F(CodeStagesTest, LineFeedsOnly) {
    Extended("LineEnds", "lf");
    EXPECT_EQ(Convert(Sjis(kPage)), Sjis(kPageText));
    Extended("OutputCode", "utf8");
    Extended("InputCode", "auto");
    EXPECT_EQ(Convert(kPage), kPageText);
    Extended("LineEnds", "crlf");
    EXPECT_EQ(Convert(kPage), CrLf(kPageText));
}

// Replacement values and entity-table values are stored in Shift-JIS; in a file read as UTF-8
// they are inserted in UTF-8, and the table is Shift-JIS again for the next file.
TEST_F(CodeStagesTest, ProfileValuesAreInsertedInTheWorkingCode) {
    Put("Regist", "Replace", 1);
    Put("Replace", "<LI>", Sjis("\\n・"));
    Put("#Diacritics#", "&hearts;", Sjis("★"));
    FormSwitches form;
    form.m_bConv2Norm = 1;
    m_engine.SetOptions(
        RunOptionsOf(ReadRunSettings(m_settings, ReadRunParameters(m_settings, form), form)));
    Extended("InputCode", "auto");
    Extended("OutputCode", "utf8");
    const std::string page = "<UL><LI>一&hearts;<LI>二😀</UL>";
    const std::string expected = "\r\n・一★\r\n・二😀\r\n";
    EXPECT_EQ(Convert(page), expected);
    EXPECT_EQ(Convert(Sjis("<UL><LI>一&hearts;<LI>二</UL>")), "\r\n・一★\r\n・二\r\n");
    Extended("OutputCode", "sjis");
    EXPECT_EQ(Convert(page), Sjis("\r\n・一★\r\n・二〓\r\n"));
    EXPECT_EQ(Convert(Sjis("<UL><LI>一&hearts;<LI>二</UL>")), Sjis("\r\n・一★\r\n・二\r\n"));
}

// A UTF-8 character cut by the end of a 2998-byte piece goes on in the next one: tags and
// references see only ASCII bytes, and the output is whole.
TEST_F(CodeStagesTest, LongUtf8LinesKeepCharactersWhole) {
    Extended("InputCode", "utf8");
    Extended("OutputCode", "utf8");
    std::string line = "a";  // 1 + 3 * 999 bytes: the first piece ends inside a character
    for (int i = 0; i < 1500; ++i) line += "漢";
    EXPECT_EQ(Convert("<P>" + line + "&lt;</P>"), "\r\n\r\n" + line + "<\r\n\r\n");
}

// The English wrap counts the columns characters take in Shift-JIS (two for a kanji, one for
// ASCII and half-width katakana), so a page read as UTF-8 wraps as the same page in Shift-JIS,
// at every width, with the count carried from piece to piece.
TEST_F(CodeStagesTest, TheWrapCountsShiftJisColumnsInUtf8) {
    const std::string page =
        "漢字 かな ｶﾅｶﾅ x 〓 ok\nもう一行 の 文 ﾃｷｽﾄ a bb ccc<BR>"
        "次 ｱ の行です ｶﾞｷﾞｸﾞ 長い単語ですよ 終";
    SetOption(m_engine, &RunOptions::m_bEnglishWrap, 1);
    for (int width = 1; width <= 24; ++width) {
        SetOption(m_engine, &RunOptions::m_nWrapColumns, width);
        Extended("InputCode", "");
        const std::string expected = Convert(Sjis(page));
        Extended("InputCode", "utf8");
        EXPECT_EQ(Convert(page), expected) << width;
    }
    // A character Shift-JIS cannot hold counts as its 〓.
    SetOption(m_engine, &RunOptions::m_nWrapColumns, 8);
    EXPECT_EQ(Convert("漢字 かな 😀 ok"), Sjis("漢字\r\nかな 〓\r\nok"));
}

// With the keys written at their defaults, the golden pages give their bytes; with "auto" the
// EUC-JP and JIS pages need neither of the classic code switches.
TEST_F(CodeStagesTest, GoldenPagesWithTheKeysAtTheirDefaultsAndWithAuto) {
    const std::string data = VELMARA_TEST_DATA;
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 0);
    Extended("InputCode", "");
    Extended("OutputCode", "sjis");
    Extended("LineEnds", "crlf");
    Extended("Unmappable", "geta");
    Put("Extended", "Html", 0);
    const std::string out = m_dir / "out.txt";
    auto check = [&](const std::string& name) {
        ConvertFile(data + "/" + name + ".html", out);
        EXPECT_EQ(ReadFile(out), ReadFile(data + "/" + name + ".txt")) << name;
    };
    check("delete_mode");
    Put("Regist", "Euc2Sjis", 1);
    check("euc_source");
    Put("Regist", "Euc2Sjis", 0);
    Extended("InputCode", "auto");
    check("delete_mode");
    check("euc_source");
}

}  // namespace
}  // namespace velmara::test
