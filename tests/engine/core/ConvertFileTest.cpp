// The line loop of ConvertFile on real files: reading in text mode, the continuation of tags
// left open, the split at line-break tags, blank-line compression, writing with CR LF.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "BreakTagReference.h"
#include "EngineFixture.h"
#include "EngineOptions.h"
#include "FileError.h"
#include "FileSizeLimit.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

struct FileCase {
    const char* name;
    std::string html;
    std::string text;  // the output file's exact bytes
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

using ConvertFileTest = EngineTest;

TEST_F(ConvertFileTest, ConvertsLinesInDeleteMode) {
    const FileCase cases[] = {
        {"empty input", "", ""},
        {"source line feeds are dropped", "<p>one</p>\n<p>two</p>\n",
         "\r\n\r\none\r\n\r\n\r\n\r\ntwo\r\n\r\n"},
        {"<BR> and <br> split the line", "a<BR>b<br>c", "a\r\nb\r\nc"},
        {"<Br> goes through the tag table", "a<Br>b", "a\r\nb"},
        {"<BR> with attributes", "a<BR CLEAR=ALL>b<br\t>c", "a\r\nb\r\nc"},
        {"<BR without its > ends the line", "a<BR b", "a\r\n"},
        {"<BRX> is a line break too", "a<BRX>b", "a\r\nb"},
        {"a tag spanning lines", "<A HREF=x\ny>text", "text"},
        {"an open tag swallows whole lines", "<A\nHREF=x\ny>text\n", "text"},
        {"a tag left open inside a line", "a<B\nc>d\n", "ad"},
        {"a < b opens a tag up to the next line's >", "a < b\nc > d\n", "a  d"},
        {"comment opened at a line start", "<!-- a\nb --> c\nd", " cd"},
        {"comment opened inside a line", "x <!-- a\nb > c -->\nd", "x d"},
        {"a one-line comment", "a<!-- x -->b\n", "ab"},
        {"blank lines vanish", "a\n\n\nb\n", "ab"},
        {"CR LF reads as LF", "<p>a\r\nb\r\n", "\r\n\r\nab"},
        {"a lone CR is dropped", "a\rb<B\r>c", "abc"},
        {"the byte after a CR is taken unchanged", "a\r\r\nb", "a\rb"},
        {"Ctrl-Z ends the input", "ab\x1A<P>cd", "ab"},
        {"a NUL byte ends its line's text", std::string("a\0b<P>\nc", 8), "ac"},
        {"a line of only a NUL byte", std::string("a\n\0\nb", 5), "ab"},
        {"Shift-JIS passes unchanged", "\x95\x5C\x82\xA0<BR>\x81\x40",
         "\x95\x5C\x82\xA0\r\n\x81\x40"},
    };
    for (const FileCase& c : cases) EXPECT_EQ(Convert(c.html), c.text) << c.name;
}

TEST_F(ConvertFileTest, KeepsSourceLineFeedsInTimeModeAndInsidePre) {
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    const FileCase timeCases[] = {
        {"every line feed is kept", "a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"CR LF is written as CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"CR CR LF keeps one CR", "a\r\r\nb", "a\r\r\nb"},
        {"a line inside an open tag loses its line feed", "<A HREF=x\ny>t\n", "t\r\n"},
        {"a NUL byte drops the line feed after it", std::string("a\0b\nc\n", 6), "ac\r\n"},
        {"a piece from <BR> keeps the source line feed", "a<BR>b\n", "a\r\nb\r\n"},
    };
    for (const FileCase& c : timeCases) EXPECT_EQ(Convert(c.html), c.text) << c.name;

    SetOption(m_engine, &RunOptions::m_bTimeMode, 0);
    // The cut of a line happens before its tags are seen: "<PRE>a" loses its line feed, the
    // lines inside keep theirs, and so does "</PRE>c".
    EXPECT_EQ(Convert("<PRE>a\n\nb\n</PRE>c\nd\n"), "a\r\nb\r\nc\r\nd");
    EXPECT_FALSE(m_engine.File().m_bInPre);
    EXPECT_EQ(Convert("<pre>x\n  y  \n"), "x  y  \r\n");
    EXPECT_TRUE(m_engine.File().m_bInPre);
}

TEST_F(ConvertFileTest, SplitsLinesLongerThan2998Bytes) {
    // A "<BR>" whose "<" is the 2998th byte is cut in two and no longer breaks the line.
    EXPECT_EQ(Convert(Repeat('a', 2997) + "<BR>x\n"), Repeat('a', 2997) + "x");
    EXPECT_EQ(Convert(Repeat('a', 2996) + "<BR>x\n"), Repeat('a', 2996) + "x");
    // A "<BR" whose ">" falls into the next line ends its piece; the ">" is then plain text.
    EXPECT_EQ(Convert(Repeat('a', 2995) + "<BR>x\n"), Repeat('a', 2995) + "\r\n>x");
    EXPECT_EQ(Convert(Repeat('a', 2994) + "<BR>x\n"), Repeat('a', 2994) + "\r\nx");
    // A line of exactly 2998 bytes, line feed included, is one line.
    EXPECT_EQ(Convert(Repeat('a', 2993) + "<P>y\n"), Repeat('a', 2993) + "\r\n\r\ny");
    EXPECT_EQ(Convert(Repeat('a', 2995) + "<P>y\n"), Repeat('a', 2995) + "\r\n\r\ny");
    EXPECT_EQ(Convert(Repeat('a', 2996) + "<P>y\n"), Repeat('a', 2996) + "y");
    // The remainder is split again in steps of 2998 bytes.
    EXPECT_EQ(Convert(Repeat('a', 5995) + "<P>y\n"), Repeat('a', 5995) + "y");
    EXPECT_EQ(Convert(Repeat('a', 5993) + "<P>y\n"), Repeat('a', 5993) + "\r\n\r\ny");
    // In TIME mode a split line gets no line feed of its own.
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    EXPECT_EQ(Convert(Repeat('b', 7000) + "\nc\n"), Repeat('b', 7000) + "\r\nc\r\n");
}

TEST_F(ConvertFileTest, CompressesRunsOfBlankPieces) {
    SetOption(m_engine, &RunOptions::m_bSucceedingLF, 1);
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 3);
    const FileCase cases[] = {
        {"five single line feeds write three", "<BR><BR><BR><BR><BR>", "\r\n\r\n\r\n"},
        {"other text restarts the count", "<BR><BR>x<BR><BR><BR><BR><BR>",
         "\r\n\r\nx\r\n\r\n\r\n\r\n"},
        {"the empty piece restarts the count", "<BR><BR><BR><BR>\n<B>\n<BR><BR>",
         "\r\n\r\n\r\n\r\n\r\n"},
        {"the run goes on across lines", "<BR><BR>\n<BR><BR>\n", "\r\n\r\n\r\n"},
        {"an empty line is no piece", "<BR><BR>\n\n\n<BR><BR>", "\r\n\r\n\r\n"},
        {"<P> is not a single line feed", "<P><P><P>", "\r\n\r\n\r\n\r\n\r\n\r\n"},
    };
    for (const FileCase& c : cases) EXPECT_EQ(Convert(c.html), c.text) << c.name;

    // The count starts again with every file.
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 2);
    EXPECT_EQ(Convert("<BR><BR><BR>"), "\r\n\r\n");
    EXPECT_EQ(Convert("<BR><BR><BR>"), "\r\n\r\n");
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 0);
    EXPECT_EQ(Convert("a<BR><BR>b"), "a\r\nb");

    SetOption(m_engine, &RunOptions::m_bSucceedingLF, 0);
    EXPECT_EQ(Convert("<BR><BR><BR><BR><BR>"), "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ConvertFileTest, BlankCountSaturatesOnVeryLongRuns) {
    std::string html;
    for (int i = 0; i < 40000; ++i) html += "<BR>\n";
    SetOption(m_engine, &RunOptions::m_bSucceedingLF, 1);
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 3);
    EXPECT_EQ(Convert(html), "\r\n\r\n\r\n");
    // Even the largest limit is honoured: the count goes one past it and stays there.
    SetOption(m_engine, &RunOptions::m_nSucceedingLF, 32767);
    std::string expected;
    for (int i = 0; i < 32767; ++i) expected += "\r\n";
    const std::string text = Convert(html);
    EXPECT_EQ(text.size(), expected.size());  // a byte-wise diff of these would take minutes
    EXPECT_TRUE(text == expected);
}

TEST_F(ConvertFileTest, DelSpaceTellsOnePieceFromThree) {
    // Trailing blanks are removed per piece: "<BR>" ends a piece, "<Br>" does not.
    SetOption(m_engine, &RunOptions::m_bDelSpace, 1);
    EXPECT_EQ(Convert("a <BR>b"), "a\r\nb");
    EXPECT_EQ(Convert("a <Br>b"), "a \r\nb");
    EXPECT_EQ(FindBreakTag("a<Br>b<bR>"), std::string_view::npos);
    EXPECT_EQ(FindBreakTag("x<bR><br><BR>"), 5u);
    EXPECT_EQ(FindBreakTag("x<BR<br"), 1u);
    EXPECT_EQ(FindBreakTag("<B"), std::string_view::npos);
    EXPECT_EQ(FindBreakTag("<<BR"), 1u);
}

TEST_F(ConvertFileTest, EveryFileStartsFromTheSameState) {
    EXPECT_EQ(Convert("x<B"), "x");
    EXPECT_TRUE(m_engine.File().m_bTagOpen);
    EXPECT_EQ(Convert("y>z"), "y>z");  // the open tag of the previous file is forgotten

    EXPECT_EQ(Convert("x<!-- open"), "x");
    EXPECT_TRUE(m_engine.File().m_bInComment);
    EXPECT_EQ(Convert("a->b<B>c"), "a->bc");  // neither comment nor open tag carries over

    // Nor <PRE>, the list depth and the list-level table: a file converts as it would alone.
    SetOption(m_engine, &RunOptions::m_bIndent, 1);
    SetOption(m_engine, &RunOptions::m_bNum, 1);
    const std::string alone[] = {Convert("b\nc\n"), Convert("<LI>d<OL><LI>e")};
    EXPECT_EQ(Convert("<PRE>a"), "a");
    EXPECT_TRUE(m_engine.File().m_bInPre);
    EXPECT_EQ(Convert("b\nc\n"), alone[0]);
    EXPECT_EQ(alone[0], "bc");
    EXPECT_EQ(Convert("<OL><OL><LI>a<LI>b"), "\r\n    1.a\r\n    2.b");
    EXPECT_EQ(m_engine.File().m_lists.m_nDepth, 2);
    EXPECT_EQ(Convert("<LI>d<OL><LI>e"), alone[1]);
    EXPECT_EQ(alone[1], "d\r\n  1.e");  // outside a list, then at the first level from 1
}

TEST_F(ConvertFileTest, WritesNothingWhenTheInputCannotBeOpened) {
    const std::string out = m_dir / "out.txt";
    struct Case {
        const char* name;
        std::string source;
        int error;
    } cases[] = {
        {"a missing file", m_dir / "missing.htm", ENOENT},
        {"a directory", m_dir / "folder.htm", EISDIR},
        {"a pipe, which would make the open wait for a writer", m_dir / "pipe.htm", ENXIO},
        {"a device", "/dev/null", ENXIO},
    };
    std::filesystem::create_directory(m_dir / "folder.htm");
    ASSERT_EQ(mkfifo((m_dir / "pipe.htm").c_str(), 0644), 0);
    for (const Case& c : cases) {
        const ConvertOutcome outcome = ConvertFile(c.source, out);
        EXPECT_EQ(outcome.result, ConvertResult::kSourceNotOpened) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_FALSE(FileExists(out)) << c.name;
    }

    WriteFile(m_dir / "in.htm", "x");
    const ConvertOutcome outcome = ConvertFile(m_dir / "in.htm", m_dir / "no/dir/out.txt");
    EXPECT_EQ(outcome.result, ConvertResult::kOutputNotCreated);
    EXPECT_EQ(outcome.error, ENOENT);
    EXPECT_FALSE(FileExists(m_dir / "no"));
}

// The sizes a run's summary adds up come from the streams: the source's size, however much of it
// the text holds, and the bytes the output holds, whichever way it takes its name.
TEST_F(ConvertFileTest, TellsTheSizesOfTheSourceAndTheOutput) {
    const struct {
        const char* name;
        std::string html;
        OutputPlacing placing;
    } cases[] = {
        {"an empty source", "", OutputPlacing::kNew},
        {"CR LF lines", "<p>a\r\nb\r\n", OutputPlacing::kNew},
        {"text after a Ctrl-Z is not read as text", "ab\x1A" + Repeat('c', 5000),
         OutputPlacing::kNew},
        {"a source of several reads", Repeat('x', 700 * 1024) + "\n<BR>", OutputPlacing::kNew},
        {"an output that replaces a file", "<B>new</B> text\n", OutputPlacing::kReplace},
    };
    const std::string in = m_dir / "in.htm";
    const std::string out = m_dir / "out.txt";
    for (const auto& c : cases) {
        WriteFile(in, c.html);
        std::filesystem::remove(out);
        if (c.placing == OutputPlacing::kReplace) WriteFile(out, "an older and longer output");
        const ConvertOutcome outcome = ConvertFile(in, out, c.placing);
        ASSERT_EQ(outcome.result, ConvertResult::kConverted) << c.name;
        EXPECT_EQ(outcome.bytesIn, c.html.size()) << c.name;
        EXPECT_EQ(outcome.bytesOut, std::filesystem::file_size(out)) << c.name;
    }
}

TEST_F(ConvertFileTest, TruncatesAnExistingOutput) {
    WriteFile(m_dir / "out.txt", "an older and much longer text");
    EXPECT_EQ(Convert("<B>new</B>"), "new");
}

TEST_F(ConvertFileTest, AWriteErrorLeavesTheOutputAsItWas) {
    const std::string in = m_dir / "in.htm", out = m_dir / "out.txt";
    std::string html;
    while (html.size() < 600 * 1024) html += "text<P>more text\n";
    WriteFile(in, html);
    for (const OutputPlacing placing : {OutputPlacing::kReplace, OutputPlacing::kNew}) {
        const bool existed = placing == OutputPlacing::kReplace;
        if (existed) WriteFile(out, "the old output");
        ConvertOutcome outcome;
        {
            const FileSizeLimit full(300 * 1024);  // a disk that fills up during the file
            outcome = ConvertFile(in, out, placing);
        }
        EXPECT_EQ(outcome.result, ConvertResult::kWriteError);
        EXPECT_EQ(outcome.error, EFBIG);
        EXPECT_EQ(FileExists(out), existed);
        if (existed) {
            EXPECT_EQ(ReadFile(out), "the old output");
        }
        const std::vector<std::string> left = existed
                                                  ? std::vector<std::string>{"in.htm", "out.txt"}
                                                  : std::vector<std::string>{"in.htm"};
        EXPECT_EQ(DirectoryEntries(m_dir.Path()), left);
        std::filesystem::remove(out);
    }
}

TEST_F(ConvertFileTest, AnOutputReplacesALinkAndNeverWritesThroughIt) {
    const std::string in = m_dir / "in.htm", out = m_dir / "out.txt";
    WriteFile(in, "<B>new</B>");
    WriteFile(m_dir / "target", "the link's target");
    WriteFile(m_dir / "other", "another name of the output");
    ASSERT_EQ(symlink("target", out.c_str()), 0);
    EXPECT_EQ(ConvertFile(in, out).result, ConvertResult::kConverted);
    EXPECT_EQ(ReadFile(out), "new");
    EXPECT_EQ(ReadFile(m_dir / "target"), "the link's target");
    EXPECT_FALSE(std::filesystem::is_symlink(out));

    std::filesystem::remove(out);
    ASSERT_EQ(symlink("missing", out.c_str()), 0);  // dangling
    EXPECT_EQ(ConvertFile(in, out).result, ConvertResult::kConverted);
    EXPECT_FALSE(FileExists(m_dir / "missing"));
    EXPECT_EQ(ReadFile(out), "new");

    std::filesystem::remove(out);
    ASSERT_EQ(link((m_dir / "other").c_str(), out.c_str()), 0);  // a hard link
    EXPECT_EQ(ConvertFile(in, out).result, ConvertResult::kConverted);
    EXPECT_EQ(ReadFile(out), "new");
    EXPECT_EQ(ReadFile(m_dir / "other"), "another name of the output");
}

TEST_F(ConvertFileTest, ANameThatIsNoFileOrIsTheSourceIsNotWritten) {
    const std::string in = m_dir / "in.htm";
    WriteFile(in, "<B>new</B>");
    std::filesystem::create_directory(m_dir / "dir.txt");
    ASSERT_EQ(mkfifo((m_dir / "pipe.txt").c_str(), 0644), 0);
    ConvertOutcome outcome = ConvertFile(in, m_dir / "dir.txt");
    EXPECT_EQ(outcome.result, ConvertResult::kOutputNotCreated);
    EXPECT_EQ(outcome.error, EISDIR);
    outcome = ConvertFile(in, m_dir / "pipe.txt");  // no waiting for a reader
    EXPECT_EQ(outcome.result, ConvertResult::kOutputNotCreated);
    EXPECT_EQ(outcome.error, ENXIO);

    // The file being read, under its own name or another: taken, and left as it is.
    ASSERT_EQ(link(in.c_str(), (m_dir / "same.txt").c_str()), 0);
    for (const std::string& name : {in, m_dir / "same.txt"})
        EXPECT_EQ(ConvertFile(in, name).result, ConvertResult::kOutputTaken);
    EXPECT_EQ(ReadFile(in), "<B>new</B>");
    // A name that is not free for a new output is taken too.
    EXPECT_EQ(ConvertFile(in, m_dir / "same.txt", OutputPlacing::kNew).result,
              ConvertResult::kOutputTaken);
    EXPECT_EQ(DirectoryEntries(m_dir.Path()),
              (std::vector<std::string>{"dir.txt", "in.htm", "pipe.txt", "same.txt"}));
}

// A message pump that asks to stop at its n-th call, as a click on the stop button would.
struct StopAt {
    ConversionEngine* engine;
    int calls = 0;
    int stopAt;
    static void Pump(void* self) {
        auto* s = static_cast<StopAt*>(self);
        if (++s->calls == s->stopAt) s->engine->RequestStop();
    }
};

TEST_F(ConvertFileTest, StopRequestEndsTheFileAfterTheCurrentLine) {
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    const std::string html = "a\nb<B>c</B>d\ne\n";
    // Pump calls: 1 line a; 2 line b, 3 and 4 around <B>, 5 and 6 around </B>; 7 line e.
    struct Case {
        int stopAt;
        std::string text;
    };
    const Case cases[] = {
        {1, ""},              // stopped before the first line is converted
        {2, "a\r\n"},         // stopped when the second line has been read
        {3, "a\r\nbcd\r\n"},  // a stop inside a line takes effect after the line
        {6, "a\r\nbcd\r\n"},
        {7, "a\r\nbcd\r\n"},
        {8, "a\r\nbcd\r\ne\r\n"},  // never reached
    };
    for (const Case& c : cases) {
        m_engine.ClearStop();
        StopAt stop{&m_engine, 0, c.stopAt};
        m_screen.SetPump(&StopAt::Pump, &stop);
        // The output is closed and complete up to the stop when ConvertFile returns.
        EXPECT_EQ(Convert(html), c.text) << "stop at call " << c.stopAt;
        EXPECT_EQ(m_engine.StopRequested(), c.stopAt <= 7) << c.stopAt;
    }
}

TEST_F(ConvertFileTest, ReadsTheCodeOptionsForEveryFile) {
    const std::string euc = "\xA4\xA2<P>";
    EXPECT_EQ(Convert(euc), "\xA4\xA2\r\n\r\n");
    Put("Regist", "Euc2Sjis", 1);
    EXPECT_EQ(Convert(euc), "\x82\xA0\r\n\r\n");
    EXPECT_TRUE(m_engine.File().m_bEuc2Sjis);
    Put("Regist", "Euc2Sjis", 2);  // flags are tested for 1
    EXPECT_EQ(Convert(euc), "\xA4\xA2\r\n\r\n");

    const std::string jis = "\x1B$B\x24\x22\x1B(B<P>";
    EXPECT_EQ(Convert(jis), jis.substr(0, 8) + "\r\n\r\n");
    Put("Regist", "CharCodeConv", 1);
    EXPECT_EQ(Convert(jis), "\x82\xA0\r\n\r\n");
}

}  // namespace
}  // namespace velmara::test
