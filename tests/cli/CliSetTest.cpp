// What --set says of the keys and values it is given, the message of a repeated flag, and the
// replacement group's keys in --settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

const char kPage[] = "<P>a</P>\n";

std::string Usage(const std::string& message) {
    return "velmara-cli: " + message + "\nTry 'velmara-cli --help'.\n";
}

std::string Unread(const std::string& setting, const std::string& section) {
    return "velmara-cli: --set " + setting + ": no key of that name in " + section +
           "; nothing reads it\n";
}

CliResult RunWithProfile(const TempDir& dir, std::vector<std::string> args,
                         const std::string& profile = "") {
    WriteFile(dir / "VELMARA.INI", profile);
    args.insert(args.begin(), {"--profile", dir / "VELMARA.INI"});
    return RunCli(args, dir.Path(), kPage);
}

TEST(CliSetTest, KeysAndValuesAreCheckedAgainstWhatTheProgramReads) {
    struct Case {
        std::vector<std::string> args;  // before "-": the filter converts kPage
        int status;
        std::string err;  // all of standard error
    };
    const Case cases[] = {
        // A key of the program's own sections that nothing reads: said, and the run goes on.
        {{"--set", "Extended/InputCod=auto"}, 0, Unread("Extended/InputCod", "Extended")},
        {{"--set", "extended/outputcodes=utf8"}, 0, Unread("extended/outputcodes", "extended")},
        {{"--set", "Regist/SubDirs=1"}, 0, Unread("Regist/SubDirs", "Regist")},
        {{"--set", "Initial/UserDef11=*.x"}, 0, Unread("Initial/UserDef11", "Initial")},
        {{"--set", "Verify/NewExtension=DOC", "--set", "Exclude/Exe=0"},
         0,
         Unread("Verify/NewExtension", "Verify") + Unread("Exclude/Exe", "Exclude")},
        // The keys the program reads, in any letter case, and the user's own sections.
        {{"--set", "initial/userdef10=*.x", "--set", "REGIST/subdir=1"}, 0, ""},
        {{"--set", "Replace/<B>=b", "--set", "Mine/<LI>=*", "--set", "Mine/UserDef0=<FONT|"},
         0,
         ""},
        {{"--set", "#Diacritics#/&eacute;=e", "--set", "#diacritics#/Code=1"}, 0, ""},
        // A value the reader of an "Extended" key does not name, compared as it compares.
        {{"--set", "Extended/OutputCode=UTF8"},
         2,
         Usage("--set Extended/OutputCode needs sjis or utf8, not 'UTF8'")},
        {{"--set", "extended/inputcode=latin1"},
         2,
         Usage("--set Extended/InputCode needs auto, sjis, euc, jis, utf8 or empty, not 'latin1'")},
        {{"--set", "Extended/LineEnds=CRLF"},
         2,
         Usage("--set Extended/LineEnds needs crlf or lf, not 'CRLF'")},
        {{"--set", "Extended/Unmappable=drop"},
         2,
         Usage("--set Extended/Unmappable needs geta, question or reference, not 'drop'")},
        {{"--set", "Extended/Html=yes"}, 2, Usage("--set Extended/Html needs 0 or 1, not 'yes'")},
        // Each named value, the empty InputCode among them.
        {{"--set", "Extended/InputCode=", "--set", "Extended/OutputCode=utf8", "--set",
          "Extended/LineEnds=lf", "--set", "Extended/Unmappable=reference", "--set",
          "Extended/Html=1"},
         0,
         ""},
        // The classic keys keep their classic reading: a number by its leading digits.
        {{"--set", "Regist/SubDir=2", "--set", "Regist/nSucceedingLF=7x", "--set",
          "Options/IndentCols=abc"},
         0,
         ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> args = c.args;
        args.push_back("-");
        const CliResult r = RunWithProfile(dir, args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // A run that goes on converts its input.
        EXPECT_EQ(r.out.empty(), c.status != 0) << r.out;
    }
}

// The profile file is read as it always was: a value that the reader does not name gives the
// key's default, without a word, and --settings shows the default it reads as.
TEST(CliSetTest, TheProfileFilesValuesReadAsBefore) {
    TempDir dir;
    const std::string profile =
        "[Extended]\nInputCode=euc\nOutputCode=UTF8\nLineEnds=LF\nCodes=all\n";
    const std::string euc = "<P>\xC6\xFC\xCB\xDC</P>\n";  // 日本 in EUC-JP
    WriteFile(dir / "VELMARA.INI", profile);
    CliResult r = RunCli({"--profile", dir / "VELMARA.INI", "-"}, dir.Path(), euc);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "\r\n\r\n\x93\xFA\x96\x7B\r\n\r\n");  // Shift-JIS, CR LF
    r = RunWithProfile(dir, {"--settings"}, profile);
    EXPECT_EQ(r.err, "");
    for (const char* line :
         {"Extended/InputCode=euc\tprofile\n", "Extended/OutputCode=sjis\tprofile\n",
          "Extended/LineEnds=crlf\tprofile\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
}

TEST(CliSetTest, ARepeatedFlagSaysSo) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--input-code", "euc", "--input-code", "sjis", "-"},
         2,
         Usage("--input-code given twice")},
        {{"--collisions", "number", "--collisions=ask", "--run"},
         2,
         Usage("--collisions given twice")},
        {{"--replace=One", "--replace=Two", "--run"}, 2, Usage("--replace given twice")},
        {{"--squeeze-blank-lines=1", "--squeeze-blank-lines=2", "-"},
         2,
         Usage("--squeeze-blank-lines given twice")},
        // Two flags that contradict each other keep their question.
        {{"--subdirs", "--no-subdirs", "--run"}, 2, Usage("--subdirs or --no-subdirs?")},
        {{"--replace", "--delete-mode", "--run"}, 2, Usage("--replace or --delete-mode?")},
        // The same value twice is no contradiction; --set may change any key.
        {{"--input-code", "euc", "--input-code", "euc", "-"}, 0, ""},
        {{"--input-code", "euc", "--set", "Extended/InputCode=sjis", "-"}, 0, ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "-q");
        const CliResult r = RunWithProfile(dir, args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliSetTest, SettingsListTheKeysOfTheReplacementGroup) {
    TempDir dir;
    const std::string profile =
        "[Regist]\nCurName=Mine\n[Mine]\nUserDef0=<FONT|<EM>|\nUserDef1=<CODE|\n<FONT=f\n<B>=b\n";
    const std::string groupLines[] = {
        "Mine/<H1>=\tdefault\n",
        "Mine/<B>=b\tprofile\n",
        "Mine/</P>=\tdefault\n",
        "Mine/UserDef0=<FONT|<EM>|\tprofile\n",
        "Mine/UserDef1=<CODE|\tprofile\n",
        "Mine/<FONT=f\tprofile\n",
        "Mine/<EM>=\tdefault\n",
        "Mine/<CODE=\tdefault\n",
        "Mine/<LI>=*\tflag\n",
    };
    const std::vector<std::string> replacing[] = {
        {"--settings", "--replace", "--set", "Mine/<LI>=*"},
        {"--settings", "--set", "Regist/Replace=1", "--set", "mine/<li>=*"},
    };
    for (const std::vector<std::string>& args : replacing) {
        SCOPED_TRACE(args[1]);
        const CliResult r = RunWithProfile(dir, args, profile);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string& line : groupLines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
        // In the run's order: the built-in tags, the lists, the tags they hold; each once.
        EXPECT_LT(r.out.find("Mine/</P>="), r.out.find("Mine/UserDef0="));
        EXPECT_LT(r.out.find("Mine/UserDef1="), r.out.find("Mine/<FONT="));
        EXPECT_EQ(r.out.find("ine/<LI>="), r.out.rfind("ine/<LI>=")) << r.out;
    }
    // --replace=GROUP lists that group; delete mode lists none.
    CliResult r = RunWithProfile(dir, {"--settings", "--replace=Other"}, profile);
    EXPECT_NE(r.out.find("Other/<H1>=\tdefault\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Mine/"), std::string::npos) << r.out;
    r = RunWithProfile(dir, {"--settings"}, profile);
    EXPECT_EQ(r.out.find("Mine/"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velmara
