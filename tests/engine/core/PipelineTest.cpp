// Whole-pipeline cases: passes combined in their order (codes, tags, references, trailing
// blanks, blank-line compression, wrap), and golden files converted with ConvertFile.

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "Flags.h"
#include "RunSetUp.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

using PipelineTest = EngineTest;

TEST_F(PipelineTest, EucRunsBeforeJis) {
    Put("Regist", "Euc2Sjis", 1);
    Put("Regist", "CharCodeConv", 1);
    // JIS first would have left the EUC pair alone and then cut the line at the converted one.
    EXPECT_EQ(Convert("\xA4\xA2\x1B$B\x24\x22\x1B(B<P>"), "\x82\xA0\x82\xA0\r\n\r\n");
    // An EUC line has no escape left for the JIS pass.
    EXPECT_EQ(Convert("<H1>\xC9\xBD</H1>\n"), "\r\n\x95\x5C\r\n");
    // Shift-JIS through the EUC pass is cut at its first double-byte character, tags and all.
    EXPECT_EQ(Convert("<P>\x82\xA0<P>x\ny\n"), "\r\n\r\ny");
}

TEST_F(PipelineTest, JisModeDoesNotCarryAcrossLines) {
    Put("Regist", "CharCodeConv", 1);
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    // The first line ends inside a run and loses its line feed; the second starts single-byte.
    EXPECT_EQ(Convert("\x1B$B\x24\x22\n\x24\x22\n"), "\x82\xA0$\"\r\n");
}

TEST_F(PipelineTest, TagsComeBeforeReferences) {
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    EXPECT_EQ(Convert("&lt;B&gt;x&lt;BR&gt;y<B>z</B>"), "<B>x<BR>yz");
    EXPECT_EQ(Convert("&lt;!-- c --&gt;<!-- d -->e"), "<!-- c -->e");
    EXPECT_EQ(Convert("a &amp;lt; b"), "a &lt; b");
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 0);
    EXPECT_EQ(Convert("a&lt;b"), "a&lt;b");
}

TEST_F(PipelineTest, ReferencesComeBeforeTrailingBlanks) {
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    SetOption(m_engine, &RunOptions::m_bDelSpace, 1);
    EXPECT_EQ(Convert("x&nbsp;<BR>y&nbsp;&nbsp;"), "x\r\ny\r\n");
}

TEST_F(PipelineTest, TrailingBlanksComeBeforeCompression) {
    SetOption(m_engine, &RunOptions::m_bSucceedingLF, 1);
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 1);
    const std::string html = "x<BR>  <BR> <BR>\t<BR>y";
    EXPECT_EQ(Convert(html), "x\r\n  \r\n \r\n\t\r\ny");
    SetOption(m_engine, &RunOptions::m_bDelSpace, 1);
    EXPECT_EQ(Convert(html), "x\r\n\r\ny");
}

TEST_F(PipelineTest, CompressionComesBeforeTheWrap) {
    SetOption(m_engine, &RunOptions::m_bEnglishWrap, 1);
    SetOption(m_engine, &RunOptions::m_nWrapColumns, 10);
    const std::string html = "aaaaaa<BR><BR>bbb ccc";
    // The blank piece counts on the line: the last piece no longer fits and moves down.
    EXPECT_EQ(Convert(html), "aaaaaa\r\n\r\n\r\nbbb ccc");
    // A dropped piece is not counted.
    SetOption(m_engine, &RunOptions::m_bSucceedingLF, 1);
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 0);
    EXPECT_EQ(Convert(html), "aaaaaa\r\nbbb\r\nccc");
}

TEST_F(PipelineTest, TrailingBlanksComeBeforeTheWrap) {
    SetOption(m_engine, &RunOptions::m_bEnglishWrap, 1);
    SetOption(m_engine, &RunOptions::m_nWrapColumns, 10);
    EXPECT_EQ(Convert("aaaa bbbb   "), "aaaa bbbb \r\n ");
    SetOption(m_engine, &RunOptions::m_bDelSpace, 1);
    EXPECT_EQ(Convert("aaaa bbbb   "), "aaaa bbbb\r\n");
}

TEST_F(PipelineTest, WrapCountsDecodedTextAndCarriesAcrossPiecesOfOneFile) {
    SetOption(m_engine, &RunOptions::m_bEnglishWrap, 1);
    SetOption(m_engine, &RunOptions::m_nWrapColumns, 5);
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    EXPECT_EQ(Convert("&lt;&lt;&lt;&lt; aa bb"), "<<<<\r\naa bb");

    SetOption(m_engine, &RunOptions::m_nWrapColumns, 10);
    EXPECT_EQ(Convert("aaaa<BR>bb cc dd"), "aaaa\r\nbb cc\r\ndd");
    EXPECT_EQ(Convert("aaaa\nbb cc dd"), "aaaabb cc\r\ndd");  // source lines run together
    // Every file starts with an empty line.
    EXPECT_EQ(Convert("aaaa<BR>bb cc dd"), "aaaa\r\nbb cc\r\ndd");
}

// tests/data/<case>.html converted with the options a test sets up; <case>.txt holds the
// exact bytes of the output file.
class GoldenTest : public EngineTest {
protected:
    void Check(const std::string& name) {
        const std::string data = VELMARA_TEST_DATA;
        const std::string out = m_dir / "out.txt";
        ConvertFile(data + "/" + name + ".html", out);
        EXPECT_EQ(ReadFile(out), ReadFile(data + "/" + name + ".txt")) << name;
    }
    // The options read from the profile and `form` as a button run reads them.
    void SetUpAsARun(const FormSwitches& form) {
        m_engine.SetOptions(
            RunOptionsOf(ReadRunSettings(m_settings, ReadRunParameters(m_settings, form), form)));
    }
};

TEST_F(GoldenTest, DeleteMode) { Check("delete_mode"); }

TEST_F(GoldenTest, LayoutWithReferencesListsAndCompression) {
    Put("#Diacritics#", "&Eacute;+", "E");
    Put("#Diacritics#", "&#233;", "e");
    Put("Options", "Indent", 1);
    Put("Options", "Num", 1);
    Put("Regist", "bSucceedingLF", 1);
    Put("Regist", "nSucceedingLF", "1");
    Put("Regist", "DelSpace", 1);
    FormSwitches form;
    form.m_bConv2Norm = 1;
    SetUpAsARun(form);
    Check("layout");
}

TEST_F(GoldenTest, ReplaceModeWithAJapaneseGroupName) {
    const std::string group = "\x83\x81\x83\x82";  // the group name in katakana
    Put("Regist", "Replace", 1);
    Put("Regist", "CurName", group);
    Put(group, "<H1>", "\\n\x81\xA1 ");
    Put(group, "</H1>", "\\n");
    Put(group, "<B>", "\x81\x79");
    Put(group, "</B>", "\x81\x7A");
    Put(group, "<LI>", "\\n\x81\x45");
    Put(group, "<HR>", "\\n----------");
    Put(group, "UserDef0", "<FONT|</FONT>|");
    Put(group, "<FONT", "{");
    Put(group, "</FONT>", "}");
    Put("Options", "Indent", 1);
    SetUpAsARun({});
    Check("replace_mode");
}

TEST_F(GoldenTest, EucSource) {
    Put("Regist", "Euc2Sjis", 1);
    Check("euc_source");
}

TEST_F(GoldenTest, JisSourceInTimeMode) {
    Put("Regist", "CharCodeConv", 1);
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    Check("jis_time_mode");
}

TEST_F(GoldenTest, EnglishWrap) {
    SetOption(m_engine, &RunOptions::m_bEnglishWrap, 1);
    SetOption(m_engine, &RunOptions::m_nWrapColumns, 30);
    Check("english_wrap");
}

}  // namespace
}  // namespace velmara::test

namespace velmara::test {
namespace {

// An EUC character cut in two by the end of a 2998-byte piece is converted whole: the pieces of
// a long line are written back to back, so the text reads as if the line had not been cut.
TEST_F(EngineTest, EucCharacterAcrossPieceEndsIsConvertedWhole) {
    Put("Regist", "Euc2Sjis", 1);
    struct Case {
        size_t asciiBefore;
        std::string character;  // EUC
        std::string expected;   // Shift-JIS
    };
    const Case cases[] = {
        {2997, "\xA4\xA2", "\x82\xA0"},  // the pair's first byte ends the first piece
        {2996, "\xA4\xA2", "\x82\xA0"},  // the pair ends the first piece exactly
        {2997, "\x8E\xB1", "\xB1"},      // a half-width katakana
        {5995, "\xB0\xA1", "\x88\x9F"},  // the second cut of a line of three pieces
    };
    for (const Case& c : cases) {
        const std::string ascii(c.asciiBefore, 'a');
        EXPECT_EQ(Convert(ascii + c.character + "\xA4\xA2z\n"), ascii + c.expected + "\x82\xA0z")
            << c.asciiBefore;
    }
}

}  // namespace
}  // namespace velmara::test

namespace velmara::test {
namespace {

TEST(FlagsTest, OnlyOneIsOn) {
    EXPECT_TRUE(IsOn(1));
    for (int value : {0, 2, -1, 32767}) EXPECT_FALSE(IsOn(value)) << value;
}

// Every flag of the conversion, in the profile and the form, set to 2 converts as when it is 0.
class FlagsAtTwoTest : public EngineTest {
protected:
    std::string ConvertWithFlags(int value) {
        for (const auto& [section, key] : {std::pair{"Regist", "bSucceedingLF"},
                                           {"Options", "Indent"},
                                           {"Options", "Num"},
                                           {"Regist", "Replace"},
                                           {"Regist", "DelSpace"},
                                           {"Regist", "Euc2Sjis"},
                                           {"Regist", "CharCodeConv"}})
            Put(section, key, value);
        Put("Regist", "nSucceedingLF", "1");
        Put("Replace", "<B>", "[b]");
        FormSwitches form;
        form.m_bConv2Norm = value;
        form.m_bTimeMode = value;
        form.m_bEnglish = value;
        form.m_strColumns = "8";
        m_engine.SetOptions(
            RunOptionsOf(ReadRunSettings(m_settings, ReadRunParameters(m_settings, form), form)));
        return Convert("<OL><LI>one two three four &amp; <B>x</B>   \n\n\n\n<P>\x1B$B$\"\x1B(B\n");
    }
};

TEST_F(FlagsAtTwoTest, ConvertAsWhenOff) { EXPECT_EQ(ConvertWithFlags(2), ConvertWithFlags(0)); }
TEST_F(FlagsAtTwoTest, DifferFromOn) { EXPECT_NE(ConvertWithFlags(1), ConvertWithFlags(0)); }

}  // namespace
}  // namespace velmara::test
