// How a run sets its conversion up: the run parameters from the profile and the form's English
// switch, and the conversion options with the tag table chosen by the mode.

#include <gtest/gtest.h>

#include "ProfileReferences.h"
#include "RunSetUp.h"
#include "TempDir.h"
#include "core/ConversionEngine.h"

namespace velmara::test {
namespace {

class RunSetUpTest : public ::testing::Test {
protected:
    std::string Piece(const RunOptions& options, std::string_view piece) {
        ProfileReferences references(m_settings);
        ConversionEngine engine(references);
        engine.SetOptions(options);
        std::string output;
        engine.ConvertPiece(piece, output);
        return output;
    }

    // Declared before the settings, because members are initialised in this order and the
    // profile's path is built from the directory.
    TempDir m_dir;
    SettingsStore m_settings{m_dir / "VELMARA.INI"};
};

TEST_F(RunSetUpTest, ReadsTheRunParametersFromTheProfileAndTheForm) {
    FormSwitches form;
    RunParameters p = ReadRunParameters(m_settings, form);
    EXPECT_EQ(p.m_bIndent, 0);
    EXPECT_EQ(p.m_bNum, 0);
    // Two numbers have defaults other than 0: 2 indent columns and 3 for nSucceedingLF.
    EXPECT_EQ(p.m_nIndentCols, 2);
    EXPECT_EQ(p.m_bSucceedingLF, 0);
    EXPECT_EQ(p.m_nSucceedingLF, 3);
    EXPECT_EQ(p.m_bBinary, 0);
    EXPECT_EQ(p.m_bEnglishWrap, 0);
    EXPECT_EQ(p.m_nWrapColumns, 0);

    m_settings.PutInt("Options", "Indent", 1);
    m_settings.PutInt("Options", "Num", 1);
    // Leading digits count and the rest is dropped: "4 spaces" gives 4, "12abc" gives 12.
    m_settings.PutString("Options", "IndentCols", "4 spaces");
    m_settings.PutInt("Regist", "bSucceedingLF", 1);
    m_settings.PutString("Regist", "nSucceedingLF", "12abc");
    form.m_bEnglish = 1;
    form.m_strColumns = "72 columns";
    p = ReadRunParameters(m_settings, form);
    EXPECT_EQ(p.m_bIndent, 1);
    EXPECT_EQ(p.m_bNum, 1);
    EXPECT_EQ(p.m_nIndentCols, 4);
    EXPECT_EQ(p.m_bSucceedingLF, 1);
    EXPECT_EQ(p.m_nSucceedingLF, 12);
    EXPECT_EQ(p.m_bEnglishWrap, 1);
    EXPECT_EQ(p.m_nWrapColumns, 72);

    // A value that is present but has no digits gives 0, not the default of 2.
    m_settings.PutString("Options", "IndentCols", "abc");
    EXPECT_EQ(ReadRunParameters(m_settings, form).m_nIndentCols, 0);
}

TEST_F(RunSetUpTest, RunSettingsChooseTheTableByTheMode) {
    m_settings.PutString("Replace", "<B>", "[");
    m_settings.PutString("G", "<B>", "{");
    RunParameters parameters;
    parameters.m_bIndent = 1;
    FormSwitches form;
    form.m_bConv2Norm = 1;
    RunOptions options = RunOptionsOf(ReadRunSettings(m_settings, parameters, form));
    EXPECT_EQ(Piece(options, "<B>"), "");
    EXPECT_EQ(options.m_bIndent, 1);  // the parameters as given, not read again
    EXPECT_EQ(options.m_bConv2Norm, 1);
    EXPECT_EQ(options.m_bTimeMode, 0);

    m_settings.PutInt("Regist", "Replace", 1);
    EXPECT_EQ(Piece(RunOptionsOf(ReadRunSettings(m_settings, parameters, form)), "<B>"),
              "[");  // no CurName
    m_settings.PutString("Regist", "CurName", "G");
    m_settings.PutInt("Regist", "DelSpace", 1);
    options = RunOptionsOf(ReadRunSettings(m_settings, parameters, form));
    EXPECT_EQ(Piece(options, "<B>"), "{");
    EXPECT_EQ(options.m_bDelSpace, 1);

    m_settings.PutInt("Regist", "Replace", 2);  // flags are tested for 1
    EXPECT_EQ(Piece(RunOptionsOf(ReadRunSettings(m_settings, parameters, form)), "<B>"), "");
}

// "Extended"/"Tables" and "Extended"/"Wrap" as the profile holds them, read into the run's
// options: an unknown layout is TAB rows, a width past the widest wraps at it, a negative one
// and text that starts with no digit do not wrap.
TEST_F(RunSetUpTest, ReadsTheHtmlSwitchsTablesAndWrap) {
    struct Case {
        const char* tables;  // nullptr: absent
        const char* wrap;
        TableLayout layout;
        int columns;
    };
    const Case cases[] = {
        {nullptr, nullptr, TableLayout::kTab, 0},
        {"aligned", "40", TableLayout::kAligned, 40},
        {"tab", "80", TableLayout::kTab, 80},
        {"Aligned", "72 columns", TableLayout::kTab, 72},
        {"grid", "-3", TableLayout::kTab, 0},
        {"aligned", "99999", TableLayout::kAligned, kMaxWrapColumns},
        {"", "wide", TableLayout::kTab, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tables ? c.tables : "(absent)") + " " +
                     (c.wrap ? c.wrap : "(absent)"));
        TempDir dir;
        SettingsStore settings(dir / "VELMARA.INI");
        if (c.tables) settings.PutString("Extended", "Tables", c.tables);
        if (c.wrap) settings.PutString("Extended", "Wrap", c.wrap);
        const RunSettings run = ReadRunSettings(settings, {}, {});
        EXPECT_EQ(run.tables, c.layout);
        EXPECT_EQ(run.kinsokuWrapColumns, c.columns);
        const RunOptions options = RunOptionsOf(run);
        EXPECT_EQ(options.m_tables, c.layout);
        EXPECT_EQ(options.m_nKinsokuWrap, c.columns);
    }
}

}  // namespace
}  // namespace velmara::test
