// EUC-JP and 7-bit JIS lines converted to Shift-JIS in place.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ByteBlock.h"
#include "EngineFixture.h"
#include "EngineOptions.h"
#include "KernelTests.h"
#include "codes/EucKernels.h"
#include "codes/JapaneseCodes.h"
#include "tags/TagTables.h"

namespace velmara {

// The kernels' families in the tests' output.
void PrintTo(const EucKernel& kernel, std::ostream* os) {
    *os << KernelFamilyOf(kernel.family).name;
}

namespace {

struct Case {
    std::string line;
    std::string converted;
};

// Runs a pass on a copy of the line, with guard bytes after it that the pass must not touch.
template <size_t (*Pass)(char*, size_t)>
std::string Apply(const std::string& line) {
    std::string buffer = line + "\xA4\x1B$B";
    const size_t length = Pass(buffer.data(), line.size());
    EXPECT_LE(length, line.size()) << "a line never grows";
    EXPECT_EQ(buffer.substr(line.size()), "\xA4\x1B$B") << "bytes after the line changed";
    return buffer.substr(0, length);
}

// Runs a kernel of the EUC pass on the line, with bytes past its end that would pair with a lead
// byte there, into a buffer of the size the pass may use.
std::string Apply(const EucKernel& kernel, const std::string& line) {
    const std::string in = line + std::string(ByteBlock::kSize, '\xA4');
    std::string out(line.size() + ByteBlock::kSize, '\0');
    const size_t length = kernel.convert(in.data(), line.size(), out.data());
    EXPECT_LE(length, line.size()) << "a line never grows";
    return out.substr(0, length);
}

// The EUC pass's tests run for every kernel, with lengths and offsets taken from the kernel's
// step.
using EucToSjisKernel = test::KernelTest<EucKernel>;

INSTANTIATE_TEST_SUITE_P(Kernels, EucToSjisKernel, testing::ValuesIn(EucKernels()),
                         test::KernelParamName<EucKernel>);

// The portable kernel, which the others are held to.
const EucKernel& PortableEucKernel() { return KernelOf(EucKernels(), KernelFamily::Portable); }

TEST(JisPairToSjis, FollowsTheStandardArithmetic) {
    struct Pair {
        unsigned char j1, j2, s1, s2;
    };
    const Pair pairs[] = {
        {0x24, 0x22, 0x82, 0xA0}, {0x30, 0x21, 0x88, 0x9F}, {0x21, 0x21, 0x81, 0x40},
        {0x21, 0x5F, 0x81, 0x7E}, {0x21, 0x60, 0x81, 0x80}, {0x22, 0x21, 0x81, 0x9F},
        {0x5E, 0x7E, 0x9F, 0xFC}, {0x5F, 0x21, 0xE0, 0x40}, {0x7E, 0x7E, 0xEF, 0xFC},
        {0x50, 0x5C, 0x98, 0xDA}, {0x49, 0x3D, 0x95, 0x5C},
    };
    for (const Pair& p : pairs) {
        const SjisPair s = JisPairToSjis(p.j1, p.j2);
        EXPECT_EQ(s.first, p.s1) << std::hex << int(p.j1) << " " << int(p.j2);
        EXPECT_EQ(s.second, p.s2) << std::hex << int(p.j1) << " " << int(p.j2);
    }
    const unsigned char invalid[][2] = {{0x20, 0x21}, {0x21, 0x20}, {0x7F, 0x21},
                                        {0x21, 0x7F}, {0x0A, 0x21}, {0xA4, 0xA2}};
    for (const auto& p : invalid) {
        const SjisPair s = JisPairToSjis(p[0], p[1]);
        EXPECT_EQ(s.first, 0) << std::hex << int(p[0]) << " " << int(p[1]);
        EXPECT_EQ(s.second, 0) << std::hex << int(p[0]) << " " << int(p[1]);
    }
}

TEST_P(EucToSjisKernel, ConvertsPairsAndHalfWidthKatakana) {
    const Case cases[] = {
        {"\xA4\xA2", "\x82\xA0"},
        {"\x8E\xB1", "\xB1"},
        {"\x8E\xB1\x8E\xDF", "\xB1\xDF"},
        {"abc\xA4\xA2\n", "abc\x82\xA0\n"},
        {"\xB0\xA1<P>\xC9\xBD", "\x88\x9F<P>\x95\x5C"},  // a kanji whose second byte is 0x5C
        {"\x80x", "\x80x"},                              // 0x80 is copied
        {"\x8E"
         "A",
         "A"},  // the byte after 0x8E is copied
        {"plain ASCII\r\n", "plain ASCII\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply<EucToSjis>(c.line), c.converted) << c.line;  // in place
        EXPECT_EQ(Apply(GetParam(), c.line), c.converted) << c.line;
    }
}

TEST_P(EucToSjisKernel, InvalidPairsEndTheLine) {
    const Case cases[] = {
        {"a\x82\xA0"
         "b",
         "a"},  // Shift-JIS is not EUC
        {"\xA4\xA2\xA4\x41xyz", "\x82\xA0"},
        {"\x8F\xA2x", ""},  // a three-byte code with an ASCII byte
        {"\x8F\xA2", ""},   // ... or cut by the end of the line
        {"\x8F\xA2\xB7\x8F", "\x81\x60"},
        {"\x8F\x8E\xB1", ""},
        {"\xFF\xFFx", ""},
        {"\xA4\xA2\xA4", "\x82\xA0"},  // a lead byte at the end has no second byte
        {"a\x8E", "a"},
        {"a\xA4\n", "a"},  // a line feed is no second byte
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(GetParam(), c.line), c.converted) << c.line;
}

TEST_P(EucToSjisKernel, ThreeByteCodesGiveTheirCodePage932Character) {
    // As glibc's EUC-JP reads them: 0x8F 0xA2 0xB7 is U+FF5E (what iconv -t EUC-JP writes of
    // ～), 0x8F 0xA2 0xF1 the numero sign, 0x8F 0xB0 0xA9 a kanji of the IBM extension;
    // 0x8F 0xB0 0xA1 (U+4E02) and 0x8F 0xAB 0xB1 (U+00E9) are not in code page 932, and
    // 0x8F 0xA1 0xA1 holds no character: 〓. The rest of the line and its line end stay.
    const Case cases[] = {
        {"\x8F\xA2\xB7\xB8\xE1\n", "\x81\x60\x8C\xDF\n"},  // at the start
        // 午前10時～午後8時 in the middle
        {"\xB8\xE1\xC1\xB0"
         "10\xBB\xFE\x8F\xA2\xB7\xB8\xE1\xB8\xE5"
         "8\xBB\xFE\r\n",
         "\x8C\xDF\x91\x4F"
         "10\x8E\x9E\x81\x60\x8C\xDF\x8C\xE3"
         "8\x8E\x9E\r\n"},
        {"ab\x8F\xA2\xB7", "ab\x81\x60"},  // at the end
        {"\x8F\xA2\xF1\x8F\xB0\xA9", "\x87\x82\xFA\x68"},
        {"\x8F\xB0\xA1x\x8F\xAB\xB1y\x8F\xA1\xA1z", "\x81\xACx\x81\xACy\x81\xACz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply<EucToSjis>(c.line), c.converted) << c.line;
        EXPECT_EQ(Apply(GetParam(), c.line), c.converted) << c.line;
    }
}

TEST_P(EucToSjisKernel, RandomLinesGiveWhatThePortableKernelGives) {
    // Lines of pairs, katakana and ASCII, with now and then a byte that ends the line, of every
    // length up to past three steps of 64 bytes: each kernel's steps, whole or cut, against the
    // portable kernel's.
    std::mt19937 random(11);
    const char* const units[] = {"a",        "\xB0\xA1", "\xA4\xA2",     "\xFE\xFE",
                                 "\xA1\xA1", "\xDF\xE0", "\x8E\xB1",     "\x80",
                                 "\n",       "\xA4",     "\x8F\xA2\xB7", "\x8F"};
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const size_t length = random() % 200;
        const bool clean = round % 2 == 0;  // only ASCII and pairs: the steps take it all
        while (line.size() < length) line += units[random() % (clean ? 6 : std::size(units))];
        ASSERT_EQ(Apply(GetParam(), line), Apply(PortableEucKernel(), line))
            << testing::PrintToString(line);
    }
}

// The Shift-JIS of the EUC pair (c1, c2), from the pair arithmetic tested above.
std::string SjisOf(unsigned char c1, unsigned char c2) {
    const SjisPair s =
        JisPairToSjis(static_cast<unsigned char>(c1 - 0x80), static_cast<unsigned char>(c2 - 0x80));
    return {static_cast<char>(s.first), static_cast<char>(s.second)};
}

TEST_P(EucToSjisKernel, EveryPairConvertsTheSameInAWholeStep) {
    // Pairs that fill a step, which converts them at once.
    for (unsigned c1 = 0xA1; c1 <= 0xFE; ++c1) {
        for (unsigned c2 = 0xA1; c2 <= 0xFE; ++c2) {
            std::string line, expected;
            for (size_t i = 0; i < GetParam().blockSize / 2; ++i) {
                line += {static_cast<char>(c1), static_cast<char>(c2)};
                expected += SjisOf(static_cast<unsigned char>(c1), static_cast<unsigned char>(c2));
            }
            ASSERT_EQ(Apply(GetParam(), line + "a"), expected + "a") << std::hex << c1 << " " << c2;
        }
    }
}

TEST_P(EucToSjisKernel, RunsOfEveryLengthAtEveryOffset) {
    // ASCII, a run of pairs, a katakana, 0x80 and ASCII again, wherever the steps fall.
    const size_t step = GetParam().blockSize;
    for (size_t ascii = 0; ascii <= step + 1; ++ascii) {
        for (size_t pairs = 0; pairs <= step + 4; ++pairs) {
            std::string line(ascii, 'a'), expected(ascii, 'a');
            for (size_t i = 0; i < pairs; ++i) {
                const auto c2 = static_cast<unsigned char>(0xA1 + i * 7 % 94);
                line += {'\xB0', static_cast<char>(c2)};
                expected += SjisOf(0xB0, c2);
            }
            line += "x\x8E\xB1\x80y\xA4\xA2z";
            expected += "x\xB1\x80y" + SjisOf(0xA4, 0xA2) + "z";
            EXPECT_EQ(Apply(GetParam(), line), expected) << ascii << " " << pairs;
            // A pair whose second byte is no EUC byte ends the line there.
            EXPECT_EQ(Apply(GetParam(), line.substr(0, ascii + 2 * pairs) + "\xB0"
                                                                            "Aq"),
                      expected.substr(0, ascii + 2 * pairs))
                << ascii << " " << pairs;
        }
    }
}

TEST_P(EucToSjisKernel, UnitsAtEveryPlaceOfAStep) {
    // Each unit after runs of ASCII and of pairs of every length, so that it starts at every
    // byte of a step, with its second byte in the same step or the next, or cut by the end.
    const size_t step = GetParam().blockSize;
    const std::string kanji = SjisOf(0xB0, 0xA1), ascii(step + 1, 'z');
    const Case units[] = {
        {"\xA4\xA2z", SjisOf(0xA4, 0xA2) + "z"},
        {"\xA4", ""},          // a lead byte at the end of the line
        {"\xA4z", ""},         // a lead byte with an ASCII byte
        {"\xA4" + ascii, ""},  // ... and a step of ASCII after it
        {ascii + "\xA4\xA2", ascii + SjisOf(0xA4, 0xA2)},
        {"\xA4\x8E\xB1", ""},  // a lead byte with 0x8E
        {"\xA4\x80", ""},
        {"\x8E\xB1\x8E\xB2\x8E\xDFz", "\xB1\xB2\xDFz"},
        {"\x8E\xB1\xB0\xA1\x8E\xB2", std::string("\xB1") + kanji + "\xB2"},
        {"\x8E"
         "ab",
         "ab"},  // the byte after 0x8E is copied, whatever it is
        {"\x8E\x8E\xB0\xA1", std::string("\x8E") + kanji},
        {"\x8E", ""},
        {"\x80\xA4\xA2", std::string("\x80") + SjisOf(0xA4, 0xA2)},
        {"\xFE\xFE\xA1\xA1\xFF", SjisOf(0xFE, 0xFE) + SjisOf(0xA1, 0xA1)},
        // Three-byte codes: a pair in code page 932, none, a pair again, with pairs after them.
        {"\x8F\xA2\xB7\xB0\xA1z", "\x81\x60" + kanji + "z"},
        {"\x8F\xB0\xA1\x8F\xB0\xA9", "\x81\xAC\xFA\x68"},
        {"\x8F\xA2\xF1\n", "\x87\x82\n"},
        {"\x8F\xA2\xB7\x8F\xA2", "\x81\x60"},  // the second cut by the end of the line
    };
    for (size_t before = 0; before <= step + 1; ++before) {
        for (size_t pairs = 0; pairs <= step + 1; ++pairs) {
            std::string line(before, 'a'), expected(before, 'a');
            for (size_t i = 0; i < pairs; ++i) {
                line += "\xB0\xA1";
                expected += kanji;
            }
            for (const Case& unit : units) {
                EXPECT_EQ(Apply(GetParam(), line + unit.line), expected + unit.converted)
                    << before << " " << pairs << " " << unit.line;
            }
        }
    }
}

// The kernels that convert lines ahead of their reading, each held to the portable kernel's
// conversion of every line on its own.
using EucLinesAheadKernel = test::KernelTest<EucKernel>;

std::vector<EucKernel> LinesAheadKernels() {
    std::vector<EucKernel> kernels(EucKernels().begin(), EucKernels().end());
    std::erase_if(kernels, [](const EucKernel& kernel) { return !kernel.convertLinesAhead; });
    return kernels;
}

// Without the wider kernels (a build without SSE2) the suite has no tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EucLinesAheadKernel);
INSTANTIATE_TEST_SUITE_P(Kernels, EucLinesAheadKernel, testing::ValuesIn(LinesAheadKernels()),
                         test::KernelParamName<EucKernel>);

// Whether the conversion of lines ahead takes `line` (its line end included), as their contract
// says: a line of ASCII other than 0x00, CR and Ctrl-Z, pairs and katakana, ended by LF or CR LF,
// of at most `maxLine` bytes.
bool TakenAhead(const std::string& line, size_t maxLine) {
    if (line.size() > maxLine || line.empty() || line.back() != '\n') return false;
    const size_t end = line.size() - (line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1);
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool pairByte = c >= 0xA1 && c <= 0xFE;
        if (c < 0x80 && c != 0 && c != '\r' && c != 0x1A && c != '\n') continue;
        if ((c == 0x8E || pairByte) && i + 1 < end) {
            const auto c2 = static_cast<unsigned char>(line[++i]);
            if (c2 >= 0xA1 && c2 <= 0xFE) continue;
        }
        return false;
    }
    return true;
}

// Runs the kernel's conversion of lines ahead on `lines` put one after another, the text and the
// room for what it writes exactly as long as the text (with guard bytes after the room), and
// checks that it takes the lines up to the first it must not take and writes what converting each
// of them gives (its CR LF as LF).
void ExpectLinesAhead(const EucKernel& kernel, const std::vector<std::string>& lines,
                      size_t maxLine) {
    std::string joined, expected;
    size_t expectedTaken = 0;
    bool taking = true;
    for (const std::string& line : lines) {
        joined += line;
        taking = taking && TakenAhead(line, maxLine);
        if (!taking) continue;
        expectedTaken += line.size();
        std::string read = line;
        if (read.size() >= 2 && read[read.size() - 2] == '\r') read.erase(read.size() - 2, 1);
        expected += Apply(PortableEucKernel(), read);
    }
    const std::vector<char> text(joined.begin(), joined.end());
    const std::string guard = "\xA4\x1B$B";
    std::vector<char> converted(text.size() + guard.size(), '\0');
    std::copy(guard.begin(), guard.end(), converted.end() - guard.size());
    const TextReader::AheadLines taken =
        kernel.convertLinesAhead(text.data(), text.size(), maxLine, converted.data());
    const std::string context = testing::PrintToString(joined) + " max " + std::to_string(maxLine);
    ASSERT_EQ(taken.taken, expectedTaken) << context;
    ASSERT_EQ(taken.written, expected.size()) << context;
    EXPECT_EQ(std::string(converted.data(), taken.written), expected) << context;
    EXPECT_EQ(std::string(converted.end() - guard.size(), converted.end()), guard)
        << "bytes after the room changed: " << context;
}

TEST_P(EucLinesAheadKernel, TakesTheLinesBeforeTheFirstOtherLine) {
    // Lines of ASCII, pairs and katakana of every length up to past two steps of 64 bytes, with
    // LF or CR LF, now and then a line the conversion must leave (a byte it does not take, a lone
    // CR, a lead byte before the line end, a last line without its line feed, a line too long),
    // so that every byte and line end falls at every offset of each kernel's step.
    std::mt19937 random(29);
    const char* const units[] = {"a",        "\xB0\xA1", "\xA4\xA2", "\xFE\xFE", "\xA1\xA1",
                                 "\xDF\xE0", "\x8E\xB1", "\x8E\xFE", "\t",       "<P>"};
    const std::string others[] = {
        "\x80",         "\r",       std::string(1, '\0'), "\x1A",       "\xA4", "\x8E",
        "\x8F\xA1\xA1", "\x82\xA0", "\xA4\x8E\xB1",       "\xA4\r\xA2", "\xFF"};
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::string> lines;
        const size_t count = 1 + random() % 6;
        for (size_t i = 0; i < count; ++i) {
            std::string line;
            const size_t length = random() % 150;
            while (line.size() < length) line += units[random() % std::size(units)];
            if (random() % 8 == 0) line.insert(random() % (line.size() + 1), others[random() % 11]);
            line += random() % 2 == 0 ? "\r\n" : "\n";
            lines.push_back(line);
        }
        if (round % 5 == 0) lines.back().resize(lines.back().size() - 1);  // no line feed
        const size_t maxLine = round % 3 == 0 ? 64 + random() % 100 : 64 * 1024;
        ExpectLinesAhead(GetParam(), lines, maxLine);
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST_P(EucLinesAheadKernel, LineEndsAndUnitsAtEveryOffsetOfAStep) {
    // After a first line of every length up to past two steps, a CR, a katakana or a pair cut by
    // a step's end, or a line that must be left, at every offset of the 64-byte and 32-byte steps.
    const std::string kanji = "\xB0\xA1", ascii = "abc";
    const std::string seconds[] = {"\x8E\xB1z\r\n", "z\xB0\xA1\n", "\xB0\xA1\r\n", "\r\n", "\n",
                                   "x\ry\n",        "\xA4\n",      "\x80\n"};
    for (size_t before = 0; before <= 140; ++before) {
        for (const std::string& filler : {std::string("a"), kanji, std::string("\x8E\xB1")}) {
            std::string first;
            while (first.size() < before) first += filler;
            for (const std::string& second : seconds) {
                for (const char* end : {"\n", "\r\n"}) {
                    ExpectLinesAhead(GetParam(), {first + end, ascii + second, kanji + "\n"},
                                     64 * 1024);
                    ExpectLinesAhead(GetParam(), {first + second, ascii + end}, 64 * 1024);
                }
            }
        }
    }
}

TEST(EucCharacterCutAtEnd, CountsCharactersFromTheStart) {
    struct Ending {
        std::string bytes;
        size_t cut;
    };
    const Ending endings[] = {
        {"", 0},
        {"\xA4", 1},
        {"\xA4\xA2", 0},
        {"\xA4z", 0},  // the byte after a lead byte belongs to it, whatever it is
        {"\x8E", 1},
        {"\x8E\xB1", 0},
        {"\x80", 0},
        {"\x80\xA4", 1},
        {"\xA4\x80", 0},
        {"\xFF\xFF\xFF", 1},
        {"\xA4\n", 0},
        {"\x8F", 1},
        {"\x8F\xA2", 2},
        {"\x8F\xA2\xB7", 0},
        {"\x8F\xA2\xB7\xA4", 1},
        {"\xA4\x8F\xA2", 1},
        {"\x8Fzz\xA4", 1},
    };
    // Characters before the ending: ASCII, pairs and lead bytes with an ASCII byte, so that the
    // ending falls at every byte of a block and characters cross the blocks' ends.
    for (size_t ascii = 0; ascii <= 17; ++ascii) {
        for (size_t pairs = 0; pairs <= 20; ++pairs) {
            for (const char* character : {"\xB0\xA1", "\xB0x"}) {
                std::string start(ascii, 'a');
                for (size_t i = 0; i < pairs; ++i) start += character;
                for (const Ending& ending : endings) {
                    const std::string line = start + ending.bytes;
                    EXPECT_EQ(EucCharacterCutAtEnd(line.data(), line.size()), ending.cut)
                        << ascii << " " << pairs << " " << character << " " << ending.bytes;
                }
            }
        }
    }
}

using EucFileTest = test::EngineTest;

TEST_F(EucFileTest, ACharacterCutByTheEndOfAPieceConvertsWhole) {
    // A line of kanji longer than a piece, the pieces' ends falling inside a pair or between
    // pairs: it gives what its Shift-JIS copy gives, whose pieces are written back to back.
    for (size_t ascii = 0; ascii <= 3; ++ascii) {
        std::string euc(ascii, 'a'), sjis(ascii, 'a');
        while (euc.size() < 7000) {
            euc += "\xB0\xA1\xC9\xBD";
            sjis += "\x88\x9F\x95\x5C";
        }
        euc += "<P>z\n";
        sjis += "<P>z\n";
        Put("Regist", "Euc2Sjis", 0);
        const std::string expected = Convert(sjis);
        ASSERT_NE(expected.find("\x88\x9F\x95\x5C\x88\x9F"), std::string::npos);
        Put("Regist", "Euc2Sjis", 1);
        EXPECT_EQ(Convert(euc), expected) << ascii;
    }
}

TEST_F(EucFileTest, AThreeByteCodeCutByTheEndOfAPieceConvertsWhole) {
    // A line longer than a piece with a three-byte code (～) that each byte of it falls at a
    // piece's end, then more text and a second line: every byte of the text stays.
    for (const EucKernel& kernel : EucKernels()) {
        if (!RunsHere(kernel.family)) continue;
        test::SetOption(m_engine, &RunOptions::m_eucKernel, kernel);
        for (size_t ascii = 0; ascii <= 3; ++ascii) {
            std::string euc(ascii, 'a'), sjis(ascii, 'a');
            while (euc.size() + 2 < ConversionEngine::kMaxLineBytes) {
                euc += "\xB0\xA1";
                sjis += "\x88\x9F";
            }
            euc += "\x8F\xA2\xB7\xB0\xA1<P>z\nnext\n";
            sjis += "\x81\x60\x88\x9F<P>z\nnext\n";
            Put("Regist", "Euc2Sjis", 0);
            const std::string expected = Convert(sjis);
            Put("Regist", "Euc2Sjis", 1);
            EXPECT_EQ(Convert(euc), expected) << ascii << " " << KernelFamilyOf(kernel.family).name;
        }
    }
}

TEST_F(EucFileTest, APieceWithoutTextEndsTheCharacterCutBeforeIt) {
    // The first piece of the long line ends with the lead byte of a pair; the next piece starts
    // with a zero byte, so its text is empty and the lead byte has no second byte. The line after
    // keeps its first byte.
    std::string line = "b";
    while (line.size() + 1 < ConversionEngine::kMaxLineBytes) line += "\xB0\xA1";
    line += "\xB0";
    ASSERT_EQ(line.size(), ConversionEngine::kMaxLineBytes);
    const std::string file = line + std::string("\0zz\r\nabc\r\n", 9);
    Put("Regist", "Euc2Sjis", 1);
    for (const EucKernel& kernel : EucKernels()) {
        if (!RunsHere(kernel.family)) continue;
        test::SetOption(m_engine, &RunOptions::m_eucKernel, kernel);
        const std::string output = Convert(file);
        EXPECT_EQ(output.substr(output.size() - 3), "abc") << KernelFamilyOf(kernel.family).name;
    }
}

// The kernels wider than the portable one, each against it in whole files.
class WiderEucKernelFileTest : public EucFileTest, public testing::WithParamInterface<EucKernel> {
protected:
    void SetUp() override { VELMARA_SKIP_UNLESS_RUNS(GetParam().family); }
};

std::vector<EucKernel> WiderEucKernels() {
    std::vector<EucKernel> kernels(EucKernels().begin(), EucKernels().end());
    std::erase_if(kernels,
                  [](const EucKernel& kernel) { return kernel.family == KernelFamily::Portable; });
    return kernels;
}

// Without the wider kernels (a build without SSE2) the suite has no tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WiderEucKernelFileTest);
INSTANTIATE_TEST_SUITE_P(Kernels, WiderEucKernelFileTest, testing::ValuesIn(WiderEucKernels()),
                         test::KernelParamName<EucKernel>);

TEST_P(WiderEucKernelFileTest, GivesWhatConvertingLineByLineGives) {
    // The portable kernel converts each line as it is read; a wider one may convert many lines at
    // once, ahead of their reading, and must give the same text. The lines put each of the bytes
    // that matter at every offset of a step, after ASCII or kanji, in files with CR LF and LF.
    const std::string specials[] = {
        "\xB0\xA1\x8E\xB1z",               // kanji and katakana
        "\xA4\r\xA2",                      // a CR between the bytes of a pair is dropped first
        "\xA4",                            // a lead byte before the line's end
        "\x8E",                            // 0x8E before the line's end
        "\r",                              // CR CR LF
        "x\ry",                            // a lone CR
        std::string("\xA4\xA2\0\xA4", 4),  // a zero byte
        std::string("\xA4\xA2\0b", 4),
        "\x80\xA4\xA2",             // 0x80, copied
        "\x8F\xA1\xA1",             // a three-byte code ends the line
        "\x82\xA0",                 // Shift-JIS ends the line
        "\t\xA4\xA2\t",             // TABs
        "<P>\xB0\xA1<BR>\xC9\xBD",  // tags, a break tag
    };
    std::string file;
    for (const size_t round : {0, 1}) {  // once with CR LF where the other has LF
        for (const std::string& filler : {std::string("a"), std::string("\xB0\xA1")}) {
            for (size_t before = 0; before <= 130; ++before) {
                for (const std::string& special : specials) {
                    std::string line;
                    while (line.size() < before) line += filler;
                    file += line + special + ((before + round) % 2 == 0 ? "\r\n" : "\n");
                }
            }
        }
    }
    // Lines about as long as a piece, kanji cut by the piece's end, and the end of the file.
    for (size_t length = 2994; length <= 3002; ++length) {
        std::string line = "b";
        while (line.size() < length) line += "\xB0\xA1";
        file += line + "\r\n" + line + "\n";
    }
    // A break tag and a comment cut by the end of a piece.
    for (size_t before = 2990; before <= 3000; ++before) {
        file += std::string(before, 'c') + "<BR>\xB0\xA1\r\n";
        file += std::string(before, 'c') + "<!-- \xB0\xA1 -->d\n";
    }
    ASSERT_GT(file.size(), 256u * 1024) << "the lines must cross a block of the reader's";
    // The file ends in a line without a line feed, or a Ctrl-Z ends it before its last lines.
    const std::string ends[] = {"\xB0\xA1 no line feed", "\xB0\xA1\x1A\xB0\xA1\r\nafter\n"};

    Put("Regist", "Euc2Sjis", 1);
    for (const std::string& end : ends) {
        for (const int pre : {0, 1}) {  // inside <PRE> the lines keep their line feeds
            const std::string start = pre == 1 ? "<PRE>\n" : "";
            test::SetOption(m_engine, &RunOptions::m_eucKernel, PortableEucKernel());
            const std::string lineByLine = Convert(start + file + end);
            test::SetOption(m_engine, &RunOptions::m_eucKernel, GetParam());
            EXPECT_EQ(Convert(start + file + end), lineByLine)
                << KernelFamilyOf(GetParam().family).name << ", <PRE> " << pre;
        }
    }
}

TEST(JisToSjis, ConvertsDoubleByteRuns) {
    const Case cases[] = {
        {"\x1B$B\x24\x22\x1B(Babc",
         "\x82\xA0"
         "abc"},
        {"\x1B$@\x30\x21\x1B(Jx", "\x88\x9Fx"},
        {"a\x1B$B\x24\x22\x24\x24\x1B(Bb\x1B$B\x49\x3D\x1B(Bc\n",
         "a\x82\xA0\x82\xA2"
         "b\x95\x5C"
         "c\n"},
        {"\x1B$B\x24\x22", "\x82\xA0"},          // a run not closed before the end of the line
        {"a\x1B(Ax\x1B$Ay", "a\x1B(Ax\x1B$Ay"},  // other escapes are copied
        {"\x1B$", "\x1B$"},
        {"\x1B", "\x1B"},
        {"\x1B(B\x24\x22", "\x1B(B\x24\x22"},  // no run: the end sequence is plain text
        {"no escapes\n", "no escapes\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply<JisToSjis>(c.line), c.converted) << c.line;
}

TEST(JisToSjis, ReadsHalfWidthKatakana) {
    const Case cases[] = {
        // From a double-byte run to katakana and back: あｱい
        {"\x1B$B$\"\x1B(I1\x1B$B$$\x1B(B tail",
         "\x82\xA0\xB1\x82\xA2"
         " tail"},
        {"a\x1B(I!_\x1B(Bb\n",
         "a\xA1\xDF"
         "b\n"},  // from single bytes: ｡ﾟ
        {"\x1B(I1\x1B(J1",
         "\xB1"
         "1"},
        {"\x1B(I12\n", "\xB1\xB2\n"},  // a line that ends in katakana keeps its line feed
        {"\x1B(Ix~", "x~"},            // bytes beyond 0x5F are no katakana: copied
        {"\x1B(I1\x1B$B$\"\x1B(I2", "\xB1\x82\xA0\xB2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply<JisToSjis>(c.line), c.converted) << c.line;
}

TEST(JisToSjis, InvalidPairsEndTheLine) {
    const Case cases[] = {
        {"x\x1B$B\x1B(By", "x"},             // the end sequence is only looked for after a pair
        {"x\x1B$B\x24\x22\n", "x\x82\xA0"},  // a line that ends inside a run loses its line feed
        {"\x1B$B\x24\x22\x24", "\x82\xA0"},  // an odd byte at the end
        {"x\x1B$B", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply<JisToSjis>(c.line), c.converted) << c.line;
}

}  // namespace
}  // namespace velmara
