// The input code as the filter and a file run find it, and the UTF-8 it writes: a page whose
// first bytes are ASCII, however many, and broken UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

const std::string kReplacement = "\xEF\xBF\xBD";

// `ascii` bytes of ASCII lines (a long inline script), then `text`.
std::string BehindAscii(size_t ascii, const std::string& text) {
    const std::string line = "<script>var a = 1; // ASCII before any other byte</script>\n";
    std::string page;
    page.reserve(ascii + line.size() + text.size());
    while (page.size() < ascii) page += line;
    return page + text;
}

TEST(InputCodeCliTest, DecidesAtTheFirstBytesThatTellHoweverFarIntoTheFile) {
    TempDir dir;
    // 日本語のページです in UTF-8, EUC-JP and JIS, and in the Shift-JIS written.
    const std::string utf8 =
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8"
        "\xE3\x81\xA7\xE3\x81\x99";
    const std::string sjis =
        "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x79\x81\x5B\x83\x57\x82\xC5\x82\xB7";
    const std::string euc =
        "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xDA\xA1\xBC\xA5\xB8\xA4\xC7\xA4\xB9";
    const std::string jis = "\x1B$BF|K\\8l$N%Z!<%8$G$9\x1B(B";
    const struct {
        std::string text;
        const char* name;
    } pages[] = {{utf8, "UTF-8"}, {euc, "EUC-JP"}, {jis, "JIS"}};
    for (const size_t ascii : {size_t{64 * 1024}, size_t{1} << 20, size_t{10} << 20}) {
        for (const auto& page : pages) {
            const std::string input = BehindAscii(ascii, "<P>" + page.text + "</P>\n<P>end</P>\n");
            const std::string expected = "\r\n\r\n" + sjis + "\r\n\r\n\r\n\r\nend\r\n\r\n";
            const std::string context = std::to_string(ascii) + " " + page.name;
            // Through the filter.
            const CliResult filtered =
                RunCli({"--input-code", "auto", "-v", "-"}, dir.Path(), input);
            EXPECT_EQ(filtered.err, std::string("velmara-cli: standard input: ") + page.name + "\n")
                << context;
            ASSERT_GE(filtered.out.size(), expected.size()) << context;
            EXPECT_EQ(filtered.out.substr(filtered.out.size() - expected.size()), expected)
                << context;
            // Through a file, into UTF-8.
            WriteFile(dir / "page.htm", input);
            const CliResult file =
                RunCli({"--profile", dir / "NONE.INI", "--quiet-profile", "--input-code", "auto",
                        "--output-code", "utf8", "--line-ends", "lf", "page.htm"},
                       dir.Path());
            EXPECT_EQ(file.status, 0) << context;
            const std::string written = ReadFile(dir / "PAGE.TXT");
            const std::string inUtf8 = "\n\n" + utf8 + "\n\n\n\nend\n\n";
            ASSERT_GE(written.size(), inUtf8.size()) << context;
            EXPECT_EQ(written.substr(written.size() - inUtf8.size()), inUtf8) << context;
        }
    }
}

TEST(InputCodeCliTest, AsciiToTheEndIsShiftJis) {
    TempDir dir;
    // Escapes that name no Japanese code tell nothing: the page is read to its end as ASCII.
    const std::string input = BehindAscii(200 * 1024, "\x1B[1mbold\x1B[0m &amp; more\n");
    const CliResult filtered =
        RunCli({"--input-code", "auto", "-v", "--entities", "-"}, dir.Path(), input);
    EXPECT_EQ(filtered.err, "velmara-cli: standard input: Shift-JIS\n");
    const std::string tail = "\x1B[1mbold\x1B[0m & more";
    EXPECT_NE(filtered.out.find(tail), std::string::npos);
}

TEST(InputCodeCliTest, Utf8OutputIsValidUtf8) {
    TempDir dir;
    // Each maximal broken sequence of a UTF-8 page is one U+FFFD: Shift-JIS あ (82 A0) is two,
    // a sequence broken off by "<" one.
    const CliResult fixed =
        RunCli({"--input-code", "utf8", "--output-code", "utf8", "--line-ends", "lf", "-"},
               dir.Path(), "<P>\xE3\x81\x82\x82\xA0\xE3\x81\x84\xE3\x81</P>");
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.out, "\n\n\xE3\x81\x82" + kReplacement + kReplacement + "\xE3\x81\x84" +
                             kReplacement + "\n\n");
    // The Shift-JIS part of a page that auto reads as UTF-8.
    std::string page;
    for (int i = 0; i < 20; ++i)
        page += "<P>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE</P>\n";
    page += "<P>\x82\xA0\x82\xA2</P>\n";
    const CliResult found =
        RunCli({"--input-code", "auto", "-v", "--output-code", "utf8", "--line-ends", "lf", "-"},
               dir.Path(), page);
    EXPECT_EQ(found.err, "velmara-cli: standard input: UTF-8\n");
    EXPECT_NE(
        found.out.find("\n\n" + kReplacement + kReplacement + kReplacement + kReplacement + "\n\n"),
        std::string::npos)
        << found.out;
}

}  // namespace
}  // namespace velmara
