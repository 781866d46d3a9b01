// The pages and case tables of tests/data/html: the files are Shift-JIS as the README says, the
// rule of comparing a page's output with its expected text, the tables' outputs with the HTML
// switch off, which are today's bytes, and with it on; the pages with it on.

#include <gtest/gtest.h>

#include <filesystem>

#include "CaseTable.h"
#include "ProfileReferences.h"
#include "ReaderText.h"
#include "RunSetUp.h"
#include "SettingsStore.h"
#include "SjisText.h"
#include "TempDir.h"
#include "core/ConversionEngine.h"

namespace velmara::test {
namespace {

const std::string kPages = VELMARA_TEST_DATA "/html";

// Where `bytes` stops being Shift-JIS text with CR LF line ends (code page 932: ASCII, the
// half-width katakana and the pairs), or npos.
size_t FirstFaultOfShiftJisText(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return i;
        if (b == '\n' && (i == 0 || bytes[i - 1] != '\r')) return i;
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!IsSjisLeadByte(b) || i + 1 == bytes.size()) return i;
        const auto second = static_cast<unsigned char>(bytes[++i]);
        if (second < 0x40 || second == 0x7F || second > 0xFC) return i;
    }
    return std::string_view::npos;
}

TEST(HtmlPagesTest, EachPageHasItsExpectedTextBothInShiftJisWithCrLf) {
    size_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPages)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".txt");
        ASSERT_TRUE(FileExists(expected.string())) << expected;
        for (const auto& path : {entry.path(), expected}) {
            const std::string bytes = ReadFile(path.string());
            EXPECT_FALSE(bytes.empty()) << path;
            EXPECT_EQ(FirstFaultOfShiftJisText(bytes), std::string_view::npos) << path;
        }
    }
    EXPECT_GT(pages, 0u);
}

struct Reading {
    std::string_view output;
    std::string_view expected;
    bool same;
};

TEST(HtmlPagesTest, OutputReadsAsTheExpectedText) {
    const Reading cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n", true},
        {"a\r\nb", "a\r\nb\r\n", true},     // the last line end is no text
        {"\r\n\r\na\r\n", "a\r\n", true},   // nor are blank lines before the first line
        {"  a  b  \r\n", "a b\r\n", true},  // outer spaces, and runs of spaces
        {"  1  \t  \x95\x5C  \t\r\n", "1\t\x95\x5C\t\r\n", true},  // cells; a trailing TAB
        {"\t\r\nx\r\n", "x\r\n", true},                            // TABs alone are a blank line
        {"a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", true},
        {"a\r\n\r\nb\r\n", "a\r\nb\r\n", true},   // the output may have blank lines of its own
        {"a\r\nb\r\n", "a\r\n\r\nb\r\n", false},  // but not lack one the expected text has
        {"ab\r\n", "a b\r\n", false},             // English lines run together
        {"a b\r\n", "ab\r\n", false},
        {"a\tb\r\n", "a b\r\n", false},
        {"a\r\nb\r\n", "a b\r\n", false},
        {"a b\r\n", "a\r\nb\r\n", false},
        {"b\r\na\r\n", "a\r\nb\r\n", false},
        {"a\r\n", "a\r\nb\r\n", false},
        {"a\r\nb\r\n", "a\r\n", false},
        {"a\r\n\x81\x40\r\n", "a\r\n", false},  // a full-width space is text
        {"a\nb\r\n", "a\r\nb\r\n", false},      // line ends are CR LF
        {"a\r\nb\r\n", "a\nb\n", false},
    };
    for (const Reading& c : cases) {
        const std::string difference = DifferenceAsReaderSees(c.output, c.expected);
        EXPECT_EQ(difference.empty(), c.same)
            << "output \"" << c.output << "\", expected \"" << c.expected << "\": " << difference;
    }
}

TEST(HtmlPagesTest, CaseTableFieldsUnescape) {
    EXPECT_EQ(UnescapeField("a\\nb\\r\\t\\\\\\x41\\x1b", "\r\n"), "a\r\nb\r\t\\A\x1B");
    EXPECT_EQ(UnescapeField("\x95\\n", "\n"), "\x95\\n");  // a pair's second byte is no escape
    EXPECT_EQ(UnescapeField("\xB1\\n", "\n"), "\xB1\n");   // a half-width katakana is one byte
    for (const std::string_view broken : {"a\\", "\\q", "\\x4", "\\xG1"}) {
        EXPECT_THROW(UnescapeField(broken, "\n"), std::invalid_argument) << broken;
    }
}

// A case converted as the command line's filter converts it, on a profile of its own, with the
// HTML switch as `html` says.
std::string Converted(const TableCase& c, bool html) {
    TempDir dir;
    SettingsStore settings(dir / "VELMARA.INI");
    for (const ProfileValue& option : c.options) {
        settings.PutString(option.section, option.key, option.value);
    }
    if (html) settings.PutString("Extended", "Html", "1");
    ProfileReferences references(settings);
    ConversionEngine engine(references);
    FormSwitches form;
    form.m_bTimeMode = settings.GetInt("Setting", "TimeMode", 0) == 1;
    form.m_bConv2Norm = settings.GetInt("Setting", "Conv2Norm", 0) == 1;
    engine.SetOptions(
        RunOptionsOf(ReadRunSettings(settings, ReadRunParameters(settings, form), form)));
    WriteFile(dir / "in.htm", c.input);
    engine.ConvertFile(dir / "in.htm", dir / "out.txt", ReadFileSettings(settings));
    return ReadFile(dir / "out.txt");
}

TEST(HtmlPagesTest, CaseTablesWithTheSwitchOffGiveTodaysBytes) {
    size_t tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPages + "/cases")) {
        const std::vector<TableCase> cases = ReadCaseTable(entry.path().string());
        EXPECT_FALSE(cases.empty()) << entry.path();
        ++tables;
        for (const TableCase& c : cases) {
            EXPECT_EQ(Converted(c, false), c.off) << entry.path().filename() << ":" << c.line;
        }
    }
    EXPECT_GT(tables, 0u);
}

TEST(HtmlPagesTest, CaseTablesWithTheSwitchOnGiveTheirOnBytes) {
    for (const auto& entry : std::filesystem::directory_iterator(kPages + "/cases")) {
        for (const TableCase& c : ReadCaseTable(entry.path().string())) {
            EXPECT_EQ(Converted(c, true), c.on) << entry.path().filename() << ":" << c.line;
        }
    }
}

// Each page converted with the switch on, as the README says, reads as its expected text.
TEST(HtmlPagesTest, PagesWithTheSwitchOnReadAsTheirExpectedText) {
    size_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPages)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        TableCase page{0, {{"Setting", "Conv2Norm", "1"}}, ReadFile(entry.path().string()), {}, {}};
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".txt");
        const std::string output = Converted(page, true);
        EXPECT_EQ(DifferenceAsReaderSees(output, ReadFile(expected.string())), "")
            << entry.path().filename();
    }
    EXPECT_GT(pages, 0u);
}

}  // namespace
}  // namespace velmara::test
