// The streaming transcoders: UTF-8 to Shift-JIS with its three policies for a character
// Shift-JIS cannot hold, Shift-JIS to UTF-8, UTF-16 to UTF-8; each against glibc's iconv and
// across every split of its input into buffers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IconvText.h"
#include "codes/Cp932.h"
#include "codes/JapaneseCodes.h"
#include "codes/SjisToUtf8.h"
#include "codes/Utf16ToUtf8.h"
#include "codes/Utf8Mend.h"
#include "codes/Utf8ToSjis.h"

namespace velmara {
namespace {

std::string ToSjis(const std::string& utf8, Unmappable policy = Unmappable::Geta) {
    Utf8ToSjis converter(policy);
    std::string out;
    converter.Convert(utf8, out);
    converter.Finish(out);
    return out;
}

std::string ToUtf8(const std::string& sjis) {
    SjisToUtf8 converter;
    std::string out;
    converter.Convert(sjis, out);
    converter.Finish(out);
    return out;
}

std::string Utf16(const std::string& utf16, bool bigEndian) {
    Utf16ToUtf8 converter(bigEndian);
    std::string out;
    converter.Convert(utf16, out);
    converter.Finish(out);
    return out;
}

std::string Utf8Of(char32_t cp) {
    char buffer[4];
    return std::string(buffer, static_cast<size_t>(WriteUtf8(cp, buffer) - buffer));
}

// The input in pieces cut at `cuts` (increasing positions), through one converter.
template <typename Converter>
std::string InPieces(Converter converter, const std::string& input, std::vector<size_t> cuts) {
    std::string out;
    size_t from = 0;
    cuts.push_back(input.size());
    for (const size_t cut : cuts) {
        converter.Convert(std::string_view(input).substr(from, cut - from), out);
        from = cut;
    }
    converter.Finish(out);
    return out;
}

// Every cut into two pieces and into three, and the input byte by byte.
template <typename Converter>
void ExpectSameAtEverySplit(const Converter& fresh, const std::string& input) {
    const std::string whole = InPieces(fresh, input, {});
    for (size_t i = 0; i <= input.size(); ++i) {
        EXPECT_EQ(InPieces(fresh, input, {i}), whole) << "cut at " << i;
        for (size_t j = i; j <= input.size() && j <= i + 5; ++j)
            EXPECT_EQ(InPieces(fresh, input, {i, j}), whole) << "cuts at " << i << ", " << j;
    }
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(InPieces(fresh, input, everyByte), whole);
}

TEST(Utf8ToSjisTest, AgreesWithIconvOnEveryCharacter) {
    // Every character of the Basic Multilingual Plane: iconv's code where iconv has one, the
    // geta where it has none.
    int mapped = 0;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = Utf8Of(cp);
        const auto theirs = IconvText("CP932", "UTF-8", utf8);
        const std::string ours = ToSjis(utf8, Unmappable::Question);
        if (theirs) {
            ++mapped;
            EXPECT_EQ(ours, *theirs) << "U+" << std::hex << static_cast<unsigned>(cp);
        } else {
            EXPECT_EQ(ours, "?") << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    EXPECT_GT(mapped, 7000);
}

TEST(Utf8ToSjisTest, PrefersTheCodesWindowsAndTheEucPassWrite) {
    const struct {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"￢", "\x81\xCA"},  // JIS X 0208 before the NEC and IBM copies
        {"∵", "\x81\xE6"},   // JIS X 0208 before NEC row 13 and the IBM copy
        {"Ⅰ", "\x87\x54"},   // NEC row 13 before the IBM copy
        {"ⅰ", "\xFA\x40"},   // the IBM extension before its NEC-selected copy
        {"纊", "\xFA\x5C"},
        {"〜", "\x81\x60"},  // WAVE DASH, as EUC-JP text converted to UTF-8 writes it
        {"−", "\x81\x7C"},   // MINUS SIGN likewise
        {"¥", "\x5C"},
        {"ｱ", "\xB1"},
        {"\xEE\x80\x80", "\xF0\x40"},  // U+E000, the first user-defined code
    };
    for (const auto& c : cases) EXPECT_EQ(ToSjis(c.utf8), c.sjis) << c.utf8;
    // The code of every JIS X 0208 character is the one the EUC-JP and JIS passes give it (row
    // 13 and the rows from 89 on are the NEC and IBM extensions, whose copies of JIS X 0208
    // characters give way to the JIS X 0208 codes).
    const uint16_t* codes = Cp932CodesOfCharacters();
    for (unsigned char j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (unsigned char j2 = 0x21; j2 <= 0x7E; ++j2) {
            const SjisPair pair = JisPairToSjis(j1, j2);
            const char32_t cp = Cp932PairToUnicode(pair.first, pair.second);
            if (cp == 0 || pair.first == 0x87 || pair.first >= 0xED) continue;
            EXPECT_EQ(codes[cp], pair.first << 8 | pair.second) << std::hex << j1 << j2;
        }
    }
}

TEST(Utf8ToSjisTest, RoundTripsThroughUtf8) {
    // Every code that is its character's preferred code comes back as itself.
    std::string sjis;
    for (int b = 0x01; b < 0x80; ++b) sjis += static_cast<char>(b);
    for (int b = 0xA1; b <= 0xDF; ++b) sjis += static_cast<char>(b);
    const uint16_t* codes = Cp932CodesOfCharacters();
    size_t pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsSjisTrailByte(static_cast<unsigned char>(trail))) continue;
            const char32_t cp = Cp932PairToUnicode(static_cast<unsigned char>(lead),
                                                   static_cast<unsigned char>(trail));
            if (cp == 0 || codes[cp] != (lead << 8 | trail)) continue;
            sjis += static_cast<char>(lead);
            sjis += static_cast<char>(trail);
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 9000u);
    const std::string utf8 = ToUtf8(sjis);
    EXPECT_EQ(utf8, IconvText("UTF-8", "CP932", sjis).value_or("iconv failed"));
    EXPECT_EQ(ToSjis(utf8), sjis);
}

TEST(Utf8ToSjisTest, UnmappableCharactersInEachPolicy) {
    const struct {
        const char* utf8;
        const char* geta;
        const char* question;
        const char* reference;
    } cases[] = {
        {"a😀b",
         "a\x81\xAC"
         "b",
         "a?b", "a&#128512;b"},
        {"é", "\x81\xAC", "?", "&#233;"},
        {"한국", "\x81\xAC\x81\xAC", "??", "&#54620;&#44397;"},
        {"\xC2\x80", "\x81\xAC", "?", "&#128;"},
        {"あ𠀋い", "\x82\xA0\x81\xAC\x82\xA2", "\x82\xA0?\x82\xA2", "\x82\xA0&#131083;\x82\xA2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToSjis(c.utf8, Unmappable::Geta), c.geta) << c.utf8;
        EXPECT_EQ(ToSjis(c.utf8, Unmappable::Question), c.question) << c.utf8;
        EXPECT_EQ(ToSjis(c.utf8, Unmappable::Reference), c.reference) << c.utf8;
    }
}

TEST(Utf8ToSjisTest, EachBrokenSequenceIsOneMark) {
    const struct {
        std::string utf8;
        std::string question;
    } cases[] = {
        {"a\x80z", "a?z"},                      // a lone continuation byte
        {"\xC0\xAF", "??"},                     // an overlong form: neither byte starts one
        {"\xE3\x81z", "?z"},                    // a sequence broken off by ASCII
        {"\xE3\x81\xE3\x81\x82", "?\x82\xA0"},  // broken off by the next sequence
        {"\xED\xA0\x80", "???"},                // a surrogate
        {"\xF4\x90\x80\x80", "????"},           // above U+10FFFF
        {"\xF0\x9F\x98", "?"},                  // cut by the end of the stream
        {"\xFE\xFF", "??"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToSjis(c.utf8, Unmappable::Question), c.question);
    EXPECT_EQ(ToSjis("\x80", Unmappable::Reference), "&#65533;");
    EXPECT_EQ(ToSjis("\x80", Unmappable::Geta), "\x81\xAC");
}

const std::string kMixedUtf8 =
    "<p>あいう ｱｲｳ é 😀 髙 ①</p>\xE3\x81z\x80 long ASCII run to step over 8 bytes at a time;"
    "漢字\xF0\x9F\x98\x80\xC3";

TEST(Utf8ToSjisTest, SameBytesAtEveryBufferSplit) {
    for (const Unmappable policy : {Unmappable::Geta, Unmappable::Question, Unmappable::Reference})
        ExpectSameAtEverySplit(Utf8ToSjis(policy), kMixedUtf8);
    EXPECT_EQ(ToSjis(std::string(20000, 'x') + "あ" + std::string(20000, 'y')),
              std::string(20000, 'x') + "\x82\xA0" + std::string(20000, 'y'));
}

std::string Mended(const std::string& utf8) {
    Utf8Mend mend;
    std::string out;
    mend.Convert(utf8, out);
    mend.Finish(out);
    return out;
}

TEST(Utf8MendTest, EachMaximalBrokenSequenceIsOneReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string utf8;
        std::string mended;
    } cases[] = {
        // The example of Unicode's chapter 3 (U+FFFD substitution of maximal subparts).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + r + r + r + "b" + r + "c" + r + r + "d"},
        {"a\x80z", "a" + r + "z"},                     // a lone continuation byte
        {"\xC0\xAF", r + r},                           // an overlong form
        {"\xE0\x80\xAF", r + r + r},                   // overlong in three bytes
        {"\xE3\x81z", r + "z"},                        // broken off by ASCII
        {"\xE3\x81\xE3\x81\x82", r + "\xE3\x81\x82"},  // broken off by the next sequence
        {"\xED\xA0\x80", r + r + r},                   // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},           // above U+10FFFF
        {"\xF0\x9F\x98", r},                           // cut by the end of the stream
        {"\xFE\xFF", r + r},
        {"\x82\xA0\x82\xA2", r + r + r + r},  // Shift-JIS あい
        {"\xE3\x81\x82\xF0\x9F\x98\x80 caf\xC3\xA9", "\xE3\x81\x82\xF0\x9F\x98\x80 caf\xC3\xA9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mended(c.utf8), c.mended) << testing::PrintToString(c.utf8);
}

TEST(Utf8MendTest, SameBytesAtEveryBufferSplit) {
    ExpectSameAtEverySplit(Utf8Mend(), kMixedUtf8 + "\x82\xA0\xE0\x80 \xF1\x80\x80");
}

TEST(SjisToUtf8Test, BytesWithoutACharacterBecomeTheReplacement) {
    const struct {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"\x82\xA0\xB1", "あｱ"},
        {"\x80", "\xEF\xBF\xBD"},
        {"\xA0\xFD\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x81 x", "\xEF\xBF\xBD x"},  // a lead byte whose second byte is no second byte
        {"\x85\x40", "\xEF\xBF\xBD"},  // an unassigned code
        {"ab\x82", "ab\xEF\xBF\xBD"},  // a lead byte at the stream's end
        {"\x5C\x7E", "\\~"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.sjis), c.utf8);
}

TEST(SjisToUtf8Test, SameBytesAtEveryBufferSplit) {
    ExpectSameAtEverySplit(SjisToUtf8(), ToSjis(kMixedUtf8) + "\x81 \x85\x40\xA0\x82");
}

std::string Utf16Bytes(const std::u16string& units, bool bigEndian) {
    std::string bytes;
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(Utf16ToUtf8Test, BothByteOrdersAgainstIconv) {
    const std::string utf8 = "<p>あいう ｱｲｳ é 😀 𠀋 ①</p>\r\n";
    for (const bool bigEndian : {false, true}) {
        const auto utf16 = IconvText(bigEndian ? "UTF-16BE" : "UTF-16LE", "UTF-8", utf8);
        ASSERT_TRUE(utf16);
        EXPECT_EQ(Utf16(*utf16, bigEndian), utf8);
        ExpectSameAtEverySplit(Utf16ToUtf8(bigEndian), *utf16);
    }
    EXPECT_EQ(Utf16(std::string("\xFF\xFE"
                                "a\0",
                                4),
                    false),
              "\xEF\xBB\xBF"
              "a");
}

TEST(Utf16ToUtf8Test, LoneSurrogatesAndOddBytes) {
    const std::string kBad = "\xEF\xBF\xBD";
    const struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"a\xDC00"
         "b",
         "a" + kBad + "b"},  // a low surrogate alone
        {u"a\xD800"
         "b",
         "a" + kBad + "b"},  // a high surrogate before a letter
        {u"\xD800\xD800\xDC00", kBad + "\xF0\x90\x80\x80"},
        {u"a\xD83D", "a" + kBad},  // a high surrogate at the stream's end
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            const std::string bytes = Utf16Bytes(c.units, bigEndian);
            EXPECT_EQ(Utf16(bytes, bigEndian), c.utf8);
            ExpectSameAtEverySplit(Utf16ToUtf8(bigEndian), bytes);
        }
        EXPECT_EQ(Utf16(Utf16Bytes(u"a", bigEndian) + "x", bigEndian), "a" + kBad);
        EXPECT_EQ(Utf16(Utf16Bytes(u"a\xD83D", bigEndian) + "x", bigEndian), "a" + kBad + kBad);
    }
}

}  // namespace
}  // namespace velmara
