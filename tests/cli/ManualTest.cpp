// The manual page and --help say the same: every option with the same text, in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "CommandLine.h"
#include "TempDir.h"

namespace velmara {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The options of --help: a line "  NAMES  TEXT" or "  NAMES" alone, then lines indented by 24.
Options HelpOptions(const std::string& help) {
    Options options;
    for (const std::string& line : LinesOf(help)) {
        if (line.starts_with("  -")) {
            const size_t gap = line.find("  ", 2);
            options.emplace_back(line.substr(2, gap - 2),
                                 gap == std::string::npos ? "" : line.substr(gap));
        } else if (line.starts_with(std::string(24, ' ')) && !options.empty()) {
            options.back().second += " " + line;
        }
    }
    for (auto& [names, text] : options) text = Squeezed(text);
    return options;
}

// Roff text as man shows it: font changes dropped, escaped hyphens and backslashes plain.
std::string Plain(const std::string& roff) {
    std::string out;
    for (size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] != '\\' || i + 1 >= roff.size()) {
            out += roff[i];
        } else if (roff[i + 1] == 'f' && i + 2 < roff.size()) {
            i += 2;
        } else if (roff[i + 1] == '&') {
            ++i;
        } else {
            out += roff[++i];
        }
    }
    return out;
}

// The options of the page: ".TP", a line of names, then the text up to the next request.
Options ManualOptions(const std::string& page) {
    Options options;
    const std::vector<std::string> lines = LinesOf(page);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != ".TP" || i + 1 >= lines.size()) continue;
        std::string text;
        size_t j = i + 2;
        for (; j < lines.size() && !lines[j].starts_with("."); ++j) text += " " + lines[j];
        options.emplace_back(Plain(lines[i + 1]), Squeezed(Plain(text)));
        i = j - 1;
    }
    return options;
}

TEST(ManualTest, ThePageAndTheHelpListTheSameOptions) {
    test::TempDir dir;
    const test::CliResult help = test::RunCli({"--help"}, dir.Path());
    ASSERT_EQ(help.status, 0);
    const std::string page = test::ReadFile(VELMARA_MANUAL);
    const Options fromHelp = HelpOptions(help.out);
    ASSERT_GT(fromHelp.size(), 40u);
    EXPECT_EQ(ManualOptions(page), fromHelp);
    EXPECT_TRUE(page.starts_with(".TH VELMARA-CLI 1 "));
    for (const std::string& line : LinesOf(help.out)) EXPECT_LE(line.size(), 96u) << line;
}

TEST(ManualTest, EveryOptionOfTheHelpIsKnown) {
    test::TempDir dir;
    const test::CliResult help = test::RunCli({"--help"}, dir.Path());
    for (const auto& [names, text] : HelpOptions(help.out)) {
        // "--yes, --no", "--out-dir DIR", "--replace[=GROUP]": each flag by its name alone.
        for (size_t start = 0; start < names.size();) {
            size_t end = names.find(", ", start);
            if (end == std::string::npos) end = names.size();
            std::string flag = names.substr(start, end - start);
            flag.resize(std::min(flag.find_first_of(" ["), flag.size()));
            start = end + 2;
            try {
                CommandLine::Parse({flag, "x", "--run"});
            } catch (const UsageError& error) {
                EXPECT_EQ(std::string(error.what()).find("unknown option"), std::string::npos)
                    << flag << ": " << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace velmara
