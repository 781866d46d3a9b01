/*
 * Runs the command line over small pages in a temporary directory and checks its exit status, its
 * standard error and the files it leaves. A test writes a profile and some pages, runs the program
 * with that profile, then looks for converted text under the expected output names. The statuses
 * expected are 0 for a completed run, 1 when a file could not be converted and 2 for a command
 * line that cannot be carried out. Several tests make more than one run in the same directory, so
 * later steps build on outputs left by earlier ones. Questions are answered by typed input on a
 * terminal, and otherwise by options or the profile.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::FileExists;
using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

// Program texts as a UTF-8 terminal shows them.
const std::string kRunEnded =
    "\xE4\xBD\x9C\xE6\xA5\xAD\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81"
    "\x9F\xE3\x80\x82";  // 作業終了しました。
// Expected when the profile restricts a run to selected subdirectories and the command line names
// none.
const std::string kNoSubdirectory =
    "\xE5\x87\xA6\xE7\x90\x86\xE5\xAF\xBE\xE8\xB1\xA1\xE3\x81\xAE\xE3\x82\xB5\xE3\x83\x96\xE3\x83"
    "\x87\xE3\x82\xA3\xE3\x83\xAC\xE3\x82\xAF\xE3\x83\x88\xE3\x83\xAA\xE3\x81\x8C\xE6\x8C\x87\xE5"
    "\xAE\x9A\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"
    "!!";  // 処理対象のサブディレクトリが指定されていません!!
// The trailing space belongs to the text, as the file's path follows it directly.
const std::string kThisFile =
    "\xE3\x81\x93\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB ";  // このファイル

// The profile file does not exist until a test calls Profile(), so tests without that call run on
// the program's defaults.
class CliRunTest : public ::testing::Test {
protected:
    // Creates only work/. A test that needs out/ beforehand makes it itself, while the tests with
    // DirStructure=1 leave that to the run.
    CliRunTest() { mkdir(work.c_str(), 0755); }

    // Creates the directories along the relative path one slash at a time, as mkdir makes only the
    // last component; for one that exists it just fails, which is ignored. "../outside.htm"
    // therefore lands beside work/, not in it.
    void Html(const std::string& relative, const std::string& word = "alpha") {
        const std::string path = work + relative;
        for (size_t slash = path.find('/', work.size()); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            mkdir(path.substr(0, slash).c_str(), 0755);
        WriteFile(path, "<p>" + word + "</p>\n");
    }
    void Profile(const std::string& text) { WriteFile(profile, text); }
    // An empty cwd stands for work/, the directory against which relative arguments are resolved.
    CliResult Cli(std::vector<std::string> args, const std::string& cwd = "") {
        args.insert(args.begin(), {"--profile", profile, "--quiet-profile"});
        return RunCli(args, cwd.empty() ? work : cwd);
    }
    // What a run printed on stderr before its summary, the last line.
    static std::string WithoutSummary(const std::string& err) {
        // The search starts before the final line end, so it finds the one that ends the line
        // before: in "a\nb\n" it starts at 2, finds 1, and the last line begins at 2. Texts
        // shorter than two characters search from 0, as size() - 2 would wrap around.
        const size_t start = err.rfind('\n', err.size() < 2 ? 0 : err.size() - 2);
        const size_t line = start == std::string::npos ? 0 : start + 1;
        // Cuts the last line only if it really is a summary. An error message in that place stays
        // in the result and makes an exact comparison fail.
        if (err.compare(line, 13, "velmara-cli: ") != 0 ||
            err.find(" converted, ", line) == std::string::npos)
            return err;
        return err.substr(0, line);
    }
    // Needs the page's word and no '<' left over. Files prepared with "old" or "taken" do not
    // pass, so a true result means the run wrote the file.
    static bool Converted(const std::string& path, const std::string& word = "alpha") {
        if (!FileExists(path)) return false;
        const std::string text = ReadFile(path);
        return text.find(word) != std::string::npos && text.find('<') == std::string::npos;
    }

    // Must stay ahead of the paths, whose initializers use it.
    TempDir dir;
    const std::string work = dir / "work/";
    const std::string out = dir / "out/";
    const std::string profile = dir / "VELMARA.INI";
};

// The pages are created b first but reported a first, so the order is by name and not by creation.
// c.html stays unconverted because the default pattern does not take it.
TEST_F(CliRunTest, RunOverTheWorkingDirectory) {
    Html("b.htm", "bee");
    Html("a.htm", "ay");
    Html("c.html");
    const CliResult r = Cli({"--run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Converted(work + "A.TXT", "ay"));
    EXPECT_TRUE(Converted(work + "B.TXT", "bee"));
    EXPECT_FALSE(FileExists(work + "C.TXT"));
    EXPECT_EQ(WithoutSummary(r.err), "[ " + work + "a.htm ]==>\n[ " + work + "A.TXT ]\n[ " + work +
                                         "b.htm ]==>\n[ " + work + "B.TXT ]\n" + kRunEnded + "\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(FileExists(profile));  // never written
}

// Started one level above work/, so "work/sub" is resolved against the current directory. The
// output goes into the directory of the run, not into the current one.
TEST_F(CliRunTest, DirectoryPatternAndQuiet) {
    Html("sub/a.html");
    Html("sub/b.htm");
    const CliResult r = Cli({"-q", "--pattern=*.html", "--run", "work/sub"}, dir.Path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Converted(work + "sub/A.TXT"));
    EXPECT_FALSE(FileExists(work + "sub/B.TXT"));
    // The profile's pattern is the default.
    Profile("[Initial]\nFileName=*.htm\n");
    // With no --pattern given, the profile's FileName picks b.htm, which the first run had passed
    // over.
    EXPECT_EQ(Cli({"--run", "-q", work + "sub"}).status, 0);
    EXPECT_TRUE(Converted(work + "sub/B.TXT"));
}

// Partial=1 limits a run to the subdirectories named by --select. Their outputs go into work/
// itself, not beside the pages.
TEST_F(CliRunTest, SelectedSubdirectories) {
    Profile("[Regist]\nPartial=1\n");
    Html("A/a.htm");
    Html("B/b.htm");
    Html("C/c.htm");
    CliResult r = Cli({"--run", "--select", "B", "--select=A", "-q"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Converted(work + "A.TXT"));
    EXPECT_TRUE(Converted(work + "B.TXT"));
    EXPECT_FALSE(FileExists(work + "C.TXT"));

    r = Cli({"--run"});
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so this case prints the message alone, without the
    // hint to try --help.
    EXPECT_EQ(r.err, "velmara-cli: " + kNoSubdirectory + "\n");
    r = Cli({"--run", "--select", "missing"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--select missing"), std::string::npos);
}

// The arguments are in neither name nor directory order, so sorting them would show. All outputs
// go to the working directory, wherever the source lies, and paths are printed with their ".."
// kept.
TEST_F(CliRunTest, FilesInTheOrderGiven) {
    Html("z.htm", "zed");
    Html("sub/m.htm", "em");
    Html("../outside.htm", "far");
    const CliResult r = Cli({"z.htm", "sub/m.htm", "../outside.htm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(WithoutSummary(r.err), "[ " + work + "z.htm ]==>\n[ " + work + "Z.TXT ]\n[ " + work +
                                         "sub/m.htm ]==>\n[ " + work + "M.TXT ]\n[ " + work +
                                         "../outside.htm ]==>\n[ " + work + "OUTSIDE.TXT ]\n" +
                                         kRunEnded + "\n");
    EXPECT_TRUE(Converted(work + "M.TXT", "em"));
    EXPECT_TRUE(Converted(work + "OUTSIDE.TXT", "far"));
}

// A page below the working directory keeps its subdirectory under out. One outside has no such
// place and goes directly into out. The third argument is the second file again by its absolute
// path, so AWAY.TXT is taken and it gets AWAY.000.
TEST_F(CliRunTest, TreeNamingKeepsEveryOutputInTheOutputDirectory) {
    Profile("[Regist]\nDirStructure=1\nOutDir=" + out + "\n");
    Html("sub/in.htm");
    Html("../away.htm");
    EXPECT_EQ(Cli({"-q", "sub/in.htm", "../away.htm", dir / "away.htm"}).status, 0);
    EXPECT_TRUE(Converted(out + "sub/IN.TXT"));
    EXPECT_TRUE(Converted(out + "AWAY.TXT"));
    EXPECT_TRUE(Converted(out + "AWAY.000"));
    // This is where out + "../AWAY.TXT" would lead if the ".." of the argument were carried over.
    EXPECT_FALSE(FileExists(dir / "AWAY.TXT"));
}

// Two kinds of failure, a file that opens but cannot be read and one that is not there, stand
// between two good pages. c.htm converted shows that neither ends the run, and -q does not hide
// the messages.
TEST_F(CliRunTest, FailuresAreNamedAndTheRunGoesOn) {
    Html("a.htm");
    Html("c.htm");
    symlink("/proc/self/mem", (work + "bad.htm").c_str());
    const CliResult r = Cli({"-q", "a.htm", "bad.htm", "missing.htm", "c.htm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read " + work + "bad.htm"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(work + "missing.htm: No such file or directory"), std::string::npos);
    EXPECT_TRUE(Converted(work + "A.TXT"));
    EXPECT_TRUE(Converted(work + "C.TXT"));
}

// Binary=1 makes the run ask whether to skip a file such as photo.gif. Yes skips it and No
// converts it; both end with status 0.
TEST_F(CliRunTest, BinaryQuestionAnswers) {
    Profile("[Regist]\nBinary=1\nOutDir=" + out + "\n");
    mkdir(out.c_str(), 0755);
    Html("photo.gif");
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"-q", "photo.gif"}, false},  // no terminal: Yes, skipped
        {{"-q", "--yes", "photo.gif"}, false},
        {{"-q", "--no", "photo.gif"}, true},
    };
    for (const auto& [args, converted] : cases) {
        // Removes the output of the case before, so that each case is judged by its own run.
        unlink((out + "PHOTO.TXT").c_str());
        EXPECT_EQ(Cli(args).status, 0);
        EXPECT_EQ(FileExists(out + "PHOTO.TXT"), converted) << args[1];
    }
}

// Mode=1 asks what to do about an existing output. Without a terminal the answer comes from
// --exists or, failing that, from the profile's [Verify] section. An extension given in lower case
// is written in upper case, and "--exists=ext=doc" is divided at the first '=' only.
TEST_F(CliRunTest, ExistingFileAnswers) {
    Html("index.htm");
    const std::string before = "[Regist]\nMode=1\n[Verify]\nMode=2\nNewExt=LOG\n";
    Profile(before);
    const struct Case {
        std::vector<std::string> args;
        const char* written;
    } cases[] = {
        {{"-q", "index.htm"}, "INDEX.TXT"},  // no terminal: Verify/Mode 2 overwrites
        {{"-q", "--exists", "numbering", "index.htm"}, "INDEX.000"},
        {{"-q", "--exists", "overwrite", "index.htm"}, "INDEX.TXT"},
        {{"-q", "--exists", "ext=DOC", "index.htm"}, "INDEX.DOC"},
        {{"-q", "--exists=ext=doc", "index.htm"}, "INDEX.DOC"},
    };
    for (const Case& c : cases) {
        // Puts every case back to the same start: only INDEX.TXT exists, with a text that
        // Converted() rejects unless it is overwritten.
        WriteFile(work + "INDEX.TXT", "old");
        unlink((work + "INDEX.000").c_str());
        unlink((work + "INDEX.DOC").c_str());
        EXPECT_EQ(Cli(c.args).status, 0);
        EXPECT_TRUE(Converted(work + c.written)) << c.written;
    }
    // Answers given as options hold for the run and are not stored in the profile.
    EXPECT_EQ(ReadFile(profile), before);
}

TEST_F(CliRunTest, KeptNames) {
    mkdir(out.c_str(), 0755);
    Html("blog.kabu-navi.com.atom.xml");
    Html("blog.kabu-navi.com.xml");
    Html("Feed.xml");
    Html("Feed.htm");
    Html("sub/Page.Atom.html");
    // Feed.xml comes before Feed.htm on purpose: both want Feed.txt, so the second must take
    // Feed.000.
    const std::vector<std::string> flat = {
        "-q",       "--out-dir", out, "blog.kabu-navi.com.atom.xml", "blog.kabu-navi.com.xml",
        "Feed.xml", "Feed.htm"};
    // Inserts the extra options right after "-q", ahead of the file names. It works on copies, so
    // flat and tree can be used again; args must not be empty.
    auto with = [](std::vector<std::string> args, std::vector<std::string> more) {
        args.insert(args.begin() + 1, more.begin(), more.end());
        return args;
    };
    EXPECT_EQ(Cli(with(flat, {"--keep-names", "--ext", "txt"})).status, 0);
    for (const char* name :
         {"blog.kabu-navi.com.atom.txt", "blog.kabu-navi.com.txt", "Feed.txt", "Feed.000"})
        EXPECT_TRUE(Converted(out + name)) << name;
    // BLOG.TXT is the name both long names would share if they were not kept.
    EXPECT_FALSE(FileExists(out + "BLOG.TXT"));

    // The profile's key turns it on; the flag turns it off for the run.
    Profile("[Extended]\nKeepNames=1\n");
    const std::vector<std::string> tree = {"-q", "--copy-tree", "--out-dir", out,
                                           "sub/Page.Atom.html"};
    EXPECT_EQ(Cli(tree).status, 0);
    EXPECT_TRUE(Converted(out + "sub/Page.Atom.TXT"));
    // Without kept names the tree naming upper-cases the name and replaces only its last
    // extension, giving PAGE.ATOM.TXT. The flat naming cuts at the first dot, so both long names
    // become BLOG and the second one gets BLOG.000.
    EXPECT_EQ(Cli(with(tree, {"--no-keep-names"})).status, 0);
    EXPECT_TRUE(Converted(out + "sub/PAGE.ATOM.TXT"));
    EXPECT_EQ(Cli(with(flat, {"--no-keep-names"})).status, 0);
    EXPECT_TRUE(Converted(out + "BLOG.TXT"));
    EXPECT_TRUE(Converted(out + "BLOG.000"));
}

// With --mmddyy the directory 123196 is read as month 12, day 31, year 96 and becomes 961231 in
// the output tree, which sorts by date.
TEST_F(CliRunTest, TimeModeRenamesDatedDirectories) {
    Profile("[Regist]\nSubDir=1\nDirStructure=1\nOutDir=" + out + "\n");
    Html("123196/a.htm");
    EXPECT_EQ(Cli({"-q", "--time-mode", "--mmddyy", "--run"}).status, 0);
    EXPECT_TRUE(Converted(out + "961231/A.TXT"));
    // The date order has a meaning only in time mode, so asking for it with the mode turned off is
    // a usage error.
    EXPECT_EQ(Cli({"-q", "--no-time-mode", "--mmddyy", "--run"}).status, 2);
}

TEST_F(CliRunTest, EnglishWrapAppliesToFiles) {
    WriteFile(work + "e.htm", "<p>one two three four five six seven eight nine ten</p>\n");
    EXPECT_EQ(Cli({"-q", "--english", "12", "e.htm"}).status, 0);
    const std::string text = ReadFile(work + "E.TXT");
    size_t longest = 0, start = 0;
    // Measures each line up to its CR LF and goes on two bytes later. With a width of 12, "one
    // two" fits with 7 characters, but adding " three" would make 13.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        longest = std::max(longest, end - start);
    EXPECT_LE(longest, 12u) << text;
    // The last word must still be there, so the text was wrapped and not cut off.
    EXPECT_NE(text.find("ten"), std::string::npos);
}

// Covers a missing input, an unknown option, options of --run used with file names, contradictory
// answers, bad values for --exists, the filter mixed with other arguments and a directory that
// does not exist.
TEST_F(CliRunTest, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--frobnicate"},
        {"--pattern", "*.htm", "a.htm"},
        {"--select", "A", "a.htm"},
        {"--run", "a", "b"},
        {"--exists", "ext=HTML", "a.htm"},
        {"--exists", "sometimes", "a.htm"},
        {"--yes", "--no", "a.htm"},
        {"--yes", "-"},
        {"-", "a.htm"},
        {"--run", "nowhere"},
        {"--reset-entity-table", "a.htm"},
    };
    for (const auto& args : cases) {
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Try 'velmara-cli --help'"), std::string::npos);
    }
    // Holds for the last case too: --reset-entity-table next to a file name is refused before it
    // writes the profile.
    EXPECT_FALSE(FileExists(profile));
}

TEST_F(CliRunTest, FilterAndEntityTableStayAsTheyWere) {
    const CliResult filtered = Cli({"-"}, work);
    EXPECT_EQ(filtered.status, 0);
    const CliResult piped = RunCli({"--profile", profile, "-"}, work, "<p>piped</p>\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.out.find("piped"), std::string::npos);
    EXPECT_EQ(piped.out.find('<'), std::string::npos);

    // On its own the option is accepted and writes the entity table into the profile, which did
    // not exist until now.
    EXPECT_EQ(Cli({"--reset-entity-table"}).status, 0);
    EXPECT_NE(ReadFile(profile).find("[#Diacritics#]"), std::string::npos);
}

// The typed "n" declines to skip the file, so photo.gif is converted although it was asked about.
TEST_F(CliRunTest, TerminalProgressAndQuestions) {
    Profile("[Regist]\nBinary=1\nOutDir=" + out + "\n");
    mkdir(out.c_str(), 0755);
    Html("photo.gif");
    const CliResult r = test::RunCliOnTerminal({"--profile", profile, "photo.gif"}, work, "n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(kThisFile + work + "photo.gif"), std::string::npos) << r.err;
    // The question clears the progress line, which comes back after the answer.
    const size_t question = r.err.find("\r\x1b[K" + kThisFile);
    ASSERT_NE(question, std::string::npos) << r.err;
    const size_t asked = r.err.find("[Y/n] ", question);
    ASSERT_NE(asked, std::string::npos) << r.err;
    // Searching from the question onwards keeps a progress line drawn before it from passing the
    // check.
    EXPECT_NE(r.err.find("\r\x1b[K0/1 files (0%)", asked), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("==>"), std::string::npos) << r.err;
    EXPECT_TRUE(Converted(out + "PHOTO.TXT"));
}

TEST_F(CliRunTest, TerminalExistingFileQuestion) {
    Profile("[Regist]\nMode=1\n");
    Html("a.htm");
    Html("b.htm");
    WriteFile(work + "A.TXT", "old");
    WriteFile(work + "B.TXT", "old");
    // "e" then the extension for the first; "O" overwrites it and every later one.
    const CliResult r = test::RunCliOnTerminal({"--profile", profile, "a.htm", "b.htm", "a.htm"},
                                               work, "e\nhtml\ndoc\nO\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // "html" is turned down with the message checked below and the extension is asked for again,
    // so "doc" gives A.DOC and leaves A.TXT in place. The third file then meets A.TXT again, but
    // "O" has already answered for it.
    EXPECT_TRUE(Converted(work + "A.DOC"));
    EXPECT_TRUE(Converted(work + "B.TXT"));
    EXPECT_NE(r.err.find("Incredible!! DO NOT USE THIS EXTENSION!!"), std::string::npos);
    EXPECT_EQ(ReadFile(profile), "[Regist]\nMode=1\n");
}

// Mode=2 overwrites without asking, but a directory cannot be opened for writing, so a.htm fails
// while b.htm is still converted.
TEST_F(CliRunTest, EveryFileNotConvertedFailsTheRun) {
    Profile("[Regist]\nMode=2\n");
    Html("a.htm");
    Html("b.htm");
    mkdir((work + "A.TXT").c_str(), 0755);  // a directory where the output would go
    CliResult r = Cli({"--run"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot open or create " + work + "A.TXT: Is a directory\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(Converted(work + "B.TXT"));

    // All numbered names of B taken: the message, the file named, and the status.
    Profile("[Regist]\nMode=0\n");
    // Takes B.000 to B.999; the format pads to three digits, so 7 gives B.007. B.TXT is there from
    // the run above, which leaves b.htm no name at all.
    for (int n = 0; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "B.%.3d", n);
        WriteFile(work + name, "taken");
    }
    r = Cli({"-q", "b.htm"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no output name left for " + work + "b.htm\n"), std::string::npos)
        << r.err;
}

// Under Mode=2 the third file, A.TXT, would be written over itself while being the source. It gets
// the numbered name A.000 instead, whereas B.TXT, which is no source, is overwritten as the mode
// says.
TEST_F(CliRunTest, AFileNamedTwiceIsNeverConvertedOntoItself) {
    Profile("[Regist]\nMode=2\n");
    Html("b.htm", "bee");
    Html("a.htm", "ay");
    WriteFile(work + "B.TXT", "older");
    // A.TXT comes into being as the output of a.htm, and is then read as the third file.
    const CliResult r = Cli({"-q", "b.htm", "a.htm", "A.TXT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Converted(work + "A.TXT", "ay"));
    EXPECT_TRUE(Converted(work + "A.000", "ay"));
    EXPECT_TRUE(Converted(work + "B.TXT", "bee"));
}

TEST_F(CliRunTest, ControlBytesOfNamesAreShownEscaped) {
    // Holds sequences that would set a terminal's title and clear its screen, and a carriage
    // return.
    const std::string name = "a\x1b]0;title\x07\x1b[2J\r.htm";
    Html(name);
    Html("b\nc.htm");
    mkdir((work + "B\nC.TXT").c_str(), 0755);  // so that its name shows in a message too
    Profile("[Regist]\nMode=2\n");
    const CliResult r = Cli({name, "b\nc.htm"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    // Each control byte appears as \x and two upper-case hex digits, a line feed in a name as
    // \x0A, so a name can neither act on the terminal nor break a line in two.
    EXPECT_EQ(WithoutSummary(r.err), "[ " + work + "a\\x1B]0;title\\x07\\x1B[2J\\x0D.htm ]==>\n[ " +
                                         work + "A\\x1B]0;TITLE\\x07\\x1B[2J\\x0D.TXT ]\n[ " +
                                         work + "b\\x0Ac.htm ]==>\n[ " + work +
                                         "B\\x0AC.TXT ]\nvelmara-cli: cannot open or create " +
                                         work + "B\\x0AC.TXT: Is a directory\n" + kRunEnded + "\n");
    // Only the display is escaped: the file on disk carries the raw bytes, with its letters
    // upper-cased.
    EXPECT_TRUE(Converted(work + "A\x1b]0;TITLE\x07\x1b[2J\r.TXT"));
}

}  // namespace
// The "Extended" keys of a profile file: the filter and a run read each file's code, write UTF-8
// with LF line ends, and the run's progress names the code found; the profile is not written.
TEST_F(CliRunTest, ExtendedKeysOfTheProfileFile) {
    // The profile has CR LF line ends itself, and LineEnds=lf applies to the converted text only.
    Profile("[Extended]\r\nInputCode=auto\r\nOutputCode=utf8\r\nLineEnds=lf\r\n");
    // The same three characters take six bytes here and nine in the UTF-8 text expected below, so
    // output passed through unconverted cannot match.
    const std::string euc = "<p>\xc6\xfc\xcb\xdc\xb8\xec</p>\n";  // 日本語 in EUC-JP
    const std::string utf8 = "\n\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\n";
    const CliResult filtered = RunCli({"--profile", profile, "-"}, work, euc);
    EXPECT_EQ(filtered.status, 0) << filtered.err;
    EXPECT_EQ(filtered.out, utf8);
    WriteFile(work + "a.htm", euc);
    const CliResult r = Cli({"--run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(work + "A.TXT"), utf8);
    EXPECT_EQ(WithoutSummary(r.err),
              "[ " + work + "a.htm ](EUC-JP)==>\n[ " + work + "A.TXT ]\n" + kRunEnded + "\n");
    EXPECT_EQ(ReadFile(profile),
              "[Extended]\r\nInputCode=auto\r\nOutputCode=utf8\r\nLineEnds=lf\r\n");
}

}  // namespace velmara
