// EUC-JP pages written in UTF-8: a three-byte code whose character code page 932 lacks is that
// character, and every other byte is what the same page in Shift-JIS gives in UTF-8, in every
// mode and with each kernel of the EUC pass.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "KernelTests.h"
#include "RunSetUp.h"
#include "codes/EucKernels.h"
#include "codes/SjisToUtf8.h"

namespace velmara::test {
namespace {

// ASCII, tags, references, line ends, pairs, katakana and three-byte codes that code page 932
// holds (～, №, an IBM kanji). The references are the ones whose value is the same character in
// Shift-JIS and UTF-8 output in every mode.
const char* const kUnits[] = {
    "a",
    "word ",
    " ",
    "\n",
    "\r\n",
    "\xB4\xC1" /* 漢 */,
    "\xA4\xA2" /* あ */,
    "\x8E\xB6" /* ｶ */,
    "\x8F\xA2\xB7",
    "\x8F\xA2\xF1",
    "\x8F\xB0\xA9",
    "<P>",
    "<BR>",
    "<B>b</B>",
    "<UL><LI>",
    "</UL>",
    "<OL><LI>",
    "</OL>",
    "<PRE>",
    "</PRE>",
    "<!-- c \xB4\xC1 -->",
    "<A TITLE=\"",
    "\">",
    "&lt;",
    "&amp;",
    "&#12354;",
};
// The three-byte codes of characters code page 932 lacks, with their UTF-8: U+4E02, é.
struct Outside {
    const char* euc;
    const char* utf8;
};
const Outside kOutside[] = {{"\x8F\xB0\xA1", "\xE4\xB8\x82"}, {"\x8F\xAB\xB1", "\xC3\xA9"}};
const std::string kGetaUtf8 = "\xE3\x80\x93";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

class EucUtf8OutputTest : public EngineTest {
protected:
    // The modes: each sets up the engine's options from the defaults.
    struct Mode {
        const char* name;
        std::function<void(EucUtf8OutputTest&)> setUp;
    };

    void Options(const std::function<void(FormSwitches&)>& form = {}) {
        FormSwitches switches;
        if (form) form(switches);
        m_engine.SetOptions(RunOptionsOf(
            ReadRunSettings(m_settings, ReadRunParameters(m_settings, switches), switches)));
    }
    void Extended(std::string_view key, std::string_view value) { Put("Extended", key, value); }

    // The EUC-JP page read as EUC-JP (by the classic switch, then by "InputCode"), written in
    // UTF-8, against its Shift-JIS output made UTF-8 with 〓 as `outside`: the route that UTF-8
    // output took before it wrote such characters, with the same pieces.
    void ExpectShiftJisOutputInUtf8(const std::string& euc, const std::string& outside,
                                    const std::string& what) {
        for (const char* input : {"", "euc"}) {
            Put("Regist", "Euc2Sjis", *input == '\0' ? 1 : 0);
            Extended("InputCode", input);
            Extended("OutputCode", "sjis");
            const std::string sjis = Convert(euc);
            std::string expected;
            SjisToUtf8 toUtf8;
            toUtf8.Convert(sjis, expected);
            toUtf8.Finish(expected);
            expected = ReplaceAll(expected, kGetaUtf8, outside);
            Extended("OutputCode", "utf8");
            std::string output = Convert(euc);
            // With the HTML switch a dropped line break between two wide characters gives no
            // space: beside a character that Shift-JIS holds only as the wide 〓, the UTF-8 road
            // reads the character itself, so a space beside it is not compared.
            if (what.starts_with("html") && !outside.empty()) {
                for (std::string* text : {&expected, &output}) {
                    *text = ReplaceAll(*text, " " + outside, outside);
                    *text = ReplaceAll(*text, outside + " ", outside);
                }
            }
            EXPECT_EQ(output, expected) << what << " input " << input;
        }
    }

    static std::vector<Mode> Modes() {
        return {
            {"delete", [](EucUtf8OutputTest& t) { t.Options(); }},
            {"entities",
             [](EucUtf8OutputTest& t) { t.Options([](FormSwitches& f) { f.m_bConv2Norm = 1; }); }},
            {"replace",
             [](EucUtf8OutputTest& t) {
                 t.Put("Regist", "Replace", 1);
                 t.Put("Replace", "<LI>", "\\n\x81\x45");      // ・
                 t.Put("Replace", "<B>", "\x81\x79");          // 【
                 t.Put("Replace", "</B>", "\x81\x7A");         // 】
                 t.Put("#Diacritics#", "&copy;", "\x81\x9A");  // ★
                 t.Options([](FormSwitches& f) { f.m_bConv2Norm = 1; });
             }},
            {"lists",
             [](EucUtf8OutputTest& t) {
                 t.Options();
                 SetOption(t.m_engine, &RunOptions::m_bIndent, true);
                 SetOption(t.m_engine, &RunOptions::m_bNum, true);
             }},
            {"time",
             [](EucUtf8OutputTest& t) {
                 t.Options();
                 SetOption(t.m_engine, &RunOptions::m_bTimeMode, true);
             }},
            {"wrap 7",
             [](EucUtf8OutputTest& t) {
                 t.Options();
                 SetOption(t.m_engine, &RunOptions::m_bEnglishWrap, true);
                 SetOption(t.m_engine, &RunOptions::m_nWrapColumns, 7);
             }},
            {"wrap 20",
             [](EucUtf8OutputTest& t) {
                 t.Options();
                 SetOption(t.m_engine, &RunOptions::m_bEnglishWrap, true);
                 SetOption(t.m_engine, &RunOptions::m_nWrapColumns, 20);
             }},
            {"html",
             [](EucUtf8OutputTest& t) {
                 t.Options([](FormSwitches& f) { f.m_bConv2Norm = 1; });
                 SetOption(t.m_engine, &RunOptions::m_bHtml, true);
             }},
        };
    }
    // Runs `check` in every mode with every kernel this processor runs.
    void InEveryModeAndKernel(const std::function<void(const std::string&)>& check) {
        for (const Mode& mode : Modes()) {
            for (const EucKernel& kernel : EucKernels()) {
                if (!RunsHere(kernel.family)) continue;
                mode.setUp(*this);
                SetOption(m_engine, &RunOptions::m_eucKernel, kernel);
                check(std::string(mode.name) + " " + KernelFamilyOf(kernel.family).name);
            }
        }
    }
};

std::string RandomPage(std::mt19937& random, const char* outside, bool withOutside) {
    std::string page;
    const size_t units = 1 + random() % 120;
    for (size_t i = 0; i < units; ++i)
        page += withOutside && random() % 8 == 0 ? outside : kUnits[random() % std::size(kUnits)];
    return page;
}

// Generated pages, without and with characters code page 932 lacks: where they are, the rest of
// the output, before them and after them, is what the classic route gives.
TEST_F(EucUtf8OutputTest, GeneratedPagesGiveTheShiftJisPagesUtf8) {
    std::mt19937 random(24);
    std::vector<std::pair<std::string, const Outside*>> pages;
    for (int i = 0; i < 36; ++i) {
        const Outside* outside = &kOutside[random() % std::size(kOutside)];
        pages.emplace_back(RandomPage(random, outside->euc, i % 3 != 0), outside);
    }
    InEveryModeAndKernel([&](const std::string& what) {
        for (size_t i = 0; i < pages.size(); ++i)
            ExpectShiftJisOutputInUtf8(pages[i].first, pages[i].second->utf8,
                                       what + " page " + std::to_string(i));
    });
}

// At a line's start, middle and end, alone on a line, twice in a row, and cut by the end of a
// 2,998-byte piece at each of its bytes.
TEST_F(EucUtf8OutputTest, ThreeByteCodesAtEachPlaceOfALine) {
    const std::string x = kOutside[0].euc;
    std::vector<std::string> pages = {
        x + "\xB4\xC1 a\nb",
        "<P>\xB4\xC1" + x + "\xB4\xC1<BR>z",
        "a " + x + "\r\n" + x + "\nend" + x,
        x + x + "\x8F\xA2\xB7",
    };
    for (size_t ascii = 0; ascii <= 3; ++ascii) {
        std::string page(ascii, 'a');
        while (page.size() + 2 < ConversionEngine::kMaxLineBytes) page += "\xB0\xA1";
        pages.push_back(page + x + "\xB0\xA1<P>z " + x + "\nnext\n");
    }
    InEveryModeAndKernel([&](const std::string& what) {
        for (size_t i = 0; i < pages.size(); ++i)
            ExpectShiftJisOutputInUtf8(pages[i], kOutside[0].utf8,
                                       what + " page " + std::to_string(i));
    });
}

// The character itself, with the input code found by "auto" too; in Shift-JIS output it stays
// 〓, and a three-byte code that holds no character is 〓 in UTF-8 as well.
TEST_F(EucUtf8OutputTest, TheCharacterInUtf8OutputOnly) {
    const std::string page =
        "<P>"
        "\xA4\xB3\xA4\xEC\xA4\xCF\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xCA\xB8\xBE\xCF\xA4\xC7\xA4\xB9"
        "\xA1\xA3"
        "\xB8\xE1\xC1\xB0\x8F\xB0\xA1\xA4\xC7\xA4\xB9\x8F\xAB\xB1\x8F\xA1\xA1z\n";
    Options();
    Extended("OutputCode", "utf8");
    for (const char* input : {"euc", "auto"}) {
        Extended("InputCode", input);
        EXPECT_EQ(Convert(page), "\r\n\r\nこれは日本語の文章です。午前丂ですé〓z") << input;
    }
    Extended("OutputCode", "sjis");
    EXPECT_EQ(Convert(page).substr(28),
              "\x8C\xDF\x91\x4F\x81\xAC\x82\xC5\x82\xB7\x81\xAC\x81\xACz");
}

}  // namespace
}  // namespace velmara::test
