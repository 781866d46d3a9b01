// Whole lines converted in one walk must give exactly what converting them one by one gives:
// the same bytes, the same state for the next file, and the message pump called as often. Each
// input is converted by two engines of the same options, one with the walk turned off and the
// portable EUC kernel, under a pump that counts its calls (and, where a case says so, asks for a
// stop or changes an option at a given call), and everything is compared. The walk runs with every
// pair of a text-mark kernel and an EUC kernel.

#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "KernelTests.h"
#include "RunSetUp.h"
#include "codes/EucKernels.h"
#include "tags/TagTables.h"
#include "walk/TextMarks.h"

namespace velmara::test {
namespace {

struct Options {
    const char* name;
    std::function<void(ConversionEngine&)> set;
    bool euc = false;        // "Euc2Sjis" on in the profile
    std::string start = {};  // put before every document
};

const Options kOptions[] = {
    {"delete mode", [](ConversionEngine&) {}},
    {"TIME mode", [](ConversionEngine& e) { SetOption(e, &RunOptions::m_bTimeMode, 1); }},
    {"inside PRE from the first line", [](ConversionEngine&) {}, false, "<PRE>\n"},
    {"list indentation and numbers",
     [](ConversionEngine& e) {
         SetOption(e, &RunOptions::m_bIndent, 1);
         SetOption(e, &RunOptions::m_bNum, 1);
     }},
    {"replacements",
     [](ConversionEngine& e) {
         SetTag(e, "<P>", "[p]");
         SetTag(e, "<LI>", "\n*");
         SetTag(e, "<A", "{a}");
         SetTag(e, "</A>", "{/a}\n");
     }},
    {"replacements that hold references, with the reference pass",
     [](ConversionEngine& e) {
         SetTag(e, "<B>", "&lt;b&gt;");
         SetTag(e, "<LI>", "\n&#60;li&#62; ");
         SetOption(e, &RunOptions::m_bConv2Norm, 1);
     }},
    {"EUC-JP with the EUC pass", [](ConversionEngine&) {}, true},
    {"references, trailing blanks, blank lines, wrap",
     [](ConversionEngine& e) {
         SetOption(e, &RunOptions::m_bConv2Norm, 1);
         SetOption(e, &RunOptions::m_bDelSpace, 1);
         SetOption(e, &RunOptions::m_bSucceedingLF, 1);
         SetOption(e, &RunOptions::m_nSucceedingLF, 1);
         SetOption(e, &RunOptions::m_bEnglishWrap, 1);
         SetOption(e, &RunOptions::m_nWrapColumns, 20);
     }},
};

// What the pump does at its calls: counts them, and at call `at` (if any) runs `action`.
struct Pump {
    long calls = 0;
    long at = -1;
    std::function<void(ConversionEngine&)> action;
    ConversionEngine* engine = nullptr;

    static void Call(void* self) {
        auto* pump = static_cast<Pump*>(self);
        if (++pump->calls == pump->at) pump->action(*pump->engine);
    }
};

// The bytes in which two outputs go wrong first, for a readable failure.
std::string WhereTheyDiffer(const std::string& walked, const std::string& oneByOne) {
    size_t at = 0;
    while (at < walked.size() && at < oneByOne.size() && walked[at] == oneByOne[at]) ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return "first difference at byte " + std::to_string(at) + ":\n walked     " +
           testing::PrintToString(walked.substr(from, 80)) + "\n one by one " +
           testing::PrintToString(oneByOne.substr(from, 80));
}

// The kernels an engine runs with.
struct KernelPair {
    TextMarkKernel marks;
    EucKernel euc;
    // Whether `euc` is the portable EUC kernel: the options without the EUC pass run with it
    // alone, as the EUC kernel changes nothing for them.
    bool portableEuc;
};

// The pair's families in the tests' output.
void PrintTo(const KernelPair& kernels, std::ostream* os) {
    *os << "marks " << KernelFamilyOf(kernels.marks.family).name << ", EUC "
        << KernelFamilyOf(kernels.euc.family).name;
}

std::vector<KernelPair> EveryKernelPair() {
    std::vector<KernelPair> pairs;
    for (const TextMarkKernel& marks : TextMarkKernels()) {
        for (const EucKernel& euc : EucKernels())
            pairs.push_back({marks, euc, euc.family == KernelFamily::Portable});
    }
    return pairs;
}

// The kernels of the engine that converts line by line: the portable ones.
const KernelPair kReference = {KernelOf(TextMarkKernels(), KernelFamily::Portable),
                               KernelOf(EucKernels(), KernelFamily::Portable), true};

struct Outcome {
    std::vector<std::string> outputs;
    long pumps;
    std::string state;  // what a file leaves for the next one
};

class PlainLinesTest : public EngineTest {
protected:
    // Converts each document in turn with one engine of `options`; the state the last one
    // leaves (inside PRE, list nesting) is compared too.
    Outcome ConvertAll(const Options& options, const std::vector<std::string>& documents, bool walk,
                       Pump pump, const KernelPair& kernels) {
        PumpScreen screen;
        ConversionEngine engine(m_references, &screen);
        SetOption(engine, &RunOptions::m_marksKernel, kernels.marks);
        SetOption(engine, &RunOptions::m_eucKernel, kernels.euc);
        SetOption(engine, &RunOptions::m_tagTable, DeleteTable());
        options.set(engine);
        SetOption(engine, &RunOptions::m_bWalkWholeLines, walk);
        EXPECT_EQ(engine.TakesPlainLines(), walk);
        pump.engine = &engine;
        Put("Regist", "Euc2Sjis", options.euc ? 1 : 0);
        screen.SetPump(&Pump::Call, &pump);
        Outcome outcome;
        const std::string in = m_dir / "in.htm", out = m_dir / "out.txt";
        for (const std::string& document : documents) {
            if (engine.StopRequested()) break;
            WriteFile(in, options.start + document);
            // A new output keeps what a stop left of it.
            unlink(out.c_str());
            engine.ConvertFile(in, out, ReadFileSettings(m_settings), OutputPlacing::kNew);
            outcome.outputs.push_back(ReadFile(out));
        }
        outcome.pumps = pump.calls;
        outcome.state = std::to_string(engine.File().m_bInPre) + " " +
                        std::to_string(engine.File().m_lists.m_nDepth) + " " +
                        std::to_string(engine.File().m_lists.m_nextNumber[1]) + " " +
                        std::to_string(engine.Options().m_bTimeMode) + " " +
                        std::to_string(engine.Options().m_bConv2Norm);
        return outcome;
    }
};

class PlainLinesKernelsTest : public PlainLinesTest,
                              public testing::WithParamInterface<KernelPair> {
protected:
    void SetUp() override {
        VELMARA_SKIP_UNLESS_RUNS(GetParam().marks.family);
        VELMARA_SKIP_UNLESS_RUNS(GetParam().euc.family);
    }

    void ExpectSameBothWays(const std::vector<std::string>& documents, const Pump& pump = {}) {
        for (const Options& options : kOptions) {
            if (!options.euc && !GetParam().portableEuc) continue;
            const Outcome walked = ConvertAll(options, documents, true, pump, GetParam());
            const Outcome oneByOne = ConvertAll(options, documents, false, pump, kReference);
            ASSERT_EQ(walked.outputs.size(), oneByOne.outputs.size()) << options.name;
            for (size_t i = 0; i < walked.outputs.size(); ++i) {
                EXPECT_TRUE(walked.outputs[i] == oneByOne.outputs[i])
                    << options.name << ", document " << i << ", "
                    << WhereTheyDiffer(walked.outputs[i], oneByOne.outputs[i]);
            }
            EXPECT_EQ(walked.pumps, oneByOne.pumps) << options.name;
            EXPECT_EQ(walked.state, oneByOne.state) << options.name;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, PlainLinesKernelsTest, testing::ValuesIn(EveryKernelPair()),
                         [](const testing::TestParamInfo<KernelPair>& info) {
                             return "Marks" + test::FamilyTestName(info.param.marks.family) +
                                    "Euc" + test::FamilyTestName(info.param.euc.family);
                         });

// A document of lines made of the pieces that the classic reading tells apart, of every length
// around the blocks, stretches and pieces the walk and the reader work in.
std::string MixedDocument(unsigned seed, size_t bytes) {
    static const char* const kPieces[] = {
        "\x93\xfa\x96\x7b\x8c\xea",  // Shift-JIS text
        "\xc6\xfc\xcb\xdc\x8e\xb1",  // EUC-JP text, with a half-width katakana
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

TEST_P(PlainLinesKernelsTest, MixedDocumentsGiveTheSameOutputBothWays) {
    // Long enough to cross the reader's blocks of 256 KB, and several documents one after
    // another, the last one short.
    ExpectSameBothWays(
        {MixedDocument(1, 700 * 1024), MixedDocument(2, 300 * 1024), MixedDocument(3, 5000)});
}

TEST_P(PlainLinesKernelsTest, LinesAroundEveryBlockAndStretchEnd) {
    // Lines of one length after a first line of every length, so that line ends, CR LF pairs
    // and tags fall on every offset of the 64-byte blocks and across the 4 KB stretches.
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

TEST_P(PlainLinesKernelsTest, CtrlZEndsTheInputWhereverItFalls) {
    std::vector<std::string> documents;
    for (const size_t at : {0u, 1u, 63u, 64u, 4095u, 4096u, 5000u}) {
        std::string document = MixedDocument(4, 8000);
        document.insert(at, 1, '\x1A');
        documents.push_back(document);
    }
    ExpectSameBothWays(documents);
}

TEST_P(PlainLinesKernelsTest, AStopOrAnOptionChangedByThePumpTakesEffectWhereItDoesLineByLine) {
    const std::vector<std::string> documents = {MixedDocument(5, 40000), MixedDocument(6, 9000)};
    const std::function<void(ConversionEngine&)> actions[] = {
        [](ConversionEngine& e) { e.RequestStop(); },
        [](ConversionEngine& e) {
            SetOption(e, &RunOptions::m_bTimeMode, 1 - e.Options().m_bTimeMode);
        },
        [](ConversionEngine& e) {
            SetOption(e, &RunOptions::m_bConv2Norm, 1 - e.Options().m_bConv2Norm);
        },
    };
    // Calls early and late in the first document, and in the second.
    for (const long at : {1L, 2L, 3L, 97L, 1000L, 2501L, 4000L}) {
        for (const auto& action : actions) {
            Pump pump;
            pump.at = at;
            pump.action = action;
            ExpectSameBothWays(documents, pump);
        }
    }
}

TEST_F(PlainLinesTest, OnlyTheCodePassesTakeLinesOneByOne) {
    ASSERT_TRUE(m_engine.TakesPlainLines());
    SetFileState(m_engine, &FileState::m_bCharCodeConv, true);
    EXPECT_FALSE(m_engine.TakesPlainLines());
    SetFileState(m_engine, &FileState::m_bCharCodeConv, false);
    // The EUC pass: walked where its kernel converts whole lines ahead.
    SetFileState(m_engine, &FileState::m_bEuc2Sjis, true);
    for (const EucKernel& kernel : EucKernels()) {
        SetOption(m_engine, &RunOptions::m_eucKernel, kernel);
        EXPECT_EQ(m_engine.TakesPlainLines(), kernel.convertLinesAhead != nullptr)
            << KernelFamilyOf(kernel.family).name;
    }
}

}  // namespace
}  // namespace velmara::test
