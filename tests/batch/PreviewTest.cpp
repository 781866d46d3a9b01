// The preview: a file converted into memory as a button run would convert it now, without a
// byte written anywhere.

#include <dirent.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "../engine/IconvText.h"
#include "Preview.h"
#include "ProfileSchema.h"
#include "RunFixture.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadFile;
using test::WriteFile;

// A page with what each setting changes: mark-up, a reference, a list, a long English line,
// blank lines and Japanese text (UTF-8 here; each case writes it in its own code).
const std::string kPage =
    "<html><head><title>t</title></head><body>\n"
    "<h1>見出し &amp; &copy;</h1>\n"
    "<p>Velmara turns HTML documents into plain text files in batches, line by line.</p>\n"
    "<ul><li>一つ目</li><li>two</li></ul>\n"
    "<ol><li>first</li><li>second</li></ol>\n"
    "<p>a<br>b</p>\n\n\n\n\n<p>本文です。</p>\n"
    "</body></html>\n";

// Gives the names in a directory as a set, so the order in which readdir returns them cannot
// affect a comparison. The entries "." and ".." are kept, which is why the expected sets below
// list them. A directory that cannot be opened gives an empty set and so differs from one that
// merely holds no files.
std::set<std::string> Listing(const std::string& directory) {
    std::set<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) names.insert(entry->d_name);
    closedir(dir);
    return names;
}

class PreviewTest : public test::RunFixture {
protected:
    // The preview of `source`, then a button run over the directory: the output it wrote.
    std::string RunOutput() {
        // The run uses whatever the profile and screen.switches hold at this moment, so a caller
        // that compares it with a preview must not change either in between.
        run.OnStartRun();
        // EXPECT_TRUE and not ASSERT_TRUE, since the ASSERT macros return without a value and this
        // method returns a string. Without an output the empty string goes back.
        EXPECT_TRUE(FileExists(work + "PAGE.TXT"));
        return FileExists(work + "PAGE.TXT") ? ReadFile(work + "PAGE.TXT") : "";
    }
};

// One row of the comparison: the page is stored in `code`, `set` changes the profile and the
// form's switches, and the last two fields are what the preview must report about its input and
// output.
struct Case {
    const char* name;
    const char* code;  // the page's code, for iconv
    std::function<void(SettingsStore&, FormSwitches&)> set;
    const char* codeShown;
    OutputCode output;
};

// In each case the preview comes before the run, because a run stores the form's switches in the
// profile. A preview made afterwards could find them there and would no longer show that it
// follows the switches it is given.
TEST_F(PreviewTest, GivesTheOutputOfARunWithTheSameSettings) {
    const Case cases[] = {
        {"delete mode", "SHIFT_JIS", [](SettingsStore&, FormSwitches&) {}, "Shift-JIS",
         OutputCode::kShiftJis},
        {"replace mode, a group's tags", "SHIFT_JIS",
         [](SettingsStore& s, FormSwitches&) {
             // Replace mode takes its tags from the section that kCurName names, so the group "G"
             // has to be both chosen and filled.
             s.PutInt(setting::kReplace, 1);
             s.PutString(setting::kCurName, "G");
             s.PutString("G", "<H1>", "== ");
             s.PutString("G", "<LI>", "* ");
         },
         "Shift-JIS", OutputCode::kShiftJis},
        {"the form's switches", "SHIFT_JIS",
         [](SettingsStore&, FormSwitches& f) {
             f.m_bConv2Norm = 1;
             f.m_bTimeMode = 1;
             f.m_bEnglish = 1;
             f.m_strColumns = "20";
         },
         "Shift-JIS", OutputCode::kShiftJis},
        {"lists and blank lines", "SHIFT_JIS",
         [](SettingsStore& s, FormSwitches&) {
             s.PutInt(setting::kIndent, 1);
             s.PutInt(setting::kNum, 1);
             s.PutInt(setting::kSucceedingLFOn, 1);
             s.PutInt(setting::kSucceedingLF, 1);
             s.PutInt(setting::kDelSpace, 1);
         },
         "Shift-JIS", OutputCode::kShiftJis},
        {"classic EUC pass", "EUC-JP",
         [](SettingsStore& s, FormSwitches&) { s.PutInt(setting::kEuc2Sjis, 1); }, "EUC-JP",
         OutputCode::kShiftJis},
        {"detected EUC-JP, UTF-8 output, HTML", "EUC-JP",
         [](SettingsStore& s, FormSwitches& f) {
             s.PutString(setting::kInputCode, "auto");
             s.PutString(setting::kOutputCode, "utf8");
             s.PutString(setting::kLineEnds, "lf");
             s.PutInt(setting::kHtml, 1);
             f.m_bConv2Norm = 1;
         },
         "EUC-JP", OutputCode::kUtf8},
        {"detected UTF-8", "UTF-8",
         [](SettingsStore& s, FormSwitches&) { s.PutString(setting::kInputCode, "auto"); }, "UTF-8",
         OutputCode::kShiftJis},
        {"fixed JIS", "ISO-2022-JP",
         [](SettingsStore& s, FormSwitches&) { s.PutString(setting::kInputCode, "jis"); }, "JIS",
         OutputCode::kShiftJis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> page = IconvText(c.code, "UTF-8", kPage);
        ASSERT_TRUE(page);
        WriteFile(work + "page.htm", *page);
        c.set(Settings(), screen.switches);

        const Preview preview = PreviewFile(Settings(), screen.switches, work + "page.htm");
        EXPECT_EQ(preview.error, 0);
        EXPECT_FALSE(preview.cut);
        EXPECT_EQ(preview.inputCode, c.codeShown);
        EXPECT_EQ(preview.output, c.output);
        // The comparison with the run would also hold for two equally wrong texts, so these lines
        // check that a list item's word survived and that its mark-up went.
        EXPECT_NE(preview.text.find("two"), std::string::npos);
        EXPECT_EQ(preview.text.find("<li>"), std::string::npos);
        EXPECT_EQ(preview.text, RunOutput());

        // The next case starts from an empty profile and the default switches.
        unlink((work + "PAGE.TXT").c_str());
        unlink(profile.c_str());
        // Resetting the switches drops the directory and the pattern as well, so both are put back
        // for the next run to find page.htm.
        screen.switches = {};
        screen.switches.m_strDir = work;
        screen.switches.m_strFileName = "*.htm";
    }
}

// The profile is the same for both calls, so the difference between the two texts can come only
// from the switches passed in.
TEST_F(PreviewTest, FollowsTheFormSwitchesItIsGiven) {
    WriteFile(work + "page.htm", "<p>x &amp; y</p>\n");
    FormSwitches form;
    const std::string off = PreviewFile(Settings(), form, work + "page.htm").text;
    form.m_bConv2Norm = 1;
    const std::string on = PreviewFile(Settings(), form, work + "page.htm").text;
    EXPECT_NE(off.find("&amp;"), std::string::npos);
    EXPECT_NE(on.find("x & y"), std::string::npos);
}

TEST_F(PreviewTest, WritesNeitherTheProfileNorAnyFile) {
    WriteFile(work + "page.htm", "<p>x &amp; y</p>\n");
    FormSwitches form;
    form.m_strDir = work;
    form.m_bConv2Norm = 1;
    form.m_bEnglish = 1;

    // Without a profile none is made.
    PreviewFile(Settings(), form, work + "page.htm");
    EXPECT_FALSE(FileExists(profile));
    EXPECT_EQ(Listing(work), (std::set<std::string>{".", "..", "page.htm"}));

    // A profile keeps its bytes, the form's switches among its keys untouched.
    Settings().PutString(setting::kInputCode, "auto");
    Settings().PutInt(setting::kReplace, 1);
    const std::string before = ReadFile(profile);
    // Listing the fixture's own directory too would reveal a file left outside `work`.
    const std::set<std::string> top = Listing(dir.Path());
    const Preview preview = PreviewFile(Settings(), form, work + "page.htm");
    // Plain ASCII has no bytes that tell the codes apart, and "auto" reports it as Shift-JIS.
    EXPECT_EQ(preview.inputCode, "Shift-JIS");
    EXPECT_EQ(ReadFile(profile), before);
    EXPECT_EQ(Listing(dir.Path()), top);
    EXPECT_EQ(Listing(work), (std::set<std::string>{".", "..", "page.htm"}));
}

TEST_F(PreviewTest, ConvertsTheFirstMegabyteOfALongerFile) {
    std::string line = "<p>0123456789 abcdefghij</p>\n";
    std::string big;
    while (big.size() < kPreviewLimit + 100) big += line;
    WriteFile(work + "big.htm", big);
    // Exactly kPreviewLimit bytes is the longest input that still counts as whole, while big.htm
    // is at least 100 bytes longer. Equal texts show that the bytes past the limit have no
    // influence, even where the limit falls inside a line or a tag.
    WriteFile(work + "head.htm", big.substr(0, kPreviewLimit));

    const Preview cut = PreviewFile(Settings(), {}, work + "big.htm");
    const Preview head = PreviewFile(Settings(), {}, work + "head.htm");
    EXPECT_TRUE(cut.cut);
    EXPECT_FALSE(head.cut);
    EXPECT_EQ(cut.text, head.text);
    // A source line is 29 bytes, so a megabyte holds over 34000 of them. A count of 30000 or less
    // would mean that the conversion ended early.
    EXPECT_GT(cut.lines, 30000u);
}

TEST_F(PreviewTest, CountsTheOutputsLines) {
    struct Lines {
        const char* input;
        size_t lines;
    };
    const Lines cases[] = {{"", 0}, {"abc", 1}, {"a\nb\n", 2}, {"a\nb", 2}, {"a\n\n\nb\n", 4}};
    // The TIME mode keeps the source's line breaks.
    FormSwitches form;
    form.m_bTimeMode = 1;
    for (const Lines& c : cases) {
        SCOPED_TRACE(c.input);
        WriteFile(work + "t.htm", c.input);
        const Preview preview = PreviewFile(Settings(), form, work + "t.htm");
        EXPECT_EQ(preview.lines, c.lines);
        // Counts the line ends and adds one for a last line without its own: a text of "a", a line
        // end and "b" gives 1 + 1 = 2, and an empty text gives 0.
        EXPECT_EQ(preview.lines,
                  static_cast<size_t>(std::count(preview.text.begin(), preview.text.end(), '\n')) +
                      (!preview.text.empty() && preview.text.back() != '\n'));
    }
}

TEST_F(PreviewTest, ReportsAFileItCannotRead) {
    const Preview missing = PreviewFile(Settings(), {}, work + "none.htm");
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_TRUE(missing.text.empty());
    Dir(work + "sub.htm");
    // Linux lets a directory be opened for reading and fails the read with EISDIR, so this error
    // differs in kind from the missing file's.
    EXPECT_EQ(PreviewFile(Settings(), {}, work + "sub.htm").error, EISDIR);
}

}  // namespace
}  // namespace velmara
