// The wrap with 禁則処理: hand-written cases at widths 10, 40 and 80 over Japanese, Latin and
// mixed text, every character that may not start or end a line at the break, in UTF-8 and in
// Shift-JIS, and a property test over random text.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "IconvText.h"
#include "layout/KinsokuWrap.h"

namespace velmara {
namespace {

// The characters no line may start with, and those none may end with, written out here apart
// from the wrap's own tables.
const std::string kNoStart =
    "、。，．・：；？！ゝゞーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ」』）］｝〕〉》】"
    "｡｣､･ｰｧｨｩｪｫｬｭｮｯﾞﾟ゛゜,.:;?!)]}";
const std::string kNoEnd = "「『（［｛〔〈《【｢([{";

// The characters of UTF-8 text, one string each.
std::vector<std::string> Utf8Chars(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t at = 0; at < text.size();) {
        const size_t length = CharAt(text, at, TextCode::kUtf8).length;
        chars.push_back(text.substr(at, length));
        at += length;
    }
    return chars;
}

std::string Sjis(const std::string& utf8) {
    const std::optional<std::string> sjis = IconvText("CP932", "UTF-8", utf8);
    EXPECT_TRUE(sjis.has_value()) << utf8;
    return sjis.value_or("");
}

// The text as UTF-8, for a failure's message.
std::string Readable(const std::string& text, TextCode code) {
    if (code == TextCode::kUtf8) return text;
    return IconvText("UTF-8", "CP932", text).value_or(text);
}

std::vector<std::string> Wrapped(const std::string& line, int columns, int indent, TextCode code) {
    std::string out;
    KinsokuWrap(columns, indent, code).AppendWrapped(line, out);
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < out.size();) {
        const size_t end = out.find('\n', begin);
        EXPECT_NE(end, std::string::npos) << "a line without its line feed";
        if (end == std::string::npos) break;
        lines.push_back(out.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

struct WrapCase {
    const char* name;
    int columns;
    int indent;
    std::string line;
    std::vector<std::string> lines;
};

const std::vector<WrapCase>& WrapCases() {
    static const std::vector<WrapCase> cases = {
        {"japanese pushes 無 down with い。",
         10,
         0,
         "吾輩は猫である。名前はまだ無い。",
         {"吾輩は猫で", "ある。名前", "はまだ無", "い。"}},
        {"latin at spaces",
         10,
         0,
         "The quick brown fox jumps",
         {"The quick", "brown fox", "jumps"}},
        {"a word wider than the line stands whole",
         10,
         0,
         "a supercalifragilistic b",
         {"a", "supercalifragilistic", "b"}},
        {"a number is never cut", 10, 0, "価格は1234567円です", {"価格は", "1234567円", "です"}},
        {"half-width prolonged mark", 10, 0, "ｱｲｳｴｵｶｷｸｹｺｰﾄﾞ", {"ｱｲｳｴｵｶｷｸｹ", "ｺｰﾄﾞ"}},
        {"half-width voiced mark", 10, 0, "ｱｲｳｴｵｶｷｸｹﾄﾞ", {"ｱｲｳｴｵｶｷｸｹ", "ﾄﾞ"}},
        {"break spaces go, inner spaces stay", 10, 0, "ab   cd    efghij", {"ab   cd", "efghij"}},
        {"a line that fits is one line", 10, 0, "あいうえお", {"あいうえお"}},
        {"an empty line", 10, 0, "", {""}},
        {"no wrap at width 0",
         0,
         0,
         "吾輩は猫である。名前はまだ無い。",
         {"吾輩は猫である。名前はまだ無い。"}},
        {"latin at 40",
         40,
         0,
         "Velmara turns Japanese HTML into plain text, and it keeps the numbers 1234567890 whole.",
         {"Velmara turns Japanese HTML into plain", "text, and it keeps the numbers",
          "1234567890 whole."}},
        {"japanese at 40 with an indent of 4",
         40,
         4,
         "「吾輩は猫である」と、猫は言った。名前はまだ無い。どこで生れたかとんと見当がつかぬ。",
         {"「吾輩は猫である」と、猫は言った。名前は", "    まだ無い。どこで生れたかとんと見当が",
          "    つかぬ。"}},
        {"mixed at 40",
         40,
         0,
         "Debian は、フリーなオペレーティングシステムです。The Debian Project.",
         {"Debian は、フリーなオペレーティングシス", "テムです。The Debian Project."}},
        {"mixed at 80, a URL kept whole",
         80,
         0,
         "Velmara は Shift-JIS、EUC-JP、JIS の HTML をプレーンテキストにします。URL は "
         "https://example.com/x です。",
         {"Velmara は Shift-JIS、EUC-JP、JIS の HTML をプレーンテキストにします。URL は",
          "https://example.com/x です。"}},
        {"japanese at 80 pushes で down with 、",
         80,
         0,
         Repeated("日本語", 13) + "で、続きます。",
         {Repeated("日本語", 13), "で、続きます。"}},
        {"latin at 80 fits",
         80,
         2,
         "Plain text for people and for machines alike.",
         {"Plain text for people and for machines alike."}},
    };
    return cases;
}

TEST(KinsokuWrap, CasesInUtf8) {
    for (const WrapCase& c : WrapCases())
        EXPECT_EQ(Wrapped(c.line, c.columns, c.indent, TextCode::kUtf8), c.lines) << c.name;
}

TEST(KinsokuWrap, CasesInShiftJis) {
    for (const WrapCase& c : WrapCases()) {
        std::vector<std::string> lines;
        for (const std::string& line : c.lines) lines.push_back(Sjis(line));
        EXPECT_EQ(Wrapped(Sjis(c.line), c.columns, c.indent, TextCode::kShiftJis), lines) << c.name;
    }
}

// Each character that may not start a line stands where the line would break before it
// ("あいうえお" fills 10 columns): it takes お with it. Each one that may not end a line stands
// last on a full line: it goes to the next line. In both working codes.
TEST(KinsokuWrap, EveryForbiddenCharacterAtTheBreak) {
    for (const TextCode code : {TextCode::kUtf8, TextCode::kShiftJis}) {
        const auto in = [code](const std::string& utf8) {
            return code == TextCode::kUtf8 ? utf8 : Sjis(utf8);
        };
        for (const std::string& c : Utf8Chars(kNoStart)) {
            const std::vector<std::string> expected = {in("あいうえ"), in("お" + c + "かき")};
            EXPECT_EQ(Wrapped(in("あいうえお" + c + "かき"), 10, 0, code), expected) << c;
        }
        for (const std::string& c : Utf8Chars(kNoEnd)) {
            const std::vector<std::string> expected = {in("あいうえ"), in(c + "かきく")};
            EXPECT_EQ(Wrapped(in("あいうえ" + c + "かきく"), 10, 0, code), expected) << c;
            // Across a space too: the space is not a place to break after an opening bracket.
            const std::vector<std::string> spaced = {in("abcdefg"), in(c + " hij")};
            EXPECT_EQ(Wrapped(in("abcdefg " + c + " hij"), 10, 0, code), spaced) << c;
        }
    }
}

TEST(KinsokuWrap, ContinuationIndentIsCappedAtHalfTheWidth) {
    EXPECT_EQ(Wrapped("aaa bbb ccc", 6, 9, TextCode::kUtf8),
              (std::vector<std::string>{"aaa", "   bbb", "   ccc"}));
}

// The test's own reading of where a line may break before the character at `at`.
bool MayBreakBefore(const std::string& text, size_t at, TextCode code) {
    if (at == 0 || at >= text.size() || text[at] == ' ') return false;
    const TextChar c = CharAt(text, at, code);
    if (c.kind == CharKind::kJoining) return false;
    for (const std::string& forbidden : Utf8Chars(kNoStart))
        if (CharAt(forbidden, 0, TextCode::kUtf8).code == c.code) return false;
    bool spaces = false;
    size_t before = at;
    while (before > 0 && text[before - 1] == ' ') {
        spaces = true;
        --before;
    }
    // The last character before the spaces that is not a joining mark.
    std::optional<TextChar> previous;
    for (size_t p = 0; p < before;) {
        const TextChar q = CharAt(text, p, code);
        if (q.kind != CharKind::kJoining) previous = q;
        p += q.length;
    }
    if (!previous || (spaces && before == 0)) return false;
    for (const std::string& forbidden : Utf8Chars(kNoEnd))
        if (CharAt(forbidden, 0, TextCode::kUtf8).code == previous->code) return false;
    return spaces || previous->kind == CharKind::kJapanese || c.kind == CharKind::kJapanese;
}

std::string WithoutTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Random lines of Japanese, half-width katakana, Latin words, numbers, marks that may not start
// or end a line, combining marks and runs of spaces: no line breaks 禁則, none is wider than the
// width unless its first unbreakable unit is, and the lines joined give the input back without
// the spaces the breaks dropped.
TEST(KinsokuWrap, PropertiesOverRandomText) {
    std::vector<std::string> pieces = {"吾輩",
                                       "猫",
                                       "である",
                                       "名前",
                                       "ｶﾀｶﾅ",
                                       "ﾊﾟｰﾄ",
                                       "①②",
                                       "Debian",
                                       "HTML",
                                       "1234567890",
                                       "a",
                                       "x-y",
                                       "supercalifragilisticexpialidocious",
                                       " ",
                                       "   ",
                                       "ⅰ"};
    for (const std::string& c : Utf8Chars(kNoStart)) pieces.push_back(c);
    for (const std::string& c : Utf8Chars(kNoEnd)) pieces.push_back(c);
    std::mt19937 random(20270104);
    for (const TextCode code : {TextCode::kUtf8, TextCode::kShiftJis}) {
        std::vector<std::string> coded = pieces;
        if (code == TextCode::kUtf8) {
            coded.push_back("e\xcc\x81");  // e and a combining acute accent
        } else {
            for (std::string& piece : coded) piece = Sjis(piece);
        }
        for (int round = 0; round < 600; ++round) {
            const int columns = std::vector<int>{10, 40, 80}[round % 3];
            const int indent = static_cast<int>(random() % 5);
            std::string line;
            const int count = 1 + static_cast<int>(random() % 60);
            for (int i = 0; i < count; ++i) line += coded[random() % coded.size()];
            const std::vector<std::string> lines = Wrapped(line, columns, indent, code);
            ASSERT_FALSE(lines.empty());
            size_t consumed = 0;
            for (size_t n = 0; n < lines.size(); ++n) {
                std::string text = lines[n];
                if (n > 0) {
                    ASSERT_EQ(text.substr(0, static_cast<size_t>(indent)),
                              std::string(static_cast<size_t>(indent), ' '))
                        << Readable(line, code);
                    text.erase(0, static_cast<size_t>(indent));
                }
                // The lines are the input's text in order, with only spaces between them.
                const size_t start = consumed;
                const size_t end = start + text.size();
                ASSERT_EQ(line.compare(start, text.size(), text), 0) << Readable(line, code);
                if (n > 0) {
                    ASSERT_TRUE(MayBreakBefore(line, start, code)) << Readable(line, code);
                }
                consumed = end;
                if (n + 1 < lines.size()) {
                    ASSERT_FALSE(text.empty()) << Readable(line, code);
                    ASSERT_NE(text.back(), ' ') << Readable(line, code);
                    while (consumed < line.size() && line[consumed] == ' ') ++consumed;
                }
                const long width =
                    (n > 0 ? indent : 0) + DisplayColumns(WithoutTrailingSpaces(text), code);
                if (width > columns) {
                    // Wider than the width only where no break fits: the line up to its first
                    // break (without the spaces before that break) is wider too.
                    size_t firstBreak = end;
                    for (size_t at = start; at < end; at += CharAt(line, at, code).length) {
                        if (at > start && MayBreakBefore(line, at, code)) {
                            firstBreak = at;
                            break;
                        }
                    }
                    const std::string unit =
                        WithoutTrailingSpaces(line.substr(start, firstBreak - start));
                    EXPECT_GT((n > 0 ? indent : 0) + DisplayColumns(unit, code), columns)
                        << Readable(line, code) << " / line " << n << ": "
                        << Readable(lines[n], code);
                }
            }
            ASSERT_EQ(consumed, line.size()) << Readable(line, code);
        }
    }
}

}  // namespace
}  // namespace velmara
