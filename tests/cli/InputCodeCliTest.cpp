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
