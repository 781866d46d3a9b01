/*
 * Drops lists of paths on a run and checks, through the recording screen, which sources were
 * taken, in what order, where their output landed and which parameters applied. Settings, prepared
 * answers and the pump callback must be in place before the call that uses them, because the
 * checks follow directly on OnDropFiles. Where a test makes several drops, clearing screen.events
 * keeps earlier records out of later checks.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "RunFixture.h"
#include "RunTexts.h"

namespace velmara {
namespace {

using test::FileExists;

class DroppedFilesTest : public test::RunFixture {};

TEST_F(DroppedFilesTest, InTheOrderOfTheDrop) {
    Html(work + "c.htm", "cee");
    Html(work + "A.htm", "ay");
    Html(dir / "elsewhere/b.htm", "bee");
    // The order c, b, A is neither alphabetical nor grouped by directory, so a run that sorted or
    // grouped its files would fail the comparison below.
    const std::vector<std::string> paths = {work + "c.htm", dir / "elsewhere/b.htm",
                                            work + "A.htm"};
    run.OnDropFiles(paths);
    EXPECT_EQ(screen.ConvertedSources(), paths);
    EXPECT_TRUE(Converted(work + "C.TXT", "cee"));
    EXPECT_TRUE(Converted(work + "B.TXT", "bee"));  // flat: into the current directory
    EXPECT_TRUE(screen.Of("caption").empty());
    EXPECT_EQ(screen.Of("update"), std::vector<std::string>{"0"});
    EXPECT_EQ(screen.Of("line1").back(), text::kRunEnded);
    EXPECT_EQ(app.running, 0);
    EXPECT_EQ(Settings().GetString(setting::kPrevDir), "");
}

TEST_F(DroppedFilesTest, TreeNamingKeepsOutsidersInTheOutputDirectory) {
    Settings().PutInt(setting::kDirStructure, 1);
    Settings().PutString(setting::kOutDir, out);
    Html(work + "sub/in.htm");
    Html(dir / "elsewhere/away.htm");
    Html(dir / "up.htm");
    // The third path begins with the text of the work directory but climbs out of it through "..",
    // so comparing prefixes alone would take it for an insider.
    run.OnDropFiles({work + "sub/in.htm", dir / "elsewhere/away.htm", work + "../up.htm"});
    EXPECT_TRUE(Converted(out + "sub/IN.TXT"));
    EXPECT_TRUE(Converted(out + "AWAY.TXT"));
    EXPECT_TRUE(Converted(out + "UP.TXT"));
    // These are the places the two outsiders would reach if their relative paths were simply
    // joined to the output directory.
    EXPECT_FALSE(FileExists(out + "../elsewhere/AWAY.TXT"));
    EXPECT_FALSE(FileExists(dir / "UP.TXT"));
}

TEST_F(DroppedFilesTest, RunParametersOfTheLastButtonRun) {
    Settings().PutInt(setting::kIndent, 1);
    Settings().PutString(setting::kIndentCols, "4");
    Settings().PutInt(setting::kSucceedingLF, 5);
    Html(work + "a.htm");
    // Before any button run: read as a button run reads them, at every drop.
    run.OnDropFiles({work + "a.htm"});
    EXPECT_EQ(run.Engine().Options().m_bIndent, 1);
    EXPECT_EQ(run.Engine().Options().m_nSucceedingLF, 5);
    EXPECT_EQ(run.Engine().Options().m_nIndentCols, 4);
    EXPECT_EQ(run.Parameters().m_bBinary, 0);
    Settings().PutInt(setting::kBinary, 1);
    run.OnDropFiles({work + "a.htm"});
    EXPECT_EQ(run.Parameters().m_bBinary, 1);
    screen.switches.m_strFileName = "none";
    run.OnStartRun();
    EXPECT_EQ(run.Engine().Options().m_bIndent, 1);
    // Changed after the button run on purpose: the next drop must still show m_bIndent as 1 and
    // still ask about the binary file, although the profile now says 0 for both.
    Settings().PutInt(setting::kIndent, 0);
    Settings().PutInt(setting::kBinary, 0);
    Html(work + "photo.gif");
    screen.events.clear();
    // One answer for each occurrence of the same file: the first is refused and the second
    // accepted, so two questions but a single converted source are expected.
    screen.yesNoAnswers = {false, true};
    run.OnDropFiles({work + "photo.gif", work + "photo.gif"});
    EXPECT_EQ(run.Engine().Options().m_bIndent, 1);
    const std::vector<std::string> asks = screen.Of("ask");
    // An assertion rather than an expectation, because asks[0] below would be out of range if no
    // question had been recorded.
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0], "Velmara for Win32|" + std::string(text::kBinaryBefore) + work +
                           "photo.gif" + std::string(text::kBinaryAfter));
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "photo.gif"});
}

TEST_F(DroppedFilesTest, DirectoriesAndNothing) {
    Dir(work + "folder");
    run.OnDropFiles({work + "folder"});
    // The folder is listed as a source although its conversion fails; the failure shows
    // separately, as the path and the error number joined by "|".
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "folder"});
    EXPECT_EQ(screen.Of("notconverted"),
              std::vector<std::string>{work + "folder|" + std::to_string(EISDIR)});

    screen.events.clear();
    // An empty drop still goes through the end of a run: the message appears and the status line
    // gets the closing text once.
    run.OnDropFiles({});
    EXPECT_EQ(screen.Of("message"),
              std::vector<std::string>{"Velmara for Win32|" + std::string(text::kNothingToDo)});
    EXPECT_EQ(screen.Of("line1"), std::vector<std::string>{std::string(text::kRunEnded)});
}

TEST_F(DroppedFilesTest, StopButtonDuringADrop) {
    Html(work + "a.htm");
    Html(work + "b.htm");
    // Pressing the start button while a run is active stops it instead of starting another. The
    // callback presses it during the first file, so a.htm is recorded and b.htm is not reached.
    OnPump([&] { run.OnStartRun(); });
    run.OnDropFiles({work + "a.htm", work + "b.htm"});
    EXPECT_EQ(screen.ConvertedSources(), std::vector<std::string>{work + "a.htm"});
    EXPECT_TRUE(screen.Of("caption").empty());
}

}  // namespace
}  // namespace velmara
