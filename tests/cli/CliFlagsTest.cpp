// The command line's run settings: each flag against the profile key it stands for, --settings,
// --dry-run, --update, the summary and the missing profile.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>

#include "CliProcess.h"
#include "Kernels.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::FileExists;
using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

// A page that shows every layout setting: lists, blank lines, trailing blanks, a reference.
const char kPage[] =
    "<H1>Title</H1>\n<UL><LI>one<LI>two</UL>\n<OL><LI>first<LI>second</OL>\n"
    "<P>text   \n<BR><BR><BR><BR><BR><BR>\nend &amp; more\nline two</P>\n";
const char kEucPage[] = "<P>\xC6\xFC\xCB\xDC</P>\n";                       // 日本 in EUC-JP
const char kJisPage[] = "<P>\x1B$BF|K\\\x1B(B</P>\n";                      // 日本 in JIS
const char kUtf8Page[] = "<P>\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9</P>\n";  // 日本 café

// A run's tree: the work directory with its sources, an output taken already, a file of an
// excluded extension and two sources whose flat outputs share a name.
void MakeTree(const std::string& root) {
    for (const char* d : {"work", "work/sub", "work/sub/deep", "work/two", "out"})
        mkdir((root + "/" + d).c_str(), 0755);
    WriteFile(root + "/work/a.htm", kPage);
    WriteFile(root + "/work/A.TXT", "taken\r\n");
    WriteFile(root + "/work/euc.htm", kEucPage);
    WriteFile(root + "/work/jis.htm", kJisPage);
    WriteFile(root + "/work/utf8.htm", kUtf8Page);
    WriteFile(root + "/work/sub/b.htm", kPage);
    WriteFile(root + "/work/sub/tool.exe", "MZ");
    WriteFile(root + "/work/sub/deep/c.htm", "<P>deep</P>\n");
    WriteFile(root + "/work/two/a.htm", "<P>second a</P>\n");
}

// Every file below `dir` by its path below it, with its bytes.
void Snapshot(const std::string& dir, const std::string& prefix,
              std::map<std::string, std::string>& files) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        const std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            files[prefix + name + "/"] = "";
            Snapshot(path, prefix + name + "/", files);
        } else {
            files[prefix + name] = ReadFile(path);
        }
    }
    closedir(d);
}
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    Snapshot(dir, "", files);
    return files;
}

// The modification times of the files below `dir`, by path.
std::map<std::string, long long> Times(const std::string& dir) {
    std::map<std::string, long long> times;
    for (const auto& [path, bytes] : Snapshot(dir)) {
        struct stat st;
        if (path.back() != '/' && stat((dir + "/" + path).c_str(), &st) == 0)
            times[path] = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return times;
}

// A tree in its own directory with its profile, run from its work directory.
struct Tree {
    Tree() { MakeTree(dir.Path()); }
    CliResult Run(std::vector<std::string> args, const std::string& profileText) const {
        if (!profileText.empty()) WriteFile(profile, profileText);
        args.insert(args.begin(), {"--profile", profile, "--quiet-profile"});
        for (std::string& arg : args)
            for (size_t i; (i = arg.find("@out")) != std::string::npos;)
                arg.replace(i, 4, dir / "out");
        return RunCli(args, dir / "work");
    }
    // The tree's files but the profile.
    std::map<std::string, std::string> Files() const {
        auto files = Snapshot(dir.Path());
        files.erase("VELMARA.INI");
        return files;
    }
    TempDir dir;
    const std::string profile = dir / "VELMARA.INI";
};

std::string Lines(const std::map<std::string, std::string>& files) {
    std::string names;
    for (const auto& [path, bytes] : files) names += path + "\n";
    return names;
}

// The profile `base` with the keys of `keys` set in it.
std::string Merged(const std::string& base, const std::string& keys) {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    auto add = [&](const std::string& text) {
        std::string section;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (line.starts_with("[")) {
                section = line;
                continue;
            }
            auto it = std::find_if(sections.begin(), sections.end(),
                                   [&](const auto& s) { return s.first == section; });
            if (it == sections.end()) it = sections.insert(sections.end(), {section, {}});
            const std::string key = line.substr(0, line.find('='));
            auto same = std::find_if(it->second.begin(), it->second.end(), [&](const auto& l) {
                return l.substr(0, l.find('=')) == key;
            });
            if (same == it->second.end())
                it->second.push_back(line);
            else
                *same = line;
        }
    };
    add(base);
    add(keys);
    std::string text;
    for (const auto& [section, lines] : sections) {
        text += section + "\n";
        for (const std::string& line : lines) text += line + "\n";
    }
    return text;
}

TEST(CliFlagsTest, EachFlagGivesTheOutputOfItsProfileKey) {
    struct Case {
        std::vector<std::string> flags;
        std::string keys;  // the profile lines that the flags stand for
        std::string base;  // the profile of both runs, before the keys
        bool changes;      // whether the output differs from the base profile's
    };
    // "@out" is the tree's output directory. The HTML switch's engine side comes with its own
    // work; until then its runs equal the base and its flags must still match their keys.
    const Case cases[] = {
        {{"--out-dir", "@out"}, "[Regist]\nOutDir=@out/\n", "", true},
        {{"--subdirs"}, "[Regist]\nSubDir=1\n", "", true},
        {{"--no-subdirs"}, "[Regist]\nSubDir=0\n", "[Regist]\nSubDir=1\n", true},
        {{"--copy-tree", "--out-dir=@out"},
         "[Regist]\nDirStructure=1\nOutDir=@out/\n",
         "[Regist]\nSubDir=1\n",
         true},
        {{"--no-copy-tree"},
         "[Regist]\nDirStructure=0\n",
         "[Regist]\nSubDir=1\nDirStructure=1\n",
         true},
        {{"--euc"}, "[Regist]\nEuc2Sjis=1\n", "", true},
        {{"--jis"}, "[Regist]\nCharCodeConv=1\n", "", true},
        {{"--replace"}, "[Regist]\nReplace=1\nDelete=0\n", "[Replace]\n<LI>=* \n", true},
        {{"--replace=Mine"},
         "[Regist]\nReplace=1\nDelete=0\nCurName=Mine\n",
         "[Mine]\n<LI>=+ \n",
         true},
        {{"--delete-mode"},
         "[Regist]\nReplace=0\nDelete=1\n",
         "[Regist]\nReplace=1\n[Replace]\n<LI>=* \n",
         true},
        {{"--indent"}, "[Options]\nIndent=1\n", "[Options]\nNum=1\n", true},
        {{"--number"}, "[Options]\nNum=1\n", "", true},
        {{"--indent-cols", "5"}, "[Options]\nIndentCols=5\n", "[Options]\nIndent=1\nNum=1\n", true},
        {{"--squeeze-blank-lines"}, "[Regist]\nbSucceedingLF=1\n", "", true},
        {{"--squeeze-blank-lines=1"}, "[Regist]\nbSucceedingLF=1\nnSucceedingLF=1\n", "", true},
        {{"--strip-trailing-blanks"}, "[Regist]\nDelSpace=1\n", "", true},
        {{"--ext", "md"}, "[Regist]\nExt=md\n", "", true},
        {{"--collisions", "overwrite"}, "[Regist]\nMode=2\n", "", true},
        {{"--collisions=number"}, "[Regist]\nMode=0\n", "[Regist]\nMode=2\n", true},
        {{"--collisions", "ask", "--exists", "ext=LST"}, "[Regist]\nMode=1\n", "", true},
        {{"--time-mode"}, "[Setting]\nTimeMode=1\n", "", true},
        {{"--entities"}, "[Setting]\nConv2Norm=1\n", "", true},
        {{"--set", "Options/Num=1", "--set=Regist/Ext=LST"},
         "[Options]\nNum=1\n[Regist]\nExt=LST\n",
         "",
         true},
        {{"--input-code", "auto"}, "[Extended]\nInputCode=auto\n", "", true},
        {{"--input-code", "euc"}, "[Extended]\nInputCode=euc\n", "", true},
        {{"--output-code", "utf8"}, "[Extended]\nOutputCode=utf8\n", "", true},
        {{"--line-ends", "lf"}, "[Extended]\nLineEnds=lf\n", "", true},
        // The é of the UTF-8 page has no place in Shift-JIS.
        {{"--unmappable", "reference"},
         "[Extended]\nUnmappable=reference\n",
         "[Extended]\nInputCode=utf8\n",
         true},
        {{"--html"}, "[Extended]\nHtml=1\n", "", true},
        {{"--no-html"}, "[Extended]\nHtml=0\n", "[Extended]\nHtml=1\n", true},
        {{"--tables", "aligned"}, "[Extended]\nTables=aligned\n", "[Extended]\nHtml=1\n", true},
        {{"--tables", "tab"},
         "[Extended]\nTables=tab\n",
         "[Extended]\nHtml=1\nTables=aligned\n",
         true},
        {{"--wrap", "40"}, "[Extended]\nWrap=40\n", "[Extended]\nHtml=1\n", true},
        {{"--wrap", "0"}, "[Extended]\nWrap=0\n", "[Extended]\nHtml=1\nWrap=40\n", true},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& flag : c.flags) name += flag + " ";
        SCOPED_TRACE(name);
        Tree byFlag, byKey, base;
        // A table whose cells differ in width and a paragraph longer than 40 columns, for the
        // aligned tables and the wrap.
        for (const Tree* tree : {&byFlag, &byKey, &base})
            WriteFile(tree->dir / "work/t.htm",
                      "<TABLE><TR><TD>name<TD>price<TR><TD>a longer name<TD>1</TABLE>\n<P>one two "
                      "three four five six seven eight nine ten eleven twelve</P>\n");
        auto at = [](std::string text, const Tree& tree) {
            for (size_t i; (i = text.find("@out")) != std::string::npos;)
                text.replace(i, 4, tree.dir / "out");
            return text;
        };
        std::vector<std::string> args = c.flags;
        args.push_back("--run");
        // The --exists answer is an answer, not a key: both runs get it.
        std::vector<std::string> keyArgs = {"--run"};
        for (size_t i = 0; i + 1 < c.flags.size(); ++i)
            if (c.flags[i] == "--exists")
                keyArgs.insert(keyArgs.begin(), {"--exists", c.flags[i + 1]});

        const CliResult flagged = byFlag.Run(args, at(c.base, byFlag) + "\n");
        const CliResult keyed = byKey.Run(keyArgs, at(Merged(c.base, c.keys), byKey));
        const CliResult plain = base.Run(keyArgs, at(c.base, base) + "\n");
        EXPECT_EQ(flagged.status, 0) << flagged.err;
        EXPECT_EQ(keyed.status, 0) << keyed.err;
        EXPECT_EQ(byFlag.Files(), byKey.Files()) << Lines(byFlag.Files()) << Lines(byKey.Files());
        EXPECT_EQ(byFlag.Files() != base.Files(), c.changes) << Lines(byFlag.Files());
        // The flag run never writes the profile.
        EXPECT_EQ(ReadFile(byFlag.profile), at(c.base, byFlag) + "\n");
    }
}

TEST(CliFlagsTest, BadValuesAreUsageErrors) {
    Tree tree;
    const std::vector<std::vector<std::string>> cases = {
        {"--collisions", "sometimes"},
        {"--input-code", "latin1"},
        {"--output-code", "euc"},
        {"--line-ends", "cr"},
        {"--unmappable", "drop"},
        {"--tables", "grid"},
        {"--tables", "Aligned"},
        {"--wrap", "x"},
        {"--wrap", "-1"},
        {"--wrap", "40000"},
        {"--wrap", "40c"},
        {"--set", "Extended/Tables=grid"},
        {"--indent-cols", "x"},
        {"--squeeze-blank-lines=-1"},
        {"--set", "Regist"},
        {"--set", "/Ext=TXT"},
        {"--set", "Regist/=TXT"},
        {"--ext", ".txt"},
        {"--ext="},
        {"--replace="},
        {"--subdirs", "--no-subdirs"},
        {"--replace", "--delete-mode"},
        {"--update", "--collisions", "ask"},
        {"--update", "--exists", "overwrite"},
        {"--set", "regist/mode=1", "--update"},
        // Shift-JIS cannot hold the emoji; the bytes are not UTF-8.
        {"--set", "Regist/Ext=\xF0\x9F\x98\x80"},
        {"--set", "Regist/Ext=\x82\xA0"},
        {"--out-dir", "@out", "-"},
    };
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        if (args.back() != "-") args.push_back("--run");
        const CliResult r = tree.Run(args, "");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("Try 'velmara-cli --help'."), std::string::npos) << r.err;
    }
    EXPECT_EQ(tree.Run({"--subdirs", "--subdirs", "-q", "--run"}, "").status, 0);
    // The reset takes the form's switches, as it always did, but no other key.
    EXPECT_EQ(tree.Run({"--reset-entity-table", "--time-mode"}, "").status, 0);
    EXPECT_EQ(tree.Run({"--reset-entity-table", "--ext", "doc"}, "").status, 2);
}

// A bad --tables or --wrap names the flag, what it needs and the value given.
TEST(CliFlagsTest, BadTablesAndWrapNameTheFlagAndTheValue) {
    Tree tree;
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--tables", "grid"}, "velmara-cli: --tables needs tab or aligned, not 'grid'\n"},
        {{"--wrap", "x"}, "velmara-cli: --wrap needs a column count from 0 to 32767, not 'x'\n"},
        {{"--wrap", "-1"}, "velmara-cli: --wrap needs a column count from 0 to 32767, not '-1'\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--run");
        const CliResult r = tree.Run(args, "");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message);
    }
}

TEST(CliFlagsTest, SetTakesUtf8AndWritesShiftJisIntoTheRun) {
    Tree tree;
    // ・ (U+30FB) is 0x81 0x45 in Shift-JIS.
    const CliResult r =
        tree.Run({"-q", "--replace", "--set", "Replace/<LI>=\xE3\x83\xBB", "a.htm"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(tree.dir / "work/A.000").find("\x81\x45one"), std::string::npos);
}

TEST(CliFlagsTest, SettingsNameEverySourceInTheTerminalsEncoding) {
    Tree tree;
    // Mine in Shift-JIS: マイ.
    const CliResult r = tree.Run({"--settings", "--indent", "--set", "Mine/<LI>=\xE3\x83\xBB",
                                  "--set", "regist/bsucceedinglf=1"},
                                 "[Regist]\nExt=doc\nCurName=\x83\x7D\x83\x43\nnSucceedingLF=7x\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected[] = {
        "Regist/Ext=doc\tprofile\n",         "Regist/CurName=\xE3\x83\x9E\xE3\x82\xA4\tprofile\n",
        "Regist/nSucceedingLF=7\tprofile\n",  // the number the run reads
        "Regist/bSucceedingLF=1\tflag\n",     // the key's name matches without regard to case
        "Options/Indent=1\tflag\n",          "Regist/Mode=0\tdefault\n",
        "Initial/FileName=*.htm\tdefault\n", "Extended/OutputCode=sjis\tdefault\n",
        "Extended/Html=0\tdefault\n",        "Mine/<LI>=\xE3\x83\xBB\tflag\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // One line per key.
    EXPECT_EQ(r.out.find("Regist/bSucceedingLF="), r.out.rfind("Regist/bSucceedingLF="));
    EXPECT_FALSE(FileExists(tree.dir / "work/A.000"));  // no run
}

TEST(CliFlagsTest, DryRunWritesNothingAndNamesAsTheRunDoes) {
    for (const std::string tree : {"--copy-tree", "--no-copy-tree"}) {
        SCOPED_TRACE(tree);
        Tree dry;
        unlink((dry.dir / "work/A.TXT").c_str());
        const auto before = dry.Files();
        // The two a.htm of a flat run share a name; the directories of a copied tree do not
        // exist yet.
        const std::vector<std::string> args = {
            "--subdirs", tree, "--out-dir", tree == "--copy-tree" ? "@out/new" : "@out", "--run"};
        std::vector<std::string> dryArgs = args;
        dryArgs.insert(dryArgs.begin(), "--dry-run");
        const CliResult planned = dry.Run(dryArgs, "");
        EXPECT_EQ(planned.status, 0) << planned.err;
        EXPECT_EQ(dry.Files(), before);
        EXPECT_FALSE(FileExists(dry.profile));
        EXPECT_NE(
            planned.err.find(" to convert, 1 skipped (1 excluded), 0 failed; nothing written"),
            std::string::npos)
            << planned.err;

        const CliResult real = dry.Run(args, "");
        EXPECT_EQ(real.status, 0) << real.err;
        // What the dry run printed is what the run made, source by source.
        std::string made;
        const std::string work = dry.dir / "work/";
        for (const auto& [path, bytes] : dry.Files())
            if (path.back() != '/' && !before.count(path)) made += path + "\n";
        std::string printed;
        size_t count = 0;
        for (size_t start = 0, end; (end = planned.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = planned.out.substr(start, end - start);
            const size_t arrow = line.find(" -> ");
            ASSERT_NE(arrow, std::string::npos) << line;
            EXPECT_TRUE(line.starts_with(work)) << line;
            // The status lines of the real run show the same pair.
            EXPECT_NE(real.err.find("[ " + line.substr(0, arrow) + " ]==>\n[ " +
                                    line.substr(arrow + 4) + " ]\n"),
                      std::string::npos)
                << line;
            ++count;
        }
        EXPECT_EQ(count, 7u) << planned.out;
        for (size_t start = 0, end; (end = made.find('\n', start)) != std::string::npos;
             start = end + 1)
            EXPECT_NE(planned.out.find(" -> " + dry.dir.Path() + "/" +
                                       made.substr(start, end - start) + "\n"),
                      std::string::npos)
                << made.substr(start, end - start) << planned.out;
        EXPECT_EQ(made.empty(), false);
        if (tree == "--no-copy-tree") {
            EXPECT_TRUE(FileExists(dry.dir / "out/A.000"));
        }
    }
}

TEST(CliFlagsTest, UpdateConvertsOnlyWhatIsMissingOrOlder) {
    Tree tree;
    unlink((tree.dir / "work/A.TXT").c_str());
    const std::vector<std::string> args = {"--update",  "--subdirs", "--copy-tree",
                                           "--out-dir", "@out",      "--run"};
    const CliResult first = tree.Run(args, "");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("velmara-cli: 7 converted, 1 skipped (1 excluded), 0 failed; "),
              std::string::npos)
        << first.err;
    const auto files = tree.Files();
    auto times = Times(tree.dir.Path());

    const CliResult second = tree.Run(args, "");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("velmara-cli: 0 converted, 8 skipped (1 excluded, 7 unchanged), "
                              "0 failed; 0 bytes in, 0 bytes out; "),
              std::string::npos)
        << second.err;
    EXPECT_EQ(tree.Files(), files);
    EXPECT_EQ(Times(tree.dir.Path()), times);

    // A source changed after its output: only it is converted, over its old output. The
    // sources and then their outputs are dated back first, so that the change is later than
    // them by any clock.
    for (const auto& [path, time] : times) {
        const int back = path.starts_with("out/") ? 100 : 200;
        struct timespec earlier[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - back, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (tree.dir / path).c_str(), earlier, 0), 0);
    }
    times = Times(tree.dir.Path());
    const std::string source = tree.dir / "work/sub/deep/c.htm";
    WriteFile(source, "<P>changed</P>\n");
    const CliResult third = tree.Run(args, "");
    EXPECT_NE(third.err.find("velmara-cli: 1 converted, 7 skipped (1 excluded, 6 unchanged), "),
              std::string::npos)
        << third.err;
    EXPECT_NE(ReadFile(tree.dir / "out/sub/deep/C.TXT").find("changed"), std::string::npos);
    auto changed = Times(tree.dir.Path());
    EXPECT_NE(changed["out/sub/deep/C.TXT"], times.at("out/sub/deep/C.TXT"));
    changed.erase("out/sub/deep/C.TXT");
    changed.erase("work/sub/deep/c.htm");
    auto rest = times;
    rest.erase("out/sub/deep/C.TXT");
    rest.erase("work/sub/deep/c.htm");
    EXPECT_EQ(changed, rest);
    EXPECT_FALSE(FileExists(tree.dir / "out/sub/deep/C.000"));

    // An output's name held by a directory is no output that is up to date: the run fails.
    unlink((tree.dir / "out/two/A.TXT").c_str());
    mkdir((tree.dir / "out/two/A.TXT").c_str(), 0755);
    const CliResult fourth = tree.Run(args, "");
    EXPECT_EQ(fourth.status, 1) << fourth.err;
    EXPECT_NE(fourth.err.find("velmara-cli: 0 converted, 7 skipped (1 excluded, 6 unchanged), 1 "
                              "failed; "),
              std::string::npos)
        << fourth.err;
}

// An update over a tree whose outputs land inside it, in place or in an output directory below
// the current one: the recursive gathering takes the last run's outputs too, and none of them
// may become a source. Every rerun of the unchanged tree converts nothing and leaves every file
// as it was.
TEST(CliFlagsTest, AnUpdateNeverTakesItsOwnOutputsForSources) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"tree in place", {"--copy-tree"}},
        {"flat in place", {"--no-copy-tree"}},
        {"tree into a directory inside", {"--copy-tree", "--out-dir", "@out/../work/conv"}},
        {"flat into a directory inside", {"--no-copy-tree", "--out-dir", "@out/../work/conv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        unlink((tree.dir / "work/A.TXT").c_str());
        mkdir((tree.dir / "work/conv").c_str(), 0755);
        std::vector<std::string> args = {"--update", "--subdirs", "--run"};
        args.insert(args.begin(), c.args.begin(), c.args.end());
        const CliResult first = tree.Run(args, "");
        ASSERT_EQ(first.status, 0) << first.err;
        const auto files = tree.Files();
        for (int rerun = 0; rerun < 2; ++rerun) {
            const CliResult again = tree.Run(args, "");
            EXPECT_EQ(again.status, 0) << again.err;
            EXPECT_NE(again.err.find("velmara-cli: 0 converted, "), std::string::npos) << again.err;
            EXPECT_EQ(Lines(tree.Files()), Lines(files));
            EXPECT_EQ(tree.Files(), files);
        }
    }
}

// In place, a source whose own name is its output name (README.TXT with the extension TXT) is
// never written over: it takes a numbered name, which an update then writes over again while
// nothing else takes it for a source. A numbered file that some other source's output does not
// explain (B.000 beside sub/b.htm, whose output is B.TXT) stays a source.
TEST(CliFlagsTest, AnUpdateKeepsSourcesNamedAsOutputs) {
    Tree tree;
    unlink((tree.dir / "work/A.TXT").c_str());
    WriteFile(tree.dir / "work/README.TXT", "<B>read</B> me\n");
    WriteFile(tree.dir / "work/sub/B.000", "<P>numbered</P>\n");
    const std::vector<std::string> args = {"--update", "--subdirs", "--copy-tree", "--run"};
    const CliResult first = tree.Run(args, "");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(ReadFile(tree.dir / "work/README.000"), "read me");
    EXPECT_EQ(ReadFile(tree.dir / "work/README.TXT"), "<B>read</B> me\n");
    EXPECT_NE(first.err.find("[ " + tree.dir / "work/sub/B.000" + " ]==>"), std::string::npos)
        << first.err;
    EXPECT_EQ(ReadFile(tree.dir / "work/sub/B.000"), "<P>numbered</P>\n");
    const auto files = tree.Files();

    for (int rerun = 0; rerun < 2; ++rerun) {
        const CliResult again = tree.Run(args, "");
        EXPECT_NE(again.err.find("velmara-cli: 0 converted, "), std::string::npos) << again.err;
        EXPECT_EQ(tree.Files(), files);
    }
    // Changed, README.TXT is converted again into the same numbered name.
    WriteFile(tree.dir / "work/README.TXT", "<B>changed</B>\n");
    const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (tree.dir / "work/README.TXT").c_str(), later, 0), 0);
    const CliResult changed = tree.Run(args, "");
    EXPECT_NE(changed.err.find("velmara-cli: 1 converted, "), std::string::npos) << changed.err;
    EXPECT_EQ(ReadFile(tree.dir / "work/README.000"), "changed");
    EXPECT_FALSE(FileExists(tree.dir / "work/README.001"));
    EXPECT_EQ(tree.Files().size(), files.size());
}

// Three sources whose flat outputs share one name: each overwrites it in turn and is counted as
// converted, the last one's text stays, and a rerun passes all three over.
TEST(CliFlagsTest, AnUpdateOverwritesAnOutputNameSourcesShare) {
    Tree tree;
    unlink((tree.dir / "work/A.TXT").c_str());
    mkdir((tree.dir / "work/three").c_str(), 0755);
    WriteFile(tree.dir / "work/three/a.htm", "<P>third a</P>\n");
    const std::vector<std::string> args = {"--update",  "--subdirs", "--no-copy-tree",
                                           "--out-dir", "@out",      "--run"};
    const CliResult first = tree.Run(args, "");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("velmara-cli: 8 converted, 1 skipped (1 excluded), 0 failed; "),
              std::string::npos)
        << first.err;
    // The source converted last of the three.
    size_t last = 0;
    std::string lastText;
    for (const auto& [source, text] : {std::pair{"work/a.htm", std::string("\r\n\r\nTitle")},
                                       std::pair{"work/two/a.htm", std::string("second a")},
                                       std::pair{"work/three/a.htm", std::string("third a")}}) {
        const size_t at = first.err.find("[ " + tree.dir / source + " ]==>");
        ASSERT_NE(at, std::string::npos) << source;
        if (at >= last) {
            last = at;
            lastText = text;
        }
    }
    EXPECT_NE(ReadFile(tree.dir / "out/A.TXT").find(lastText), std::string::npos);
    EXPECT_FALSE(FileExists(tree.dir / "out/A.000"));
    const auto files = tree.Files();

    const CliResult again = tree.Run(args, "");
    EXPECT_NE(again.err.find("velmara-cli: 0 converted, 9 skipped (1 excluded, 8 unchanged), "),
              std::string::npos)
        << again.err;
    EXPECT_EQ(tree.Files(), files);
}

TEST(CliFlagsTest, TheSummaryCountsAndDecidesTheExitStatus) {
    Tree tree;
    ASSERT_EQ(mkfifo((tree.dir / "work/fifo.htm").c_str(), 0644), 0);
    const std::string in = ReadFile(tree.dir / "work/a.htm");
    // a.htm converted, the FIFO refused, tool.exe excluded, tool.exe asked about and answered.
    CliResult r = tree.Run({"a.htm", "fifo.htm", "sub/tool.exe"}, "");
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string out = ReadFile(tree.dir / "work/A.000");
    EXPECT_NE(r.err.find("\nvelmara-cli: 1 converted, 1 skipped (1 excluded), 1 failed; " +
                         std::to_string(in.size()) + " bytes in, " + std::to_string(out.size()) +
                         " bytes out; "),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.err.ends_with(" s\n")) << r.err;

    r = tree.Run({"--set", "Regist/Binary=1", "--yes", "sub/tool.exe", "sub/b.htm"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("velmara-cli: 1 converted, 1 skipped (1 answered), 0 failed; "),
              std::string::npos)
        << r.err;
    // In a tree the walk asks; -q keeps the summary back.
    unlink((tree.dir / "work/fifo.htm").c_str());
    r = tree.Run({"-q", "--subdirs", "--set", "Regist/Binary=1", "--yes", "--run"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(CliFlagsTest, AMissingProfileIsReported) {
    TempDir dir;
    WriteFile(dir / "a.htm", "<P>a</P>\n");
    const std::string missing = dir / "mistyped.ini";
    const std::string message = "velmara-cli: no profile " + missing + "; the defaults apply\n";
    CliResult r = RunCli({"--profile", missing, "-q", "a.htm"}, dir.Path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, message);
    EXPECT_TRUE(FileExists(dir / "A.TXT"));
    r = RunCli({"--profile", missing, "--settings"}, dir.Path());
    EXPECT_TRUE(r.err.starts_with(message)) << r.err;
    EXPECT_EQ(RunCli({"--profile", missing, "--quiet-profile", "-q", "a.htm"}, dir.Path()).err, "");
    EXPECT_FALSE(FileExists(missing));
    // Created by the reset, it is not missing; nor is one that exists.
    r = RunCli({"--profile", missing, "--reset-entity-table"}, dir.Path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(RunCli({"--profile", missing, "-q", "a.htm"}, dir.Path()).err, "");
}

TEST(CliFlagsTest, VerboseFilterNamesTheCodeItFound) {
    TempDir dir;
    const std::string euc = "<P>\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xDA\xA1\xBC\xA5\xB8</P>\n";
    const CliResult found = RunCli({"--input-code", "auto", "-v", "-"}, dir.Path(), euc);
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.err, "velmara-cli: standard input: EUC-JP\n");
    // <P> and </P> give two line feeds each.
    EXPECT_EQ(found.out,
              "\r\n\r\n\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x79\x81\x5B\x83\x57\r\n\r\n");
    // Without -v, or with a code that is not found but fixed, nothing is named.
    EXPECT_EQ(RunCli({"--input-code", "auto", "-"}, dir.Path(), euc).err, "");
    EXPECT_EQ(RunCli({"--input-code", "euc", "-v", "-"}, dir.Path(), euc).err, "");
}

TEST(CliFlagsTest, Version) {
    TempDir dir;
    // The kernels' family: the widest this processor runs, or the one VELMARA_KERNELS names; a
    // value that names no family is said on stderr and the widest is used.
    const std::string widest = KernelFamilyOf(ChooseKernelFamily(nullptr, RunsHere).family).name;
    const char* const before = std::getenv("VELMARA_KERNELS");
    const std::string kept = before != nullptr ? before : "";
    const struct {
        const char* forced;
        std::string family;
        bool warns;
    } cases[] = {{nullptr, widest, false}, {"portable", "portable", false}, {"none", widest, true}};
    for (const auto& c : cases) {
        if (c.forced != nullptr)
            setenv("VELMARA_KERNELS", c.forced, 1);
        else
            unsetenv("VELMARA_KERNELS");
        const CliResult r = RunCli({"--version"}, dir.Path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string("velmara-cli (Velmara) ") + VELMARA_VERSION +
                             "\nkernels: " + c.family + "\n");
        EXPECT_EQ(r.err.find("VELMARA_KERNELS=none") != std::string::npos, c.warns) << r.err;
    }
    if (before != nullptr)
        setenv("VELMARA_KERNELS", kept.c_str(), 1);
    else
        unsetenv("VELMARA_KERNELS");
}

}  // namespace
}  // namespace velmara
