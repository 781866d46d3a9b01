// The conversions in memory against the conversion of a file: Converter, fed in pieces split at
// every point of small inputs and at random points of large ones, gives what ConvertBuffer gives
// over the whole input, which is what ConvertFile writes, in each mode a run can be in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "IconvText.h"
#include "ProfileReferences.h"
#include "RunSetUp.h"
#include "SettingsStore.h"
#include "TempDir.h"
#include "core/ConversionEngine.h"
#include "core/RunOptions.h"

namespace velmara::test {
namespace {

const std::string kData = VELMARA_TEST_DATA;

// A mode is a set of profile entries plus the one form switch the tests vary. The switch stands
// apart because it reaches the run through FormSwitches, not through the settings store.
struct Mode {
    const char* name;
    std::vector<ProfileValue> values;
    bool conv2Norm = false;
};

// Tests pick modes by position as well as by looping: 0 is "delete", 4 is "html" and 5 is "auto".
// A mode inserted before these changes what those tests cover, so add new ones after them.
const std::vector<Mode>& Modes() {
    static const std::vector<Mode> modes = {
        {"delete", {}},
        {"entities", {}, true},
        {"euc", {{"Regist", "Euc2Sjis", "1"}}},
        {"jis", {{"Regist", "CharCodeConv", "1"}}},
        {"html", {{"Extended", "Html", "1"}}, true},
        {"auto", {{"Extended", "InputCode", "auto"}}},
        {"utf8", {{"Extended", "InputCode", "utf8"}, {"Extended", "OutputCode", "utf8"}}},
        {"lf", {{"Extended", "LineEnds", "lf"}, {"Extended", "OutputCode", "utf8"}}},
        {"replace",
         {{"Regist", "Replace", "1"},
          {"Regist", "CurName", "G"},
          {"G", "<B>", "["},
          {"G", "<P>", "\\n--\\n"}}},
        // The HTML switch's lines held whole for the wrap and the aligned tables.
        {"html-laid",
         {{"Extended", "Html", "1"}, {"Extended", "Wrap", "12"}, {"Extended", "Tables", "aligned"}},
         true},
        {"layout",
         {{"Regist", "Indent", "1"},
          {"Regist", "Num", "1"},
          {"Regist", "SucceedingLFOn", "1"},
          {"Regist", "SucceedingLF", "1"},
          {"Regist", "DelSpace", "1"}}},
    };
    return modes;
}

class ConverterTest : public ::testing::Test {
protected:
    // The settings of `mode` with `extra` on top, as a run reads them from the profile.
    void SetUpMode(const Mode& mode, const std::vector<ProfileValue>& extra = {}) {
        m_settings = std::make_unique<SettingsStore>(m_dir / "VELMARA.INI");
        // The values have to be in the store before m_convert is read from it below, as the read
        // happens once here and the three conversion helpers share its result.
        for (const auto* values : {&mode.values, &extra})
            for (const ProfileValue& v : *values) m_settings->PutString(v.section, v.key, v.value);
        m_references = std::make_unique<ProfileReferences>(*m_settings);
        FormSwitches form;
        form.m_bConv2Norm = mode.conv2Norm ? 1 : 0;
        m_convert = {ReadRunSettings(*m_settings, ReadRunParameters(*m_settings, form), form),
                     ReadFileSettings(*m_settings)};
    }

    // Gives the reference result for the other two routes. The input goes through a real file in
    // the temporary directory, overwritten at each call, and a new engine takes the same run
    // options, so nothing carries over from the previous input.
    std::string ConvertedFile(std::string_view input) {
        ConversionEngine engine(*m_references);
        engine.SetOptions(RunOptionsOf(m_convert.run));
        const std::string in = m_dir / "in.htm", out = m_dir / "out.txt";
        WriteFile(in, input);
        EXPECT_EQ(engine.ConvertFile(in, out, m_convert.file).result, ConvertResult::kConverted);
        return ReadFile(out);
    }
    std::string ConvertedBuffer(std::string_view input) {
        // Starts with text in it, so the comparison fails if ConvertBuffer adds to the string
        // instead of replacing what it held.
        std::string output = "left over";
        EXPECT_EQ(ConvertBuffer(input, m_convert, *m_references, output),
                  ConvertStatus::kConverted);
        return output;
    }
    // Fed in the pieces that end at `cuts`.
    std::string ConvertedInPieces(std::string_view input, const std::vector<size_t>& cuts) {
        std::string output;
        Converter converter(m_convert, *m_references,
                            [&output](std::string_view text) { output += text; });
        size_t from = 0;
        // The cuts must not decrease or pass the input's end, since cut - from is unsigned and
        // substr throws beyond the end. With cuts 2 and 5 over eight bytes, the pieces are bytes
        // 0-1, 2-4 and, after the loop, 5-7. A cut at 0 or at the size feeds an empty piece.
        for (size_t cut : cuts) {
            converter.Feed(input.substr(from, cut - from));
            from = cut;
        }
        converter.Feed(input.substr(from));
        EXPECT_EQ(converter.Finish(), ConvertStatus::kConverted);
        return output;
    }

    TempDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<ProfileReferences> m_references;
    ConvertSettings m_convert;
};

std::vector<std::string> GoldenPages() {
    std::vector<std::string> pages;
    for (const std::string& dir : {kData, kData + "/html"}) {
        // The listing does not go into subdirectories, and its order is up to the file system, so
        // which page comes first can differ between machines.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".html") pages.push_back(ReadFile(entry.path()));
    }
    return pages;
}

TEST_F(ConverterTest, SmallInputsConvertAlikeSplitAtEveryPoint) {
    std::vector<std::string> inputs = GoldenPages();
    for (const auto& entry : std::filesystem::directory_iterator(kData + "/html/cases")) {
        for (const TableCase& c : ReadCaseTable(entry.path())) inputs.push_back(c.input);
    }
    for (const Mode& mode : Modes()) {
        SetUpMode(mode);
        for (const std::string& input : inputs) {
            const std::string whole = ConvertedFile(input);
            ASSERT_EQ(ConvertedBuffer(input), whole) << mode.name << "\n" << input;
            // Both ends are included, so an input of n bytes is split n + 1 ways. For two bytes
            // the cuts are 0, 1 and 2, the first and last pairing an empty piece with the whole
            // input.
            for (size_t cut = 0; cut <= input.size(); ++cut)
                ASSERT_EQ(ConvertedInPieces(input, {cut}), whole) << mode.name << " " << cut;
        }
    }
}

// Pages over and over, with long lines, lone CRs, zero bytes and EUC pairs that pieces cut: the
// loop stops and goes on many times within each.
std::string LargeInput() {
    std::string large;
    const std::vector<std::string> pages = GoldenPages();
    // The fixed seed makes repeated calls build the same text as long as the pages are listed in
    // the same order.
    std::mt19937 random(28);
    while (large.size() < 400 * 1024) {
        large += pages[random() % pages.size()];
        switch (random() % 6) {
            case 0:
                large += std::string(3000 + random() % 9000, 'x') + "<p>\r\n";
                break;
            case 1:
                large += "a\rb\r\r\nc\0d\n";
                break;
            case 2:
                // After 2,997 single bytes the first pair's lead byte is the 2,998th, so a
                // 2,998-byte piece that begins with this run ends between the two bytes of the
                // pair.
                large += std::string(2997, 'y') + "\xA4\xA2\xA4\xA4<br>\n";
                break;
            default:
                break;
        }
    }
    return large;
}

std::vector<size_t> RandomCuts(size_t size, std::mt19937& random) {
    std::vector<size_t> cuts;
    // Each step is at least 1, so the cuts rise strictly and stay below the size, as
    // ConvertedInPieces needs. The generator is taken by reference, so successive calls give
    // different cuts.
    for (size_t at = random() % 9000; at < size; at += 1 + random() % 20000) cuts.push_back(at);
    return cuts;
}

TEST_F(ConverterTest, LargeInputsConvertAlikeSplitAtRandomPoints) {
    const std::string large = LargeInput();
    const std::string utf16 =
        "\xFF\xFE" + IconvText("UTF-16LE", "CP932", GoldenPages()[0] + GoldenPages()[1]).value();
    // The copies are added without their two-byte order mark, which then goes once at the very
    // front. Otherwise a mark would sit in the middle of the text at each join.
    std::string utf16Large;
    while (utf16Large.size() < 200 * 1024) utf16Large += utf16.substr(2);
    utf16Large.insert(0, "\xFF\xFE");
    std::mt19937 random(3);
    for (const Mode& mode : Modes()) {
        SetUpMode(mode);
        for (const std::string* input : std::vector<const std::string*>{&large, &utf16Large}) {
            const std::string whole = ConvertedFile(*input);
            ASSERT_EQ(ConvertedBuffer(*input), whole) << mode.name;
            for (int split = 0; split < 8; ++split)
                ASSERT_EQ(ConvertedInPieces(*input, RandomCuts(input->size(), random)), whole)
                    << mode.name << " split " << split;
        }
    }
}

TEST_F(ConverterTest, BytesFedOneByOneConvertAlike) {
    const std::string large = LargeInput().substr(0, 40000);
    for (const Mode& mode : {Modes()[0], Modes()[4], Modes()[5]}) {
        SetUpMode(mode);
        // The cuts run from 1 to size - 1, and the last byte goes in with the feed after the loop.
        // Three bytes give cuts 1 and 2, hence three pieces of one byte.
        std::vector<size_t> every(large.size() - 1);
        for (size_t i = 0; i < every.size(); ++i) every[i] = i + 1;
        EXPECT_EQ(ConvertedInPieces(large, every), ConvertedFile(large)) << mode.name;
    }
}

TEST_F(ConverterTest, InputAfterACtrlZIsNotRead) {
    SetUpMode(Modes()[0]);
    std::string output;
    Converter converter(m_convert, *m_references, [&output](std::string_view t) { output += t; });
    // Enough input after the Ctrl-Z for the conversion to run during Feed rather than wait for
    // Finish. None of these line ends may show in the output.
    const std::string lines(8000, '\n');
    EXPECT_FALSE(converter.Feed("a<br>\x1A" + lines));  // the loop reached the end
    EXPECT_FALSE(converter.Feed("more"));
    EXPECT_EQ(converter.Finish(), ConvertStatus::kConverted);
    EXPECT_EQ(output, "a\r\n");
}

TEST_F(ConverterTest, FormSwitchesChangeFromTheNextLine) {
    SetUpMode(Modes()[0]);
    std::string output;
    Converter converter(m_convert, *m_references, [&output](std::string_view t) { output += t; });
    const std::string line = "&amp;<br>\n";
    std::string first;
    for (int i = 0; i < 1000; ++i) first += line;
    converter.Feed(first);  // all but the last few KB converted with the switch off
    converter.SetFormSwitches(true, false);
    converter.Feed(first);
    converter.Finish();
    // Only the two ends are checked. The tail of the first feed was still unconverted when the
    // switch changed, so the line where "&amp;" turns into "&" depends on how much was held back.
    EXPECT_EQ(output.substr(0, 10), "&amp;\r\n&am");
    EXPECT_EQ(output.substr(output.size() - 6), "&\r\n&\r\n");
}

TEST_F(ConverterTest, PullReadsTheWholeStream) {
    SetUpMode(Modes()[4]);
    const std::string large = LargeInput();
    std::string output;
    Converter converter(m_convert, *m_references, [&output](std::string_view t) { output += t; });
    size_t at = 0;
    converter.Pull([&](char* to, size_t size) {
        // Hands over at most 7,777 bytes a call, however much room is offered, so short reads are
        // covered too. Once everything has been given n is 0, which tells Pull that the stream has
        // ended.
        const size_t n = std::min<size_t>({size, large.size() - at, 7777});
        std::memcpy(to, large.data() + at, n);
        at += n;
        return n;
    });
    // The output is compared straight after Pull, with no call to Finish, so Pull itself has to
    // write out the last held text.
    EXPECT_EQ(output, ConvertedFile(large));
}

}  // namespace
}  // namespace velmara::test
