/*
 * Checks how SettingsStore reads and writes values, comparing the file's bytes where the stored
 * form matters. A read is answered by the run-only layer first, then by the profile, then by the
 * default; writes go to the profile alone. Stores on one file see each other's writes at the next
 * read, unless a store is held steady.
 */
#include <gtest/gtest.h>

#include "SettingsStore.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class SettingsStoreTest : public ::testing::Test {
protected:
    // Must be declared before `path`, whose initialiser uses it.
    TempDir dir;
    std::string path = dir / "VELMARA.INI";
};

TEST_F(SettingsStoreTest, GetIntReadsTheNumberAtTheStartOfTheValue) {
    // Leading blanks and tabs are skipped, one sign is taken, and digits are read up to the first
    // other character, so "0x1F" stops at "x" and gives 0. Results are clamped to -32768..32767,
    // even for numbers too long for an int.
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {" 7", 7},
        {"\t7", 7},
        {"-5", -5},
        {"+5", 5},
        {"", 0},
        {"- 5", 0},
        {"0x1F", 0},
        {"007", 7},
        {"32767", 32767},
        {"-32768", -32768},
        {"99999", 32767},
        {"-99999", -32768},
        {"32768", 32767},
        {"-32769", -32768},
        {"123456789012345678901234567890", 32767},
    };
    // Gives each value its own key, n0, n1 and so on, so that one file serves all cases.
    auto key = [](size_t i) { return std::string("n").append(std::to_string(i)); };
    std::string text = "[Regist]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text.append(key(i)).append("=").append(cases[i].first).append("\n");
    WriteFile(path, text);
    SettingsStore store(path);
    // 42 is not among the expected numbers, so a 0 for "abc" or for an empty value was read from
    // the row and is not the default. The default is for a missing key or section.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store.GetInt("Regist", key(i), 42), cases[i].second)
            << '"' << cases[i].first << '"';
    EXPECT_EQ(store.GetInt("Regist", "absent", 42), 42);
    EXPECT_EQ(store.GetInt("Absent", "n0", -3), -3);
}

TEST_F(SettingsStoreTest, WithoutAFileEveryReaderGetsItsDefaultAndNothingIsWritten) {
    SettingsStore store(path);
    EXPECT_EQ(store.GetString(setting::kExt), "TXT");
    // A default passed by the caller takes the place of the one the setting carries.
    EXPECT_EQ(store.GetString(setting::kExt.section, setting::kExt.key, "txt"), "txt");
    EXPECT_EQ(store.GetString("Regist", "OutDir"), "");
    EXPECT_EQ(store.GetStringView("Regist", "OutDir", "def"), "def");
    EXPECT_EQ(store.GetInt(setting::kDelete), 1);
    EXPECT_EQ(store.GetString(setting::kExecExt), ".EXE|.COM|.DLL|.SYS|.DRV|.VBX|.OCX|");
    EXPECT_FALSE(FileExists(path));
}

TEST_F(SettingsStoreTest, PutsAreReadBackAndStoredAsText) {
    SettingsStore store(path);
    store.PutInt(setting::kMode, 2);
    store.PutInt(setting::kVerifyMode, -1);
    store.PutString(setting::kCurName, "\x83\x4F\x83\x8B\x81\x5B\x83\x76");
    store.PutString(setting::kSucceedingLF.section, setting::kSucceedingLF.key, "12abc");
    // CurName is put after the [Verify] row yet lands under [Regist]: a new key joins the end of
    // its own section, not the end of the file.
    EXPECT_EQ(ReadFile(path),
              "[Regist]\nMode=2\nCurName=\x83\x4F\x83\x8B\x81\x5B\x83\x76\nnSucceedingLF=12abc\n"
              "[Verify]\nMode=-1\n");
    EXPECT_EQ(store.GetInt(setting::kMode), 2);
    EXPECT_EQ(store.GetInt(setting::kVerifyMode), -1);
    EXPECT_EQ(store.GetString(setting::kCurName), "\x83\x4F\x83\x8B\x81\x5B\x83\x76");
    // The run reads the number, the dialog the stored text.
    EXPECT_EQ(store.GetInt(setting::kSucceedingLF), 12);
    EXPECT_EQ(store.GetString("Regist", "nSucceedingLF", "3"), "12abc");
    EXPECT_EQ(store.GetStringView("Regist", "nSucceedingLF", "3"), "12abc");
}

TEST_F(SettingsStoreTest, AValueThatCannotBeStoredLeavesTheOldOneSilently) {
    SettingsStore store(path);
    store.PutString("Replace", "<H1>", "old");
    const std::string before = ReadFile(path);
    // Each put breaks the row format in another way: a line break in the value, "=" in the key,
    // "]" in the section name. The calls report nothing, so only the unchanged file shows the
    // refusal.
    store.PutString("Replace", "<H1>", "two\nlines");
    store.PutString("Replace", "a=b", "v");
    store.PutInt("Bad]Name", "k", 1);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(store.GetString("Replace", "<H1>"), "old");
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    SettingsStore window(path);
    SettingsStore commandLine(path);
    // Reading before the file exists makes sure that the later read does not repeat an answer
    // remembered from this one.
    EXPECT_EQ(commandLine.GetInt(setting::kTimeMode), 0);
    window.PutInt(setting::kTimeMode, 1);
    EXPECT_EQ(commandLine.GetInt(setting::kTimeMode), 1);
    commandLine.PutString(setting::kPrevDir, "/data/");
    EXPECT_EQ(window.GetString(setting::kPrevDir), "/data/");
    EXPECT_EQ(window.GetInt(setting::kTimeMode), 1);
}

TEST_F(SettingsStoreTest, AStoreHeldSteadySeesOtherWritesWhenTheHoldEnds) {
    SettingsStore window(path);
    SettingsStore commandLine(path);
    {
        // The hold lasts as long as this object, so it has to be kept in a variable until the
        // block ends.
        const auto hold = commandLine.HoldSteady();
        EXPECT_EQ(commandLine.GetInt(setting::kTimeMode), 0);
        window.PutInt(setting::kTimeMode, 1);
        EXPECT_EQ(commandLine.GetInt(setting::kTimeMode), 0);
        // The held store's own write is seen at once.
        commandLine.PutString(setting::kPrevDir, "/data/");
        EXPECT_EQ(commandLine.GetString(setting::kPrevDir), "/data/");
    }
    // Both values are in the file: the write made during the hold did not put back the old
    // TimeMode it was still showing.
    EXPECT_EQ(commandLine.GetInt(setting::kTimeMode), 1);
    EXPECT_EQ(window.GetString(setting::kPrevDir), "/data/");
}

TEST_F(SettingsStoreTest, TheRunOnlyLayerAnswersFirstAndIsNeverWritten) {
    WriteFile(path, "[Regist]\nExt=DOC\nMode=1\nOutDir=/p/\n");
    SettingsStore store(path);
    store.SetRunValue("regist", "EXT", "LST");  // names match without regard to case
    // A run value is text like a stored one, so GetInt takes the 2 and stops at "a".
    store.SetRunValue("Regist", "Mode", "2abc");
    store.SetRunValue("Extended", "Html", "1");
    EXPECT_EQ(store.GetString("Regist", "Ext", "TXT"), "LST");
    EXPECT_EQ(store.GetStringView("REGIST", "ext", "TXT"), "LST");
    EXPECT_EQ(store.GetInt("Regist", "Mode", 0), 2);
    EXPECT_EQ(store.GetInt("Extended", "Html", 0), 1);
    EXPECT_EQ(store.GetString("Regist", "OutDir", ""), "/p/");

    // SourceOf names the layer that would answer: Ext is in both layers and counts as run-only,
    // while Binary is in neither.
    EXPECT_EQ(store.SourceOf("Regist", "Ext"), SettingSource::kRunOnly);
    EXPECT_EQ(store.SourceOf("Regist", "OutDir"), SettingSource::kProfile);
    EXPECT_EQ(store.SourceOf("Regist", "Binary"), SettingSource::kDefault);

    // A later value replaces the earlier; the list keeps the first spelling and order.
    store.SetRunValue("Regist", "ext", "MD");
    EXPECT_EQ(store.GetString("Regist", "Ext", "TXT"), "MD");
    // Three, not four: "ext" replaced the value of the entry first set as "EXT".
    ASSERT_EQ(store.RunValues().size(), 3u);
    EXPECT_EQ(store.RunValues()[0].key, "EXT");
    EXPECT_EQ(store.RunValues()[0].value, "MD");

    // A write reaches the file, never with a layer value, and the layer still answers.
    const std::string before = ReadFile(path);
    store.PutInt("Regist", "Binary", 1);
    EXPECT_EQ(ReadFile(path), before + "Binary=1\n");
    store.PutString("Regist", "Ext", "HTM");
    EXPECT_EQ(store.GetString("Regist", "Ext", "TXT"), "MD");
    // A fresh store has no run values, so it shows what the file holds: the new Ext, and Mode
    // still 1 despite the layer's "2abc".
    EXPECT_EQ(SettingsStore(path).GetString("Regist", "Ext", "TXT"), "HTM");
    EXPECT_EQ(SettingsStore(path).GetInt("Regist", "Mode", 0), 1);
}

TEST_F(SettingsStoreTest, TheRunOnlyLayerNeedsNoProfile) {
    SettingsStore store(path);
    store.SetRunValue("Options", "Indent", "1");
    EXPECT_EQ(store.GetInt("Options", "Indent", 0), 1);
    EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace velmara
