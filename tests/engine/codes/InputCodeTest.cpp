// The input code found from a file's first bytes: byte-order marks, JIS escapes, the bytes read
// as Shift-JIS, EUC-JP and UTF-8, the head's declaration, the fallback, the bounded prefix.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IconvText.h"
#include "codes/InputCode.h"

namespace velmara {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// InputCode and not in the unnamed one below. Failure messages then show the code's name.
void PrintTo(InputCode code, std::ostream* os) { *os << InputCodeName(code); }

namespace {

using Basis = InputCodeFinding::Basis;

// Ties the name iconv encodes under to the code the detector must then report for those bytes.
struct Encoding {
    const char* iconvName;
    InputCode code;
};
// CP932, like EUC-JP-MS below, also holds the NEC row 13 and IBM extension characters that some
// pages use; a stricter Shift-JIS name would make iconv refuse them.
const Encoding kSjis{"CP932", InputCode::Sjis};
const Encoding kEuc{"EUC-JP-MS", InputCode::Euc};
const Encoding kJis{"ISO-2022-JP", InputCode::Jis};
const Encoding kUtf8{"UTF-8", InputCode::Utf8};

// A failed conversion is recorded without ending the test, because a function that returns a value
// cannot use the ASSERT macros. The caller goes on with an empty string, so a detection failure
// may follow as a mere consequence; read the "cannot hold" message first.
std::string Encode(const Encoding& to, const std::string& utf8) {
    const auto text = IconvText(to.iconvName, "UTF-8", utf8);
    EXPECT_TRUE(text) << to.iconvName << " cannot hold " << utf8;
    return text.value_or("");
}

struct Page {
    const char* what;
    std::string utf8;
    std::vector<Encoding> codes;  // the codes that can hold it
};

const std::vector<Encoding> kAll{kSjis, kEuc, kJis, kUtf8};
// For pages with half-width katakana, NEC row 13 or IBM extension characters, which ISO-2022-JP
// has no place for.
const std::vector<Encoding> kEightBit{kSjis, kEuc, kUtf8};

// A new page may list only codes that can hold its whole text, or Encode fails before detection is
// tested. None of these pages declares a charset, so the result has to come from the escapes or
// the bytes themselves.
const std::vector<Page> kPages{
    {"a paragraph",
     "<HTML><HEAD><TITLE>お知らせ</TITLE></HEAD><BODY>\n<P>新しい製品の情報をお知らせします。"
     "詳しくは案内をご覧ください。</P>\n</BODY></HTML>\n",
     kAll},
    {"one line of hiragana", "<p>ありがとう</p>\n", kAll},
    {"katakana", "<b>インターネット</b> ホームページ\n", kAll},
    {"two kanji", "東京\n", kAll},
    {"one kanji", "<title>桜</title>", kAll},
    {"full-width punctuation and digits", "「１２３」、・。\n", kAll},
    {"half-width katakana", "<p>ﾎｰﾑﾍﾟｰｼﾞ ｺﾝﾋﾟｭｰﾀｰ</p>\n", kEightBit},
    // Read as Shift-JIS, EUC-JP's half-width katakana are kanji of one row: 示, 実, 社 ...
    {"a half-width katakana word", "<p>ﾃｷｽﾄ</p>", {kEuc, kUtf8}},
    {"half-width katakana with kanji", "<p>新しいﾃﾞｰﾀを公開しました。</p>\n", kEightBit},
    {"NEC row 13", "<li>①会議 ②㈱ ③㍉ Ⅱ</li>\n", kEightBit},
    {"IBM kanji", "<p>髙橋さんと﨑山さん</p>\n", kEightBit},
    {"small roman numerals of the IBM extension", "ⅰ ⅱ ⅲ の項目です。", kEightBit},
};

TEST(InputCodeTest, FindsTheCodeOfEachPage) {
    for (const Page& page : kPages) {
        for (const Encoding& encoding : page.codes) {
            const std::string bytes = Encode(encoding, page.utf8);
            EXPECT_EQ(DetectInputCode(bytes), encoding.code)
                << page.what << " in " << encoding.iconvName;
        }
    }
}

TEST(InputCodeTest, ByteOrderMarksComeFirst) {
    // Each byte-order mark before text that would otherwise read as Shift-JIS.
    const std::string sjis = Encode(kSjis, "ありがとう");
    const struct {
        std::string mark;
        InputCode code;
    } cases[] = {
        {"\xEF\xBB\xBF", InputCode::Utf8},
        {"\xFF\xFE", InputCode::Utf16Le},
        {"\xFE\xFF", InputCode::Utf16Be},
    };
    for (const auto& c : cases) {
        // The Shift-JIS text after the mark is not valid in the marked code, so the test also
        // shows that the mark settles the matter without support from the rest.
        const InputCodeFinding found = FindInputCode(c.mark + sjis);
        EXPECT_EQ(found.code, c.code);
        EXPECT_EQ(found.basis, Basis::ByteOrderMark);
        EXPECT_EQ(ByteOrderMarkLength(c.mark + sjis), c.mark.size());
    }
    EXPECT_EQ(ByteOrderMarkLength(sjis), 0u);
    // Two of the three bytes of the UTF-8 mark are not a mark.
    EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB"), 0u);
    // The explicit length 6 is needed: built from the bare literal, the string would stop at the
    // first zero byte, after three bytes.
    EXPECT_EQ(DetectInputCode(std::string("\xFF\xFE<\0h\0", 6)), InputCode::Utf16Le);
}

TEST(InputCodeTest, JisEscapesWithoutEightBitBytes) {
    const std::string jis = Encode(kJis, "<p>日本語のページ</p>");
    EXPECT_EQ(FindInputCode(jis).basis, Basis::Escapes);
    // A declaration cannot outvote the escapes.
    EXPECT_EQ(DetectInputCode("<meta charset=\"Shift_JIS\">" + jis), InputCode::Jis);
    // The escape for JIS X 0201 katakana counts too.
    EXPECT_EQ(DetectInputCode("abc\x1B(I1\x1B(Bdef"), InputCode::Jis);
    // An ESC that starts no JIS sequence is text.
    EXPECT_EQ(FindInputCode("a\x1B[0mb").basis, Basis::Fallback);
}

// With no eight-bit bytes, no declaration and no complete escape there is nothing to judge by, and
// an empty prefix is allowed too. The last case is an escape sequence that lacks its final byte,
// so it does not count as JIS.
TEST(InputCodeTest, TooShortToTellIsShiftJis) {
    for (const std::string prefix : {"", "a", "<html>\n<body>hello</body>\n", "\x1B$"}) {
        const InputCodeFinding found = FindInputCode(prefix);
        EXPECT_EQ(found.code, InputCode::Sjis) << prefix;
        EXPECT_EQ(found.basis, Basis::Fallback) << prefix;
    }
}

// ASCII bytes read the same in Shift-JIS, EUC-JP and UTF-8, so the meta tag is the only evidence.
// Without it this page would fall back to Shift-JIS.
TEST(InputCodeTest, DeclarationDecidesAsciiPages) {
    const InputCodeFinding found = FindInputCode("<meta charset=\"euc-jp\"><p>hello</p>");
    EXPECT_EQ(found.code, InputCode::Euc);
    EXPECT_EQ(found.basis, Basis::Declaration);
}

TEST(InputCodeTest, DeclarationThatTheBytesContradictLoses) {
    const std::string text = "<p>新しい製品の情報をお知らせします。</p>\n";
    const char* lies[] = {"Shift_JIS", "EUC-JP", "UTF-8", "ISO-2022-JP"};
    // Three encodings against four declared names give twelve pages, and in three of them the
    // declaration is true. The basis is still Bytes there: a declaration gets no credit where the
    // bytes are clear by themselves.
    for (const Encoding& encoding : kEightBit) {
        for (const char* lie : lies) {
            const std::string page =
                "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                std::string(lie) + "\"></head><body>" + Encode(encoding, text);
            const InputCodeFinding found = FindInputCode(page);
            EXPECT_EQ(found.code, encoding.code) << encoding.iconvName << " declared " << lie;
            EXPECT_EQ(found.basis, Basis::Bytes) << encoding.iconvName << " declared " << lie;
        }
    }
}

TEST(InputCodeTest, DeclarationDecidesWhereTheBytesCannot) {
    // "ｱｲｳｴ" in Shift-JIS is also two EUC-JP kanji (0xB1B2 0xB3B4), both free of errors and
    // about as likely: without a declaration EUC-JP's kanji score a little higher.
    const std::string ambiguous = "<p>\xB1\xB2\xB3\xB4</p>";
    // This rests on EUC-JP's narrow lead in the score, so a change to the scoring can flip it. It
    // is the baseline that shows the declaration below really changes the answer.
    EXPECT_EQ(DetectInputCode(ambiguous), InputCode::Euc);
    const InputCodeFinding found = FindInputCode("<meta charset=\"Shift_JIS\">" + ambiguous);
    EXPECT_EQ(found.code, InputCode::Sjis);
    EXPECT_EQ(found.basis, Basis::Declaration);
    // A declaration after the head is not read.
    EXPECT_EQ(DetectInputCode("</head><meta charset=\"Shift_JIS\">" + ambiguous), InputCode::Euc);
}

TEST(InputCodeTest, LooksOnlyAtTheBoundedPrefix) {
    // Exactly as long as the prefix, so the Japanese text appended to it starts at the first byte
    // that is not looked at.
    const std::string ascii(kInputCodePrefixBytes, 'a');
    const std::string euc = Encode(kEuc, "新しい製品の情報をお知らせします。");
    EXPECT_EQ(FindInputCode(ascii + euc).basis, Basis::Fallback);
    // With 100 ASCII bytes fewer, the 17 characters, 34 bytes in EUC-JP, lie wholly inside the
    // prefix and decide the code.
    EXPECT_EQ(DetectInputCode(ascii.substr(100) + euc), InputCode::Euc);
    // A character that the prefix's end cuts does not count against its code.
    const std::string utf8 = Encode(kUtf8, "新しい製品の情報");
    // The last kanji takes three bytes in UTF-8, and dropping one leaves a lead byte and one
    // continuation byte. Counting that as an error would wrongly rule out UTF-8.
    EXPECT_EQ(DetectInputCode(utf8.substr(0, utf8.size() - 1)), InputCode::Utf8);
}

TEST(InputCodeTest, LongPagesAreDecidedAlike) {
    std::string text;
    // Each line mixes half-width katakana, a NEC row 13 character and an IBM extension kanji with
    // common text, so the rarer characters keep recurring and must not add up to a wrong verdict.
    for (int i = 0; i < 2000; ++i) text += "<P>ﾃﾞｰﾀの①番、髙橋さんの情報をお知らせします。</P>\n";
    for (const Encoding& encoding : kEightBit)
        EXPECT_EQ(DetectInputCode(Encode(encoding, text)), encoding.code) << encoding.iconvName;
}

// Tests the reading of the declaration alone, without the bytes having a say. A meta tag without a
// charset is passed over, but the first charset found is final: after iso-8859-1, which gives no
// code, the utf-8 that follows is not tried. Text in a title and a meta tag after the body's start
// do not count.
TEST(InputCodeTest, DeclaredCodeFromTheHead) {
    const struct {
        const char* head;
        std::optional<InputCode> code;
    } cases[] = {
        {"<meta charset=\"utf-8\">", InputCode::Utf8},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-sjis\">",
         InputCode::Sjis},
        {"<meta content='text/html;charset=EUC-JP' http-equiv=content-type>", InputCode::Euc},
        {"<meta charset = iso-2022-jp>", InputCode::Jis},
        {"<Meta Charset=Windows-31J>", InputCode::Sjis},
        {"<meta name=\"author\" content=\"x\"><meta charset=\"eucJP-ms\">", InputCode::Euc},
        {"<meta charset=\"iso-8859-1\"><meta charset=\"utf-8\">", std::nullopt},
        {"<meta charset=\"utf-16\">", std::nullopt},
        {"<title>charset=utf-8</title>", std::nullopt},
        {"<body><meta charset=\"utf-8\">", std::nullopt},
        {"<meta charset=\"utf-8\"", InputCode::Utf8},  // cut by the prefix's end
    };
    for (const auto& c : cases) EXPECT_EQ(DeclaredInputCode(c.head), c.code) << c.head;
}

// EXPECT_STREQ compares the characters, where EXPECT_EQ would compare pointers. PrintTo above
// prints these same names.
TEST(InputCodeTest, NamesOfTheCodes) {
    EXPECT_STREQ(InputCodeName(InputCode::Sjis), "Shift-JIS");
    EXPECT_STREQ(InputCodeName(InputCode::Euc), "EUC-JP");
    EXPECT_STREQ(InputCodeName(InputCode::Jis), "JIS");
    EXPECT_STREQ(InputCodeName(InputCode::Utf8), "UTF-8");
    EXPECT_STREQ(InputCodeName(InputCode::Utf16Le), "UTF-16LE");
    EXPECT_STREQ(InputCodeName(InputCode::Utf16Be), "UTF-16BE");
}

}  // namespace
}  // namespace velmara
