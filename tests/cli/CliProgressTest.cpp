// The progress line of a run whose standard error is a terminal, and the per-file lines it takes
// the place of everywhere else.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::FileExists;
using test::TempDir;
using test::WriteFile;

const std::string kErase = "\r\x1b[K";  // back to the line's start, erased to its end

class CliProgressTest : public ::testing::Test {
protected:
    // A tree of `files` pages in three levels of directories.
    void Tree(int files) {
        for (const char* sub : {"", "one/", "one/two/"}) mkdir((work + sub).c_str(), 0755);
        for (int i = 0; i < files; ++i) {
            const std::string sub = i % 3 == 0 ? "" : i % 3 == 1 ? "one/" : "one/two/";
            const std::string name = work + sub + "p" + std::to_string(i) + ".htm";
            WriteFile(name, "<p>page " + std::to_string(i) + "</p>\n");
            sources.push_back(name);
        }
    }
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--profile", profile, "--quiet-profile"});
        return args;
    }
    // The texts drawn after each erase, up to the next erase or line end.
    static std::vector<std::string> Drawn(const std::string& shown) {
        std::vector<std::string> lines;
        for (size_t at = shown.find(kErase); at != std::string::npos;
             at = shown.find(kErase, at + 1)) {
            const size_t start = at + kErase.size();
            lines.push_back(shown.substr(start, shown.find_first_of("\r\n", start) - start));
        }
        return lines;
    }
    // The output a page of the tree gets in the directory of the run: its name before the dot
    // upper-cased, ".TXT" (the tree's names are all different).
    std::string OutputOf(const std::string& source) const {
        const size_t slash = source.rfind('/');
        std::string name = source.substr(slash + 1, source.rfind('.') - slash - 1);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return work + name + ".TXT";
    }
    bool EveryOutputWritten() const {
        return std::all_of(sources.begin(), sources.end(), [this](const std::string& source) {
            return FileExists(OutputOf(source));
        });
    }

    TempDir dir;
    const std::string work = dir / "work/";
    const std::string profile = dir / "VELMARA.INI";
    std::vector<std::string> sources;
};

TEST_F(CliProgressTest, TreeRunOnATerminalShowsOneLineAndTheSummary) {
    Tree(30);
    const CliResult r = test::RunCliOnTerminal(Args({"--subdirs", "--run"}), work, "", 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(EveryOutputWritten());
    // No per-file lines: no status line naming a file, no line end before the summary's.
    EXPECT_EQ(r.err.find("==>"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("p1.htm"), std::string::npos) << r.err;
    const size_t summary = r.err.find("velmara-cli: 30 converted, 0 skipped, 0 failed; ");
    ASSERT_NE(summary, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // The counter while gathering, then the files done of the total; the line is cleared for
    // the summary, and nothing drawn is wider than the terminal's 60 columns leave.
    const std::vector<std::string> drawn = Drawn(r.err.substr(0, summary));
    ASSERT_GE(drawn.size(), 3u) << r.err;
    EXPECT_EQ(drawn.front(), "gathering: 1 file");
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "0/30 files (0%), 0 B"), drawn.end()) << r.err;
    EXPECT_EQ(drawn.back(), "");
    EXPECT_EQ(r.err.compare(summary - kErase.size(), kErase.size(), kErase), 0);
    for (const std::string& line : drawn) EXPECT_LE(line.size(), 59u) << line;
}

// The workers' results are shown on the run's thread in list order, and the line counts them.
TEST_F(CliProgressTest, ARunOfSeveralJobsDrawsTheLineToo) {
    Tree(30);
    const CliResult r =
        test::RunCliOnTerminal(Args({"--subdirs", "--jobs", "4", "--run"}), work, "", 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(EveryOutputWritten());
    EXPECT_EQ(r.err.find("==>"), std::string::npos) << r.err;
    const size_t summary = r.err.find("velmara-cli: 30 converted, 0 skipped, 0 failed; ");
    ASSERT_NE(summary, std::string::npos) << r.err;
    const std::vector<std::string> drawn = Drawn(r.err.substr(0, summary));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "0/30 files (0%), 0 B"), drawn.end()) << r.err;
}

// What the run wrote on stderr before its summary, the last line (which holds the time).
std::string BeforeSummary(const std::string& err) {
    const size_t last = err.rfind('\n', err.size() < 2 ? 0 : err.size() - 2);
    return last == std::string::npos ? "" : err.substr(0, last + 1);
}

TEST_F(CliProgressTest, IntoAFileOrAPipeTheRunKeepsItsPerFileLines) {
    Tree(6);
    const CliResult r = test::RunCli(Args({"--subdirs", "--run"}), work);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    EXPECT_EQ(r.err.find("\x1b"), std::string::npos);
    EXPECT_EQ(r.err.find("gathering"), std::string::npos);
    for (const std::string& source : sources)
        EXPECT_NE(r.err.find("[ " + source + " ]==>\n[ " + OutputOf(source) + " ]\n"),
                  std::string::npos)
            << source << "\n"
            << r.err;

    // Through a pipe, the same bytes, with the outputs gone again first.
    for (const std::string& source : sources) ASSERT_EQ(unlink(OutputOf(source).c_str()), 0);
    std::string command = "cd " + work + " && exec " VELMARA_CLI;
    for (const std::string& arg : Args({"--subdirs", "--run"})) command += " '" + arg + "'";
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string piped;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) piped.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << piped;
    EXPECT_NE(piped.find("velmara-cli: 6 converted"), std::string::npos) << piped;
    EXPECT_EQ(BeforeSummary(piped), BeforeSummary(r.err));
}

TEST_F(CliProgressTest, QuietTerminalShowsNothing) {
    Tree(5);
    const CliResult r = test::RunCliOnTerminal(Args({"-q", "--subdirs", "--run"}), work, "", 60);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(EveryOutputWritten());
}

// An error clears the line, is written as it is into a file, and the line comes back after it.
TEST_F(CliProgressTest, MessagesClearTheLineAndItIsDrawnAgain) {
    mkdir(work.c_str(), 0755);
    WriteFile(work + "a.htm", "<p>a</p>");
    WriteFile(work + "b.htm", "<p>b</p>");
    const CliResult r =
        test::RunCliOnTerminal(Args({"a.htm", "missing.htm", "b.htm"}), work, "", 70);
    EXPECT_EQ(r.status, 1) << r.err;
    // A terminal shows each line end as CR LF.
    const std::string message = kErase + "velmara-cli: cannot open or create " + work +
                                "missing.htm: No such file or directory\r\n";
    const size_t at = r.err.find(message);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string again = kErase + "1/3 files";
    EXPECT_EQ(r.err.compare(at + message.size(), again.size(), again), 0) << r.err;
    EXPECT_NE(r.err.find("velmara-cli: 2 converted, 0 skipped, 1 failed; "), std::string::npos);
    EXPECT_TRUE(FileExists(work + "B.TXT"));
}

// A dry run's plan on the same terminal starts each of its lines on a line of its own.
TEST_F(CliProgressTest, DryRunPlanIsNotWrittenIntoTheLine) {
    Tree(4);
    const CliResult r =
        test::RunCliOnTerminal(Args({"--dry-run", "--subdirs", "--run"}), work, "", 80);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& source : sources) {
        const size_t at = r.err.find(source + " -> ");
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_TRUE(r.err.compare(at - 2, 2, "\r\n") == 0 ||
                    r.err.compare(at - kErase.size(), kErase.size(), kErase) == 0)
            << r.err;
    }
    EXPECT_NE(r.err.find("velmara-cli: 4 to convert"), std::string::npos);
}

}  // namespace
}  // namespace velmara
