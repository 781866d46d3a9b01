/*
 * Checks how bytes of mixed encodings become text for a terminal, and how an argument list becomes
 * a command with its settings. The terminal tests set LC_CTYPE first and construct TerminalText
 * after it, since the expected bytes depend on that locale. The parser tests need no locale and
 * compare the fields of the parsed result.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "CommandLine.h"
#include "TerminalText.h"

namespace velmara {
namespace {

TEST(TerminalText, ShiftJisAndUtf8PiecesOnAUtf8Terminal) {
    // setlocale returns null when the system lacks the locale, and the test stops here. The
    // setting holds for the whole process, so each terminal test makes its own.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    TerminalText text;
    // このファイル, a UTF-8 path (日本.htm), and 表 whose second byte is 0x5C.
    EXPECT_EQ(text.Convert("\x82\xB1\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B /w/"
                           "\xE6\x97\xA5\xE6\x9C\xAC.htm\n\x95\x5C!"),
              "\xE3\x81\x93\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB /w/"
              "\xE6\x97\xA5\xE6\x9C\xAC.htm\n\xE8\xA1\xA8!");
    // Half-width katakana, and a lone lead byte at the end that is no character.
    EXPECT_EQ(text.Convert("\xB1\xB2 \x81"), "\xEF\xBD\xB1\xEF\xBD\xB2 ?");
    EXPECT_EQ(text.Convert("plain ASCII [ a ]==>"), "plain ASCII [ a ]==>");
}

TEST(TerminalText, AsciiTerminalGetsQuestionMarks) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    TerminalText text;
    // The two bytes between the letters are one Shift-JIS character that ASCII cannot show. The
    // checks leave open how many substitutes replace it.
    const std::string shown = text.Convert("a\x82\xB1z");
    EXPECT_EQ(shown.front(), 'a');
    EXPECT_EQ(shown.back(), 'z');
    EXPECT_EQ(shown.find('\x82'), std::string::npos);
}

TEST(TerminalText, ControlBytesAreShownAsEscapes) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    TerminalText text;
    // Literals are split after \x9B because a hex escape would otherwise take in the digit 2 that
    // follows. U+009B is escaped byte by byte, while U+00A0, just past the C1 range, stays.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;  // Convert: line feeds kept
        std::string line;     // Line: line feeds too
    } cases[] = {
        {"an escape sequence", "a\x1b[31mb", "a\\x1B[31mb", "a\\x1B[31mb"},
        {"CR, BEL, TAB, DEL", "\r\a\t\x7f", "\\x0D\\x07\\x09\\x7F", "\\x0D\\x07\\x09\\x7F"},
        {"a line feed", "a\nb", "a\nb", "a\\x0Ab"},
        {"a C1 control in UTF-8 (CSI)",
         "a\xC2\x9B"
         "2Jb",
         "a\\xC2\\x9B"
         "2Jb",
         "a\\xC2\\x9B"
         "2Jb"},
        {"Latin-1 letters stay", "\xC3\xA9\xC2\xA0", "\xC3\xA9\xC2\xA0", "\xC3\xA9\xC2\xA0"},
        {"Shift-JIS text stays", "\x95\x5C", "\xE8\xA1\xA8", "\xE8\xA1\xA8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.Convert(c.bytes), c.message) << c.name;
        EXPECT_EQ(text.Line(c.bytes), c.line) << c.name;
    }
}

TEST(CommandLine, RunsAndTheirOptions) {
    CommandLine cl = CommandLine::Parse({"--run", "dir", "--select", "A", "--select=B", "-q",
                                         "--exists", "ext=DOC", "--yes", "--pattern=*.html"});
    EXPECT_EQ(cl.command, CommandLine::Command::Run);
    EXPECT_EQ(cl.operands, std::vector<std::string>{"dir"});
    // Both spellings, a separate value and one after "=", add to the same list in argument order.
    EXPECT_EQ(cl.selected, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(cl.quiet);
    // Stops the test before the empty answer would be dereferenced below.
    ASSERT_TRUE(cl.existsAnswer);
    EXPECT_EQ(cl.existsAnswer->m_action, ExistingFileAction::kNewExtension);
    EXPECT_EQ(cl.existsAnswer->m_strNewExt, "DOC");
    EXPECT_EQ(cl.skipBinary, true);
    EXPECT_EQ(cl.pattern, "*.html");

    EXPECT_EQ(CommandLine::Parse({"a.htm", "b.htm"}).command, CommandLine::Command::Files);
    // After "--" a leading hyphen no longer marks an option.
    EXPECT_EQ(CommandLine::Parse({"--", "-x.htm"}).operands, std::vector<std::string>{"-x.htm"});
    EXPECT_EQ(CommandLine::Parse({"-"}).command, CommandLine::Command::Filter);
    EXPECT_EQ(CommandLine::Parse({"--reset-entity-table"}).command,
              CommandLine::Command::ResetEntityTable);
    EXPECT_EQ(CommandLine::Parse({"--exists", "overwrite", "x"}).existsAnswer->m_action,
              ExistingFileAction::kOverwrite);
    // A missing value throws, as does an unknown option even with an operand after it.
    EXPECT_THROW(CommandLine::Parse({"--select"}), UsageError);
    EXPECT_THROW(CommandLine::Parse({"-z", "x"}), UsageError);
}

}  // namespace
}  // namespace velmara
