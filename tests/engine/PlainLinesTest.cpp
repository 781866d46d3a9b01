// Whole lines converted in one walk must give exactly what converting them one by one gives.
// A front end's pump sends every line the one-by-one way, so the same input is converted with
// no pump (the walk takes what it can) and with a pump that does nothing (no line is walked),
// by engines with the same options, and the outputs are compared byte for byte.

#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MessagePump.h"

namespace velmara::test {
namespace {

struct Options {
    const char* name;
    int timeMode = 0;
    int inPre = 0;
    int indent = 0;
    int num = 0;
    bool replacements = false;
};

const Options kOptions[] = {
    {"delete mode"},
    {"TIME mode", 1},
    {"inside PRE at the start", 0, 1},
    {"list indentation and numbers", 0, 0, 1, 1},
    {"replacements", 0, 0, 0, 0, true},
};

void DoNothing(void*) {}

// The bytes in which a document's lines go wrong first, for a readable failure.
std::string WhereTheyDiffer(const std::string& walked, const std::string& oneByOne) {
    size_t at = 0;
    while (at < walked.size() && at < oneByOne.size() && walked[at] == oneByOne[at]) ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return "first difference at byte " + std::to_string(at) + ":\n walked     " +
           testing::PrintToString(walked.substr(from, 80)) + "\n one by one " +
           testing::PrintToString(oneByOne.substr(from, 80));
}

class PlainLinesTest : public EngineTest {
protected:
    // Converts each document in turn with one engine of `options`, so that the state a file
    // leaves (inside PRE, list nesting, a stop) meets the next one; the outputs.
    std::vector<std::string> ConvertAll(const Options& options,
                                        const std::vector<std::string>& documents, bool oneByOne) {
        ConversionEngine engine(m_settings);
        engine.BuildDeleteTable();
        if (options.replacements) {
            engine.m_tagTable.Set("<P>", "[p]");
            engine.m_tagTable.Set("<LI>", "\n*");
            engine.m_tagTable.Set("<A", "{a}");
            engine.m_tagTable.Set("</A>", "{/a}\n");
        }
        engine.m_bTimeMode = options.timeMode;
        engine.m_bInPre = options.inPre;
        engine.m_bIndent = options.indent;
        engine.m_bNum = options.num;
        if (oneByOne) SetMessagePump(DoNothing, nullptr);
        EXPECT_EQ(engine.TakesPlainLines(), !oneByOne);
        std::vector<std::string> outputs;
        const std::string in = m_dir / "in.htm", out = m_dir / "out.txt";
        for (const std::string& document : documents) {
            WriteFile(in, document);
            engine.ConvertFile(in, out);
            outputs.push_back(ReadFile(out));
        }
        SetMessagePump(nullptr, nullptr);
        return outputs;
    }

    void ExpectSameBothWays(const std::vector<std::string>& documents) {
        for (const Options& options : kOptions) {
            const auto walked = ConvertAll(options, documents, false);
            const auto oneByOne = ConvertAll(options, documents, true);
            for (size_t i = 0; i < documents.size(); ++i) {
                EXPECT_TRUE(walked[i] == oneByOne[i]) << options.name << ", document " << i << ", "
                                                      << WhereTheyDiffer(walked[i], oneByOne[i]);
            }
        }
    }
};

// A document of lines made of the pieces that the rules tell apart, of every length around
// the blocks, windows and pieces the walk and the reader work in.
std::string MixedDocument(unsigned seed, size_t bytes) {
    static const char* const kPieces[] = {"\x93\xfa\x96\x7b\x8c\xea",  // Shift-JIS text
                                          "plain text ",
                                          " ",
                                          "<p>",
                                          "</p>",
                                          "<P ALIGN=center>",
                                          "<br>",
                                          "<BR>",
                                          "<bR>",
                                          "<br",
                                          "<a href=\"x.htm\">",
                                          "</a>",
                                          "<b>",
                                          "</b>",
                                          "<li>",
                                          "<LI>",
                                          "<ul>",
                                          "</ul>",
                                          "<ol>",
                                          "</ol>",
                                          "<pre>",
                                          "</pre>",
                                          "<PRE>",
                                          "</PRE>",
                                          "<!-- a comment -->",
                                          "<!--",
                                          "-->",
                                          "->",
                                          "<",
                                          ">",
                                          "<b",
                                          "<p\tclass=x>",
                                          "\t",
                                          "&amp;",
                                          "<a <br> x>",
                                          "<!-",
                                          "<!DOCTYPE html>",
                                          "<img src=a.gif",
                                          "alt=x>",
                                          "<td align=right>",
                                          "</td>",
                                          "<<b>>",
                                          "<>",
                                          "x>y",
                                          "<h1>",
                                          "</h1>",
                                          "<ABCDEFGHIJKLMNOPQRSTUVWXYZ>",
                                          "<p\x01>"};
    std::mt19937 random(seed);
    std::string document;
    while (document.size() < bytes) {
        std::string line;
        const unsigned shape = random() % 100;
        if (shape < 3) {
            // A line about as long as a piece, with tags where the piece may be cut.
            static const size_t kLengths[] = {2879, 2880, 2881, 2943, 2944, 2995, 2996, 2997,
                                              2998, 2999, 3000, 4095, 4096, 5000, 9000};
            const size_t length = kLengths[random() % std::size(kLengths)];
            while (line.size() < length) line += kPieces[random() % std::size(kPieces)];
            line.resize(length);
        } else if (shape > 5) {
            const unsigned count = random() % 12;
            for (unsigned i = 0; i < count; ++i) line += kPieces[random() % std::size(kPieces)];
        }
        const unsigned end = random() % 100;
        if (end < 60)
            line += "\r\n";
        else if (end < 96)
            line += "\n";
        else if (end < 98)
            line += "\r";  // a lone CR: dropped, and the next byte taken as it is
        else if (end < 99)
            line += std::string("\0\r\n", 3);  // a zero byte ends the line's text
        else
            line += "\r\r\n";
        document += line;
    }
    return document;
}

TEST_F(PlainLinesTest, MixedDocumentsGiveTheSameOutputBothWays) {
    // Long enough to cross the reader's blocks of 256 KB, and several documents one after
    // another, the last one short.
    ExpectSameBothWays(
        {MixedDocument(1, 700 * 1024), MixedDocument(2, 300 * 1024), MixedDocument(3, 5000)});
}

TEST_F(PlainLinesTest, LinesAroundEveryBlockAndWindowEnd) {
    // Lines of one length after a first line of every length, so that line ends, CR LF pairs
    // and tags fall on every offset of the 64-byte blocks and across the 4 KB windows.
    std::vector<std::string> documents;
    for (size_t first = 0; first < 64; first += 3) {
        for (const char* lineEnd : {"\r\n", "\n"}) {
            std::string document(first, 'a');
            document += lineEnd;
            for (int i = 0; i < 300; ++i)
                document += "<p>" + std::to_string(i) + "<b>x</b><a\n href=y>z</a" + lineEnd;
            documents.push_back(document);
        }
    }
    ExpectSameBothWays(documents);
}

TEST_F(PlainLinesTest, CtrlZEndsTheInputWhereverItFalls) {
    std::vector<std::string> documents;
    for (const size_t at : {0u, 1u, 63u, 64u, 4095u, 4096u, 5000u}) {
        std::string document = MixedDocument(4, 8000);
        document.insert(at, "\x1A");
        documents.push_back(document);
    }
    ExpectSameBothWays(documents);
}

TEST_F(PlainLinesTest, AStopRequestBeforeTheFileConvertsNothing) {
    m_engine.m_bStop = 1;
    ASSERT_TRUE(m_engine.TakesPlainLines());
    EXPECT_EQ(Convert("<p>text\r\nmore\r\n"), "");
}

TEST_F(PlainLinesTest, OptionsThatWorkOnLinesOrPiecesTakeThemOneByOne) {
    ASSERT_TRUE(m_engine.TakesPlainLines());
    int ConversionEngine::*const options[] = {
        &ConversionEngine::m_bEuc2Sjis,    &ConversionEngine::m_bCharCodeConv,
        &ConversionEngine::m_bConv2Norm,   &ConversionEngine::m_bDelSpace,
        &ConversionEngine::m_bEnglishWrap, &ConversionEngine::m_bSucceedingLF};
    for (int ConversionEngine::*option : options) {
        m_engine.*option = 1;
        EXPECT_FALSE(m_engine.TakesPlainLines());
        m_engine.*option = 0;
    }
}

}  // namespace
}  // namespace velmara::test
