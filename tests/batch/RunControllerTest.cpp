/*
 * Drives whole conversion runs through the fixture's controller and checks what reaches the screen
 * and the disk. A test puts settings in the profile, sources under `work` and selections or
 * answers in the test screen, then calls OnStartRun, which comes back once the run is over. The
 * screen records events as pairs of kind and text in the order they happened, so a test can check
 * one kind through Of() or the whole sequence. Whatever must happen in the middle of a run hangs
 * on OnPump or screen.onEvent. Records pile up over several runs in one test unless it clears
 * them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "EngineOptions.h"
#include "RunFixture.h"
#include "RunTexts.h"
#include "tags/TagTables.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadErrorAvailable;
using test::ReadFile;
using test::WriteFile;
using Events = std::vector<std::pair<std::string, std::string>>;

// Messages are recorded as title, bar and text, so this prefix also pins the window title. The
// questions about excluded files carry other titles, which tells apart the steps that ask them.
const std::string kTitleCaption = "Velmara for Win32|";

// TEST_F takes its suite name from the fixture class, so the shared fixture gets a name of its own
// here.
class RunControllerTest : public test::RunFixture {};

// stat follows symbolic links, so a link to a directory counts as one. A path that does not exist
// gives false.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST_F(RunControllerTest, CurrentDirectoryByPatternSortedWithoutCase) {
    Html(work + "B.HTM", "bee");
    Html(work + "a.htm", "ay");
    Html(work + "c.txt");
    Html(work + ".hidden.htm");
    Html(work + ".locked.htm");
    chmod((work + ".locked.htm").c_str(), 0444);  // hidden and read-only: 0x03 is taken
    Dir(work + "dir.htm");                        // a plain directory: 0x10 is not
    Dir(work + "ro.htm", 0555);                   // a directory is 0x10 whatever its mode
    Dir(work + ".dir.htm");                       // and whatever its name
    run.OnStartRun();

    // B.HTM shows that the pattern ignores case, and its place shows that the sorting does too: in
    // byte order "B" (0x42) would come before "a" (0x61).
    EXPECT_EQ(screen.ConvertedSources(),
              (std::vector<std::string>{work + ".locked.htm", work + "a.htm", work + "B.HTM"}));
    EXPECT_TRUE(Converted(work + "A.TXT", "ay"));
    EXPECT_TRUE(Converted(work + "B.TXT", "bee"));
    // Index 1 is a.htm's output, as .locked.htm was converted first.
    EXPECT_EQ(screen.Of("line2")[1], "[ " + work + "A.TXT ]");
    EXPECT_TRUE(screen.Of("notconverted").empty());
    EXPECT_TRUE(screen.Of("fileerror").empty());
}

// Partial without SubDir takes the files directly inside each selected directory and goes no
// deeper. The files are sorted within one directory, and the directories keep their order, so
// B/z.htm comes after all of A.
TEST_F(RunControllerTest, SelectedSubdirectoriesOneLevel) {
    Settings().PutInt(setting::kPartial, 1);
    Html(work + "A/y.htm");
    Html(work + "A/X.htm");
    Html(work + "A/n.txt");  // every entry: no pattern
    Html(work + "A/deeper/no.htm");
    Html(work + "B/z.htm");
    Html(work + "C/unselected.htm");
    Html(work + "top.htm");
    // Selected items carry the brackets of the directory list. The parent entry may be among them
    // and adds no files.
    screen.selectedItems = {"[..]", "[A]", "[B]"};
    run.OnStartRun();
    EXPECT_EQ(screen.ConvertedSources(),
              (std::vector<std::string>{work + "A/n.txt", work + "A/X.htm", work + "A/y.htm",
                                        work + "B/z.htm"}));
    // Flat names land in the current directory.
    EXPECT_TRUE(Converted(work + "X.TXT"));
    EXPECT_TRUE(Converted(work + "Z.TXT"));
}

// The exact event list shows that the refusal comes before the run changes the caption or the
// status lines.
TEST_F(RunControllerTest, NoSubdirectorySelectedIsRefused) {
    Settings().PutInt(setting::kPartial, 1);
    Html(work + "A/a.htm");
    run.OnStartRun();
    EXPECT_EQ(screen.events,
              (Events{{"beep", ""},
                      {"message", kTitleCaption + std::string(text::kNoSubdirectorySelected)}}));
    // A run that starts stores the directory under this key, so the empty value shows that the
    // refusal comes before the form's state is saved.
    EXPECT_EQ(Settings().GetString(setting::kPrevDir), "");
    EXPECT_EQ(app.running, 0);
}

// A walk takes files whatever their extension, which is why notes.txt is expected, but passes over
// hidden files and hidden directories. Links to directories must not bring a file in twice, while
// a link to a file counts as a source of its own.
TEST_F(RunControllerTest, WholeTreeWalkedOnceThroughLinks) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutInt(setting::kDirStructure, 1);
    Settings().PutString(setting::kOutDir, out);
    Html(work + "a.htm");
    Html(work + "notes.txt");
    Html(work + ".dot.htm");
    Html(work + ".dotdir/x.htm");
    Html(work + "sub/b.htm");
    Html(work + "sub/deep/c.htm");
    // If this link were followed without a check, a.htm would turn up again as sub/loop/a.htm,
    // then under sub/loop/sub/loop, and so on.
    symlink("..", (work + "sub/loop").c_str());  // back to the top
    symlink(".", (work + "sub/deep/self").c_str());
    symlink("../a.htm", (work + "sub/link.htm").c_str());
    symlink("gone", (work + "sub/dangling.htm").c_str());
    Dir(work + "ro", 0555);  // a tree copied from a CD-ROM is walked like any other
    Html(work + "ro2/in.htm");
    // The mode changes only after in.htm exists, because a directory without write permission
    // would refuse the new file to an ordinary user.
    chmod((work + "ro2").c_str(), 0555);
    // Opening a FIFO for reading blocks until a writer appears, so a walk that took this one for a
    // file could hang the run.
    mkfifo((work + "pipe.htm").c_str(), 0644);
    run.OnStartRun();

    EXPECT_EQ(screen.Of("line1").front(), text::kGathering);
    std::vector<std::string> sources = screen.ConvertedSources();
    // A subdirectory's files come together, where the walk met it.
    const auto firstSub = std::find_if(sources.begin(), sources.end(), [&](const std::string& s) {
        return s.starts_with(work + "sub/");
    });
    ASSERT_NE(firstSub, sources.end());
    ASSERT_LE(firstSub + 3, sources.end());
    EXPECT_TRUE(std::all_of(firstSub, firstSub + 3,
                            [&](const std::string& s) { return s.starts_with(work + "sub/"); }));
    // Sorting makes the full comparison independent of the walk's order. It has to come after the
    // check for adjacent files, which would otherwise hold by itself.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<std::string>{work + "a.htm", work + "notes.txt",
                                                 work + "ro2/in.htm", work + "sub/b.htm",
                                                 work + "sub/deep/c.htm", work + "sub/link.htm"}));
    // With DirStructure the output repeats the source's path below `work`. Only the file name is
    // upper-cased; directory names keep their case.
    EXPECT_TRUE(Converted(out + "ro2/IN.TXT"));
    EXPECT_TRUE(Converted(out + "A.TXT"));
    EXPECT_TRUE(Converted(out + "sub/deep/C.TXT"));
    EXPECT_TRUE(Converted(out + "sub/LINK.TXT"));
}

TEST_F(RunControllerTest, SelectedTrees) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutInt(setting::kPartial, 1);
    Html(work + "top.htm");
    Html(work + "A/a.htm");
    Html(work + "A/deep/d.htm");
    Html(work + "B/b.htm");
    Html(work + "C/c.htm");
    screen.selectedItems = {"[..]", "[A]", "[B]"};
    run.OnStartRun();
    std::vector<std::string> sources = screen.ConvertedSources();
    ASSERT_EQ(sources.size(), 3u);
    // The selected trees are walked in the order of the selection, so B's only file is last. The
    // order inside A's tree is left open, hence the sort before the full comparison.
    EXPECT_EQ(sources.back(), work + "B/b.htm");
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<std::string>{work + "A/a.htm", work + "A/deep/d.htm",
                                                 work + "B/b.htm"}));
}

TEST_F(RunControllerTest, ExcludedFilesSkippedOrAsked) {
    Html(work + "a.htm");
    Html(work + "photo.gif");
    Html(work + "setup.exe");
    // Outputs go to a separate directory because the pattern "*.*" would match A.TXT in `work`,
    // and the second run would convert the first run's output.
    Settings().PutString(setting::kOutDir, out);
    screen.switches.m_strFileName = "*.*";
    run.OnStartRun();
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "a.htm"});
    EXPECT_TRUE(screen.Of("ask").empty());

    // Without this the lists checked below would still hold the first run's events.
    screen.events.clear();
    Settings().PutInt(setting::kBinary, 1);
    // Answers are used up in the order of the questions, and the files come sorted, so the first
    // one belongs to photo.gif.
    screen.yesNoAnswers = {false, true};  // photo.gif: No converts it; setup.exe: Yes skips it
    run.OnStartRun();
    EXPECT_EQ(screen.Of("ask"),
              (std::vector<std::string>{"Velmara for Win|" + std::string(text::kBinaryBefore) +
                                            work + "photo.gif" + std::string(text::kBinaryAfter),
                                        "Velmara for Win|" + std::string(text::kBinaryBefore) +
                                            work + "setup.exe" + std::string(text::kBinaryAfter)}));
    EXPECT_EQ(screen.ConvertedSources(),
              (std::vector<std::string>{work + "a.htm", work + "photo.gif"}));
    EXPECT_TRUE(screen.Of("beep").empty());
}

// With SubDir and Binary both set, an excluded file is asked about while the tree is gathered and
// again when its turn to be converted comes. The two titles show which step asked, and only No to
// both gets the file converted.
TEST_F(RunControllerTest, WalkAsksThenTheFileStepAsksAgain) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutInt(setting::kBinary, 1);
    Settings().PutString(setting::kOutDir, out);
    Html(work + "sub/photo.gif");
    screen.yesNoAnswers = {false, false};
    run.OnStartRun();
    const std::vector<std::string> asks = screen.Of("ask");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_TRUE(asks[0].starts_with("Velmara for Win16|"));
    EXPECT_TRUE(asks[1].starts_with("Velmara for Win|"));
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "sub/photo.gif"});

    screen.events.clear();
    screen.yesNoAnswers = {true};  // skipped while walking: never asked again
    run.OnStartRun();
    EXPECT_EQ(screen.Of("ask").size(), 1u);
    EXPECT_TRUE(screen.ConvertedSources().empty());
}

// The output name is settled before the file is checked for exclusion. An excluded file can
// therefore still raise the question about an existing output, and can leave directories behind,
// although nothing is converted.
TEST_F(RunControllerTest, NamingComesBeforeTheExclusion) {
    Settings().PutInt(setting::kMode, 1);
    Settings().PutInt(setting::kDirStructure, 1);
    Settings().PutString(setting::kOutDir, out);
    screen.switches.m_strFileName = "*.*";
    Html(work + "photo.gif");
    Html(work + "new/photo.gif");
    Dir(out);
    // An output already in place makes the naming step ask, which is the visible sign that it ran
    // for photo.gif.
    WriteFile(out + "PHOTO.TXT", "");
    // This selection has no effect on the first run, where Partial is still off.
    screen.selectedItems = {"[new]"};
    run.OnStartRun();
    EXPECT_EQ(screen.Of("exists"), std::vector<std::string>{out + "PHOTO.TXT"});
    // The tree naming makes its directories for a file that is then skipped.
    Settings().PutInt(setting::kPartial, 1);
    run.OnStartRun();
    EXPECT_TRUE(IsDirectory(out + "new"));
    // Nothing is cleared between the two runs, so the empty list covers both of them.
    EXPECT_TRUE(screen.ConvertedSources().empty());
}

TEST_F(RunControllerTest, EmptyRunAndEndSequence) {
    Settings().PutInt(setting::kEnableBeep, 1);
    run.OnStartRun();
    // The first beep goes with the message, as in the refusal above; the second belongs to the end
    // of the run and depends on EnableBeep. A run without files still goes through the full
    // closing sequence, which restores the caption and sets the running state back to 0.
    EXPECT_EQ(screen.events, (Events{{"caption", std::string(text::kStopCaption)},
                                     {"update", "1"},
                                     {"beep", ""},
                                     {"message", kTitleCaption + std::string(text::kNothingToDo)},
                                     {"line1", std::string(text::kRunEnded)},
                                     {"line2", ""},
                                     {"beep", ""},
                                     {"update", "0"},
                                     {"caption", std::string(text::kDeleteCaption)}}));
    EXPECT_EQ(app.running, 0);
}

TEST_F(RunControllerTest, StoresTheFormStateUnlessTold) {
    screen.switches.m_bTimeMode = 1;
    screen.switches.m_bConv2Norm = 1;
    screen.switches.m_bTimeRenDir = 1;
    run.OnStartRun();
    EXPECT_EQ(Settings().GetString(setting::kPrevDir), work);
    EXPECT_EQ(Settings().GetInt(setting::kTimeMode), 1);
    EXPECT_EQ(Settings().GetInt(setting::kConv2Norm), 1);
    EXPECT_EQ(Settings().GetInt(setting::kTimeRenDir), 1);

    // A second controller with a profile of its own, in a directory where no such file exists yet.
    // With m_bStoreFormState at 0 the run must not even create it, so checking for the file is
    // enough.
    test::TempDir other;
    Application quiet(other / "VELMARA.INI");
    RunController cli(quiet, screen);
    screen.switches.m_strDir = work;
    cli.m_bStoreFormState = 0;
    cli.OnStartRun();
    EXPECT_FALSE(FileExists(other / "VELMARA.INI"));
}

TEST_F(RunControllerTest, RunParametersAndCaptionReadDuringTheRun) {
    Settings().PutInt(setting::kIndent, 1);
    // Only the leading digits of a text setting count: "4x" gives 4 columns here, and "72 columns"
    // gives 72 for the wrapping below.
    Settings().PutString(setting::kIndentCols, "4x");
    Settings().PutInt(setting::kSucceedingLF, 7);
    screen.switches.m_bEnglish = 1;
    screen.switches.m_strColumns = "72 columns";
    Html(work + "a.htm");
    // The caption follows "Replace" at the end of the run, not at its start.
    screen.onEvent = [&](const std::string& kind) {
        // The first second-line event names the output of a.htm, so the profile changes while the
        // run is under way and before the closing caption is chosen.
        if (kind == "line2") Settings().PutInt(setting::kReplace, 1);
    };
    run.OnStartRun();
    EXPECT_EQ(run.Engine().Options().m_bIndent, 1);
    EXPECT_EQ(run.Engine().Options().m_nIndentCols, 4);
    EXPECT_EQ(run.Engine().Options().m_nSucceedingLF, 7);
    EXPECT_EQ(run.Engine().Options().m_bEnglishWrap, 1);
    EXPECT_EQ(run.Engine().Options().m_nWrapColumns, 72);
    EXPECT_EQ(screen.Of("caption").back(), text::kReplaceCaption);
    EXPECT_TRUE(run.Engine().Options().m_tagTable.Empty());
}

// "Replace" = 2 is read both ways: the button says 置換開始, the conversion is in delete mode.
TEST_F(RunControllerTest, ReplaceTwoShowsTheReplaceCaptionAndDeletes) {
    Settings().PutInt(setting::kReplace, 2);
    Settings().PutString(setting::kCurName, "G");
    // The replacement is a text that deleting tags cannot produce, so finding "[p]" in the output
    // would prove that the group was used.
    Settings().PutString("G", "<P>", "[p]");
    Html(work + "a.htm");
    run.OnStartRun();
    EXPECT_EQ(screen.Of("caption").back(), text::kReplaceCaption);
    EXPECT_TRUE(Converted(work + "A.TXT", "alpha"));
    EXPECT_EQ(ReadFile(work + "A.TXT").find("[p]"), std::string::npos);
}

// A request to stop made before the first conversion is forgotten when the converting starts, so
// all three files are still converted.
TEST_F(RunControllerTest, StopWhileGatheringIsDropped) {
    Settings().PutInt(setting::kSubDir, 1);
    for (const char* name : {"a.htm", "b.htm", "sub/c.htm"}) Html(work + name);
    bool clicked = false;
    OnPump([&] {
        // An empty list of converted sources means that the run is still gathering. The flag
        // limits the hook to one click, since it may be called many times.
        if (!clicked && screen.ConvertedSources().empty()) {
            clicked = true;
            run.OnStartRun();  // the button during a run only asks to stop
        }
    });
    run.OnStartRun();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(screen.ConvertedSources().size(), 3u);
}

TEST_F(RunControllerTest, StopDuringConversionEndsAfterThatFile) {
    WriteFile(work + "a.htm", "<p>first</p>\n<p>second</p>\n<p>third</p>\n");
    Html(work + "b.htm");
    Html(work + "c.htm");
    OnPump([&] {
        // A source is listed as soon as its conversion begins, so a count of 1 means that a.htm is
        // being worked on.
        if (screen.ConvertedSources().size() == 1) run.OnStopWork();
    });
    run.OnStartRun();
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "a.htm"});
    const std::string a = ReadFile(work + "A.TXT");
    // The file in progress is not finished either: its output exists but ends before the third
    // paragraph.
    EXPECT_EQ(a.find("third"), std::string::npos);
    EXPECT_FALSE(FileExists(work + "B.TXT"));
    EXPECT_EQ(screen.Of("line1").back(), text::kRunEnded);
    EXPECT_EQ(screen.Of("caption").back(), text::kDeleteCaption);
    EXPECT_EQ(app.running, 0);
    // The next run converts everything again: the request was for that run only.
    screen.pump = nullptr;
    screen.events.clear();
    run.OnStartRun();
    EXPECT_EQ(screen.ConvertedSources().size(), 3u);
}

TEST_F(RunControllerTest, DropDuringARunIsRefused) {
    Html(work + "a.htm");
    Html(work + "b.htm");
    Html(dir / "dropped.htm");
    bool dropped = false;
    OnPump([&] {
        // The flag is set before the drop, so a hook called again, even from inside OnDropFiles,
        // does not drop the file twice.
        if (!dropped) {
            dropped = true;
            run.OnDropFiles({dir / "dropped.htm"});
        }
    });
    run.OnStartRun();
    EXPECT_EQ(screen.Of("message"),
              std::vector<std::string>{kTitleCaption + std::string(text::kBusy)});
    // The refused drop leaves the current run alone: both of its files are converted, and the
    // dropped one is not queued for later.
    EXPECT_EQ(screen.ConvertedSources(),
              (std::vector<std::string>{work + "a.htm", work + "b.htm"}));
    EXPECT_FALSE(FileExists(work + "DROPPED.TXT"));
}

TEST_F(RunControllerTest, ReadErrorEndsOnlyThatFile) {
    if (!ReadErrorAvailable()) GTEST_SKIP() << "no file that fails to read";
    Html(work + "a.htm");
    // On Linux this file opens normally, but a read at offset 0 fails because nothing is mapped at
    // that address. The error thus comes after the open has succeeded, with one good file sorted
    // before it and one after it.
    symlink("/proc/self/mem", (work + "bad.htm").c_str());
    Html(work + "c.htm");
    run.OnStartRun();
    EXPECT_EQ(screen.Of("fileerror"), std::vector<std::string>{work + "bad.htm"});
    EXPECT_TRUE(Converted(work + "A.TXT"));
    EXPECT_TRUE(Converted(work + "C.TXT"));
    EXPECT_EQ(screen.Of("line1").back(), text::kRunEnded);
    EXPECT_EQ(app.running, 0);
}

TEST_F(RunControllerTest, OutputThatCannotBeCreatedIsNamed) {
    Settings().PutString(setting::kOutDir, dir / "missing/");
    Html(work + "a.htm");
    run.OnStartRun();
    // The record joins the output's path and the errno value. Without DirStructure a missing
    // output directory is not made, so creating the file fails with ENOENT.
    EXPECT_EQ(screen.Of("notconverted"),
              std::vector<std::string>{dir / "missing/A.TXT|" + std::to_string(ENOENT)});
}

// With "Extended"/"InputCode" "auto" the first status line of each file names the code found,
// shown with the second one once the code is known; the outputs are Shift-JIS.
TEST_F(RunControllerTest, AutoNamesEachFilesCodeInTheStatusLines) {
    Settings().PutString(setting::kInputCode, "auto");
    WriteFile(work + "a.htm",
              "<P>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd</P>");  // 日本語の文章
    WriteFile(work + "b.htm", "<P>\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xca\xb8\xbe\xcf</P>");
    WriteFile(work + "c.htm", "<P>\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae</P>");
    WriteFile(work + "d.htm", "<P>ascii</P>");
    run.OnStartRun();
    const std::vector<std::string> lines = screen.Of("line1");
    const std::vector<std::string> expected = {
        "[ " + work + "a.htm ](Shift-JIS)==>", "[ " + work + "b.htm ](EUC-JP)==>",
        "[ " + work + "c.htm ](UTF-8)==>", "[ " + work + "d.htm ](Shift-JIS)==>"};
    // std::search wants the four lines directly after one another and in this order; other
    // first-line texts may come only before or after them. The last file is plain ASCII and is
    // named Shift-JIS.
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) !=
                lines.end());
    const Events& events = screen.events;
    const auto first = std::find(events.begin(), events.end(),
                                 std::pair<std::string, std::string>("line1", expected[0]));
    ASSERT_NE(first, events.end());
    // The very next event must be the output's name, so nothing else is shown between the two
    // status lines of a file.
    EXPECT_EQ(*(first + 1),
              (std::pair<std::string, std::string>("line2", "[ " + work + "A.TXT ]")));
    // The Shift-JIS and the EUC-JP source hold the same six characters, so both must give these
    // bytes. The UTF-8 source has only the first four, hence the shorter text for C.TXT.
    const std::string text = "\r\n\r\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\r\n\r\n";
    EXPECT_EQ(ReadFile(work + "A.TXT"), text);
    EXPECT_EQ(ReadFile(work + "B.TXT"), text);
    EXPECT_EQ(ReadFile(work + "C.TXT"), "\r\n\r\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\r\n\r\n");
}

// A tree run looks at the profile for every file and at each output directory once: a setting
// saved between two files applies from the next one (a new output directory too), and an output
// directory removed after the naming saw it is made again for the file, not reported as failed.
class TreeRunChangesTest : public RunControllerTest {
protected:
    TreeRunChangesTest() {
        // Each source holds its own name as its text, so an output written from the wrong source
        // is noticed.
        for (const char* name : {"a", "b", "c"}) Html(work + "sub/" + name + ".htm", name);
        WriteFile(profile, ProfileText(out, "TXT"));
        // At the second file's name on the screen, named and not yet converted.
        screen.onEvent = [this](const std::string& kind) {
            // Only second-line events raise the count, since && stops at the first false operand.
            // The action runs once per count, at exactly 2, and an empty std::function is tested
            // for first because calling one throws.
            if (kind == "line2" && ++m_named == 2 && m_atSecondName) m_atSecondName();
        };
    }
    // Builds a complete profile, so one WriteFile replaces all the settings together and leaves
    // none from before.
    static std::string ProfileText(const std::string& outDir, const std::string& ext) {
        return "[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nExt=" + ext + "\r\nOutDir=" + outDir +
               "\r\n";
    }
    // The outputs of the three sources, in the order converted, and whether each holds its word.
    void ExpectOutputs(const std::vector<std::string>& outputs) {
        // Stops this helper before a shorter list of outcomes could be indexed past its end. It
        // does not stop the calling test. `words` has three entries, so callers may pass at most
        // three outputs.
        ASSERT_EQ(screen.outcomes.size(), outputs.size());
        const char* const words[] = {"a", "b", "c"};
        for (size_t i = 0; i < outputs.size(); ++i) {
            EXPECT_EQ(screen.outcomes[i].source, work + "sub/" + words[i] + ".htm");
            EXPECT_EQ(screen.outcomes[i].output, outputs[i]);
            EXPECT_EQ(screen.outcomes[i].result, ConvertResult::kConverted) << outputs[i];
            EXPECT_TRUE(Converted(outputs[i], words[i])) << outputs[i];
        }
        EXPECT_TRUE(screen.Of("notconverted").empty());
        EXPECT_TRUE(screen.Of("fileerror").empty());
    }

    int m_named = 0;
    std::function<void()> m_atSecondName;
};

TEST_F(TreeRunChangesTest, ASettingSavedBetweenTwoFilesAppliesFromTheNextFile) {
    const std::string elsewhere = dir / "elsewhere/";
    struct Case {
        const char* name;
        std::string outDir, ext;
    } cases[] = {
        {"another extension", out, "DOC"},
        {"a new output directory, made in the middle of the run", elsewhere, "TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both trees ensures that the files found later were made by this case, and that
        // the run itself has to create the new output directory.
        std::filesystem::remove_all(out);
        std::filesystem::remove_all(elsewhere);
        WriteFile(profile, ProfileText(out, "TXT"));
        screen.outcomes.clear();
        // Needed for the second case: a run with three files sends four second-line events, the
        // last one empty, so the count would go on from 4 and never be 2 again.
        m_named = 0;
        // The second file is named already: the change applies from the third.
        m_atSecondName = [&] { WriteFile(profile, ProfileText(c.outDir, c.ext)); };
        run.OnStartRun();
        // A and B keep the settings that were in force when they were named. Only C, named after
        // the change, gets the new directory or extension.
        ExpectOutputs({out + "sub/A.TXT", out + "sub/B.TXT", c.outDir + "sub/C." + c.ext});
    }
}

TEST_F(TreeRunChangesTest, AnOutputDirectoryRemovedAfterItsNamingIsMadeAgain) {
    // The first file made out/sub; it goes, with the first output, once the second is named.
    m_atSecondName = [&] { std::filesystem::remove_all(out + "sub"); };
    run.OnStartRun();
    ASSERT_EQ(screen.outcomes.size(), 3u);
    EXPECT_FALSE(FileExists(out + "sub/A.TXT"));
    // The first output was converted and then deleted along with its directory, so its outcome is
    // dropped. Index 0 now stands for B and index 1 for C.
    screen.outcomes.erase(screen.outcomes.begin());
    // Each name is shown once, and the end of the run empties the line.
    EXPECT_EQ(screen.Of("line2"),
              (std::vector<std::string>{"[ " + out + "sub/A.TXT ]", "[ " + out + "sub/B.TXT ]",
                                        "[ " + out + "sub/C.TXT ]", ""}));
    for (size_t i = 0; i < 2; ++i) {
        // Indexing the literal picks one letter, so i = 0 gives B.TXT, which must hold the word
        // "b".
        const std::string output = out + "sub/" + "BC"[i] + ".TXT";
        EXPECT_EQ(screen.outcomes[i].output, output);
        EXPECT_EQ(screen.outcomes[i].result, ConvertResult::kConverted);
        EXPECT_TRUE(Converted(output, std::string(1, "bc"[i]))) << output;
    }
    EXPECT_TRUE(screen.Of("notconverted").empty());
}

}  // namespace
}  // namespace velmara
