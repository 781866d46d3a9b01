// The text-mode streams: what the converter reads and what it writes, byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileError.h"
#include "SjisText.h"
#include "TempDir.h"
#include "TextFile.h"

namespace velmara {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> ReadAllLines(const std::string& path, size_t maxBytes) {
    auto reader = TextReader::Open(path);
    EXPECT_TRUE(reader);
    std::vector<std::string> lines;
    if (!reader) return lines;
    for (auto line = reader->ReadLine(maxBytes); !line.empty(); line = reader->ReadLine(maxBytes))
        lines.emplace_back(line.data(), line.size());
    EXPECT_TRUE(reader->AtEnd());
    return lines;
}

TEST(TextReader, DeliversLinesInTextMode) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"last line without line feed", "a\nb", {"a\n", "b"}},
        {"CR LF reads as LF", "a\r\nb\r\n", {"a\n", "b\n"}},
        {"a lone CR is dropped", "a\rb\n", {"ab\n"}},
        {"the byte after a CR is taken as it is", "a\r\r\n", {"a\r\n"}},
        {"Ctrl-Z ends the input",
         "a\nb\x1A"
         "c\nd\n",
         {"a\n", "b"}},
        {"Ctrl-Z right after a CR is kept",
         "a\r\x1A"
         "b\n",
         {"a\x1A"
          "b\n"}},
        {"NUL bytes are delivered", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
        {"Shift-JIS passes unchanged", "\x95\x5C\x81\x40\n", {"\x95\x5C\x81\x40\n"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir / "in", c.bytes);
        EXPECT_EQ(ReadAllLines(dir / "in", 2998), c.lines) << c.name;
    }
}

TEST(TextReader, SplitsLongLinesIntoPiecesOfTheLimit) {
    TempDir dir;
    WriteFile(dir / "in", std::string(7000, 'x') + "\nend\n");
    const auto lines = ReadAllLines(dir / "in", 2998);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(2998, 'x'));
    EXPECT_EQ(lines[1], std::string(2998, 'x'));
    EXPECT_EQ(lines[2], std::string(1004, 'x') + "\n");
    EXPECT_EQ(lines[3], "end\n");
}

TEST(TextReader, HandlesCrAndLinesAcrossItsInternalBuffer) {
    // Enough data that lines and CR LF pairs straddle the reader's refills.
    std::string bytes, expected;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = "line " + std::to_string(i);
        bytes += line + "\r\n";
        expected += line + "\n";
    }
    TempDir dir;
    WriteFile(dir / "in", bytes);
    std::string joined;
    for (const auto& line : ReadAllLines(dir / "in", 2998)) joined += line;
    EXPECT_EQ(joined, expected);
}

// Text mode done byte by byte: CR dropped and the byte after it taken as it is, Ctrl-Z the end.
std::string TextModeOf(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1A') break;
        if (bytes[i] == '\r') {
            if (++i == bytes.size()) break;
        }
        text += bytes[i];
    }
    return text;
}

// Once Ctrl-Z is text, it stays in its line like a TAB and the input goes on after it; the length
// before the first zero byte or Ctrl-Z tells where the classic reading would cut the line.
TEST(TextReader, CtrlZTakenAsTextStaysInItsLine) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<size_t> before;
    } cases[] = {
        {"a\x1A"
         "b\nc",
         {"a\x1A"
          "b\n",
          "c"},
         {1, 1}},
        {std::string("x\0y\x1A\r\nz\x1A", 8), {std::string("x\0y\x1A\n", 5), "z\x1A"}, {1, 1}},
        {"\x1A\x1A\n", {"\x1A\x1A\n"}, {0}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "in", c.bytes);
        auto reader = TextReader::Open(dir / "in");
        ASSERT_TRUE(reader);
        reader->TakeCtrlZAsText();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const auto line = reader->ReadLine(2998);
            EXPECT_EQ(std::string(line.data(), line.size()), c.lines[i]) << i;
            EXPECT_EQ(reader->LengthBeforeZero(), c.before[i]) << i;
        }
        EXPECT_TRUE(reader->ReadLine(2998).empty());
    }
}

TEST(TextReader, CrAndCtrlZAtTheEndOfTheReadersBlock) {
    // The reader takes the input in blocks of 256 KB; the byte after a CR may be in the next.
    constexpr size_t kBlock = 256 * 1024;
    const std::string filler = std::string(kBlock - 2, 'x') + "\n";
    const char* const afterCr[] = {"\n", "\r\n",
                                   ("\x1A"
                                    "a\n"),
                                   "ab\n", "\r\r\n"};
    TempDir dir;
    for (const char* after : afterCr) {
        const std::string bytes = filler + "\r" + after + "end\r\n";
        WriteFile(dir / "in", bytes);
        std::string joined;
        for (const auto& line : ReadAllLines(dir / "in", 2998)) {
            EXPECT_TRUE(line.size() <= 2998 && (line.back() == '\n' || line.size() == 2998));
            joined += line;
        }
        EXPECT_EQ(joined, TextModeOf(bytes)) << "after CR: " << after;
    }
    WriteFile(dir / "in", filler + "\r");  // a CR that ends the input is dropped
    std::string joined;
    for (const auto& line : ReadAllLines(dir / "in", 2998)) joined += line;
    EXPECT_EQ(joined, filler);
}

TEST(TextReader, CrInsideLinesAndLinesOfTheLimit) {
    const std::string bytes = "ab\rcd\r\nef\r\r\rg\n" + std::string(2998, 'y') + "\r\nz";
    TempDir dir;
    WriteFile(dir / "in", bytes);
    const std::vector<std::string> lines = {"abcd\n", "ef\rg\n", std::string(2998, 'y'), "\n", "z"};
    EXPECT_EQ(ReadAllLines(dir / "in", 2998), lines);
}

TEST(TextReader, ControlBytesAtEveryOffsetOfAScanStep) {
    // The reader looks for line ends 64 bytes at a time: each control byte it must act on, and
    // one it must pass, at every distance from the line's start across two such steps.
    const char* const controls[] = {"\n", "\r\n", "\ra", "\t", "\r\r\n", "\x1A"};
    TempDir dir;
    for (const char* control : controls) {
        for (size_t before = 0; before <= 140; ++before) {
            const std::string bytes = "x\n" + std::string(before, 'a') + control + "b\r\nc\n";
            WriteFile(dir / "in", bytes);
            std::string joined;
            for (const auto& line : ReadAllLines(dir / "in", 2998)) joined += line;
            ASSERT_EQ(joined, TextModeOf(bytes))
                << "control " << int{control[0]} << " after " << before;
        }
    }
}

TEST(TextReader, TellsWhereALinesFirstZeroByteIs) {
    constexpr size_t kBlock = 256 * 1024;
    // Zero bytes before, in and after the line that spans the reader's first two blocks.
    std::string bytes = std::string("a\0b\n\0\nab\n", 9);
    bytes += std::string(kBlock - bytes.size() - 10, 'x') + "\n";
    bytes += std::string(
                 "0123\0"
                 "567890123",
                 14) +
             "\n";  // its zero is in the first block
    bytes += std::string("cd\0\0e\n", 6) + "fg\n";
    TempDir dir;
    WriteFile(dir / "in", bytes);
    auto reader = TextReader::Open(dir / "in");
    ASSERT_TRUE(reader);
    std::vector<size_t> lengths;
    for (auto line = reader->ReadLine(2998); !line.empty(); line = reader->ReadLine(2998)) {
        const size_t zero = std::string_view(line.data(), line.size()).find('\0');
        EXPECT_EQ(reader->LengthBeforeZero(), zero == std::string_view::npos ? line.size() : zero);
        lengths.push_back(reader->LengthBeforeZero());
    }
    ASSERT_GE(lengths.size(), 6u);
    EXPECT_EQ(std::vector<size_t>(lengths.begin(), lengths.begin() + 3),
              (std::vector<size_t>{1, 0, 3}));
    EXPECT_EQ(std::vector<size_t>(lengths.end() - 3, lengths.end()),
              (std::vector<size_t>{4, 2, 3}));  // the first of them spans the two blocks
}

// A conversion ahead for the tests: it takes whole lines that end in LF or CR LF, hold no other
// CR, no zero byte, no Ctrl-Z and no "!", at most maxLine bytes long, and upper-cases them.
TextReader::AheadLines UpperLinesAhead(const char* text, size_t size, size_t maxLine,
                                       char* converted) {
    TextReader::AheadLines lines{0, 0};
    const std::string_view all(text, size);
    for (size_t start = 0;;) {
        const size_t lineFeed = all.find('\n', start);
        if (lineFeed == std::string_view::npos || lineFeed + 1 - start > maxLine) break;
        std::string_view body = all.substr(start, lineFeed - start);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        if (body.find_first_of(std::string_view("!\r\0\x1A", 4)) != std::string_view::npos) break;
        for (const char c : body) converted[lines.written++] = static_cast<char>(std::toupper(c));
        converted[lines.written++] = '\n';
        start = lineFeed + 1;
        lines.taken = start;
    }
    return lines;
}

TEST(TextReader, ConvertsLinesAheadWhereTheConversionTakesThem) {
    // Lines of many lengths across several of the reader's blocks, some that the conversion does
    // not take ("!", a lone CR, a zero byte, Ctrl-Z comes last), CR LF and LF, and a line longer
    // than the limit, which comes in pieces.
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(i % 97, 'x');
        if (i % 7 == 3) line += "!";
        if (i == 5000) line += std::string(7000, 'y');
        if (i == 6000) line += "a\rb";
        if (i == 7000) line += std::string("a\0b", 3);
        bytes += line + (i % 5 == 0 ? "\r\n" : "\n");
    }
    bytes += "last\x1A ignored";
    TempDir dir;
    const std::string path = dir / "in.txt";
    WriteFile(path, bytes);
    constexpr size_t kLimit = 2998;
    const std::vector<std::string> plain = ReadAllLines(path, kLimit);

    auto reader = TextReader::Open(path);
    ASSERT_TRUE(reader);
    reader->ConvertAhead(UpperLinesAhead);
    size_t i = 0, converted = 0;
    for (auto line = reader->ReadLine(kLimit); !line.empty();
         line = reader->ReadLine(kLimit), ++i) {
        ASSERT_LT(i, plain.size());
        const std::string got(line.data(), line.size());
        if (reader->LastLineConverted()) {
            std::string upper = plain[i];
            for (char& c : upper) c = static_cast<char>(std::toupper(c));
            ASSERT_EQ(got, upper) << i;
            EXPECT_EQ(plain[i].find('!'), std::string::npos) << i;
            EXPECT_TRUE(plain[i].back() == '\n' && (i == 0 || plain[i - 1].back() == '\n'))
                << "a piece of a long line is not taken: " << i;
            EXPECT_EQ(reader->LengthBeforeZero(), got.size());
            ++converted;
        } else {
            ASSERT_EQ(got, plain[i]) << i;
        }
    }
    EXPECT_EQ(i, plain.size());
    EXPECT_TRUE(reader->AtEnd());
    // All but the lines it cannot take and those cut by the end of one of the reader's blocks.
    EXPECT_GT(converted, 20000 * 6 / 7 - 20);
}

TEST(TextReader, GivesWhatItHoldsToACallerThatTakesWholeLines) {
    TempDir dir;
    const std::string path = dir / "in.txt";
    std::string bytes;
    for (int i = 0; i < 30000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    WriteFile(path, bytes);
    auto reader = TextReader::Open(path);
    ASSERT_TRUE(reader);
    ASSERT_EQ(std::string_view(reader->ReadLine(2998).data(), 7), "line 0\n");
    // The bytes after the line as they stand in the file, up to the end of the reader's block.
    const std::span<char> held = reader->Buffered();
    ASSERT_GT(held.size(), 1000u);
    EXPECT_EQ(std::string_view(held.data(), held.size()),
              std::string_view(bytes).substr(8, held.size()));
    // Two lines taken by the caller; reading goes on after them, and across the next block.
    reader->Skip(std::string_view("line 1\r\nline 2\r\n").size());
    EXPECT_EQ(std::string_view(reader->ReadLine(2998).data(), 7), "line 3\n");
    int next = 4;
    for (auto line = reader->ReadLine(2998); !line.empty(); line = reader->ReadLine(2998), ++next)
        ASSERT_EQ(std::string(line.data(), line.size()), "line " + std::to_string(next) + "\n");
    EXPECT_EQ(next, 30000);
    EXPECT_TRUE(reader->Buffered().empty());
}

// Readers one after another take the buffers of the readers before them: each reads its own
// file's bytes only, whatever the one before left in the buffer (a zero byte, a line cut at the
// block's end, lines converted ahead).
TEST(TextReader, EachOfReadersInTurnReadsOnlyItsOwnFile) {
    TempDir dir;
    const std::string big = std::string(256 * 1024 - 3, 'x') + std::string("\0yz\nlast", 9);
    const struct {
        const char* name;
        std::string bytes;
        bool convertAhead;
    } files[] = {
        {"a file of two blocks with a zero byte at the cut", big, true},
        {"a line without its line feed", "ab", false},
        {"a lone CR", "c\r", true},
        {"a zero byte alone", std::string("\0", 1), false},
        {"the first file again", big, false},
        {"a short line", "d\n", true},
    };
    for (const auto& f : files) {
        WriteFile(dir / "in", f.bytes);
        auto reader = TextReader::Open(dir / "in");
        ASSERT_TRUE(reader) << f.name;
        if (f.convertAhead) reader->ConvertAhead(UpperLinesAhead);
        std::string read;
        for (auto line = reader->ReadLine(2998); !line.empty(); line = reader->ReadLine(2998)) {
            const std::string_view text(line.data(), line.size());
            const size_t zero = text.find('\0');
            EXPECT_EQ(reader->LengthBeforeZero(),
                      zero == std::string_view::npos ? text.size() : zero)
                << f.name;
            read += text;
        }
        // What the file reads as on its own: its CR dropped (and upper-cased on both sides, as
        // lines converted ahead are).
        std::string expected;
        for (const char c : f.bytes)
            if (c != '\r') expected += c;
        const auto upper = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
            return text;
        };
        EXPECT_EQ(upper(read), upper(expected)) << f.name;
        EXPECT_EQ(reader->InputSize(), f.bytes.size()) << f.name;
    }
}

TEST(TextReader, RefusesMissingFilesAndDirectories) {
    TempDir dir;
    EXPECT_FALSE(TextReader::Open(dir / "missing"));
    EXPECT_FALSE(TextReader::Open(dir.Path()));
}

TEST(TextWriter, WritesLineFeedsAsCrLf) {
    TempDir dir;
    {
        auto writer = TextWriter::Create(dir / "out");
        ASSERT_TRUE(writer);
        writer->Write("a\nb");
        writer->Write("");
        writer->Write("\n\n\x95\x5C");
        writer->Close();
    }
    EXPECT_EQ(ReadFile(dir / "out"), "a\r\nb\r\n\r\n\x95\x5C");
}

TEST(TextWriter, LineFeedsAtEveryOffsetOfABlock) {
    // Text is copied 64 bytes at a time: gaps up to past two such steps.
    TempDir dir;
    std::string text, expected;
    for (size_t gap = 0; gap <= 140; ++gap) {
        text += std::string(gap, 'a') + "\n";
        expected += std::string(gap, 'a') + "\r\n";
    }
    {
        auto writer = TextWriter::Create(dir / "out");
        ASSERT_TRUE(writer);
        for (size_t cut = 0; cut < text.size(); cut += 37) writer->Write(text.substr(cut, 37));
        writer->Write(text);
        writer->Close();
    }
    EXPECT_EQ(ReadFile(dir / "out"), expected + expected);
}

TEST(TextWriter, WritesLargeOutputsWhole) {
    TempDir dir;
    const std::string piece(1000, '\n');
    {
        auto writer = TextWriter::Create(dir / "out");
        ASSERT_TRUE(writer);
        for (int i = 0; i < 1000; ++i) writer->Write(piece);
        writer->Close();
    }
    std::string expected;
    for (int i = 0; i < 1000000; ++i) expected += "\r\n";
    EXPECT_EQ(ReadFile(dir / "out"), expected);
}

// The names in `dir`, sorted.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TextWriter, AnOutputNotClosedLeavesTheNameAsItWas) {
    TempDir dir;
    WriteFile(dir / "old", "before");
    {
        auto writer = TextWriter::Create(dir / "old");
        ASSERT_TRUE(writer);
        writer->Write("abandoned\n");
    }  // not closed: the name keeps its bytes, and no temporary file stays
    EXPECT_EQ(ReadFile(dir / "old"), "before");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"old"});

    // A new name is made at once, exclusively, and goes again if the writer is not closed.
    int error = 0;
    EXPECT_FALSE(TextWriter::Create(dir / "old", OutputPlacing::kNew, &error));
    EXPECT_EQ(error, EEXIST);
    ASSERT_EQ(symlink("missing", (dir / "link").c_str()), 0);
    EXPECT_FALSE(TextWriter::Create(dir / "link", OutputPlacing::kNew, &error));
    EXPECT_EQ(error, EEXIST);
    std::filesystem::remove(dir / "link");
    {
        auto abandoned = TextWriter::Create(dir / "new", OutputPlacing::kNew);
        ASSERT_TRUE(abandoned);
        abandoned->Write("abandoned\n");
    }
    EXPECT_EQ(Names(dir), std::vector<std::string>{"old"});
    auto fresh = TextWriter::Create(dir / "new", OutputPlacing::kNew);
    ASSERT_TRUE(fresh);
    fresh->Write("new\n");
    fresh->Close();
    EXPECT_EQ(ReadFile(dir / "new"), "new\r\n");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"new", "old"}));

    // The mode a new file gets, also where an old file had another.
    chmod((dir / "old").c_str(), 0600);
    auto over = TextWriter::Create(dir / "old");
    ASSERT_TRUE(over);
    over->Close();
    struct stat before, after;
    ASSERT_EQ(stat((dir / "new").c_str(), &before), 0);
    ASSERT_EQ(stat((dir / "old").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadFile(dir / "old"), "");
}

TEST(TextWriter, CreateFailsWhereNoFileCanBe) {
    TempDir dir;
    EXPECT_FALSE(TextWriter::Create(dir / "no/such/dir/out"));
    EXPECT_FALSE(TextWriter::Create(dir.Path()));
}

TEST(TextWriter, AWriteErrorThrowsFileError) {
    // /dev/full accepts the open and fails every write with ENOSPC.
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto writer = std::make_unique<TextWriter>(fd, "/dev/full", true);
    writer->Write("text\n");
    try {
        writer->Close();
        FAIL() << "Close reported success on a full device";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), "/dev/full");
        EXPECT_EQ(error.Error(), ENOSPC);
    }
}

TEST(SjisText, AnsiUpperLeavesTwoByteCharactersIntact) {
    // 0x82 0x61 is a full-width letter whose second byte is the code of "a".
    EXPECT_EQ(AnsiUpper("abc\x82\x61z/\x95\x5Cx"), "ABC\x82\x61Z/\x95\x5CX");
}

TEST(SjisText, CompareNoCaseFoldsAsciiLetters) {
    EXPECT_EQ(CompareNoCase("a.htm", "A.HTM"), 0);
    EXPECT_LT(CompareNoCase("a.htm", "B.HTM"), 0);
    EXPECT_LT(CompareNoCase("_x", "a"), 0);  // punctuation before letters
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    // Second bytes that happen to be letter codes are not folded: these are two characters.
    EXPECT_NE(CompareNoCase("\x83\x41", "\x83\x61"), 0);
    EXPECT_EQ(CompareNoCase("\x83\x41x", "\x83\x41X"), 0);
}

}  // namespace
}  // namespace velmara
