/*
 * Drives the logic of the dialog for an existing output file without a window, calling its
 * handlers as clicks and typing would. The handlers keep one of three actions checked, and OnOK
 * stores the choice in the settings, from which the next dialog preselects it. Beeps and messages
 * go to the recording screen, where the tests read them back.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "ExistFileDialogLogic.h"
#include "RecordingScreen.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::RecordingScreen;
using test::TempDir;

class ExistFileDialogLogicTest : public ::testing::Test {
protected:
    // Each call makes a new dialog on the same settings and screen, so a later one sees what an
    // earlier OnOK stored.
    ExistFileDialogLogic Open() {
        ExistFileDialogLogic dialog(settings, screen, "/out/INDEX.TXT");
        dialog.OnInitDialog();
        return dialog;
    }
    // The expected vectors in the tests follow this order: number automatically, overwrite, new
    // extension, do not ask again.
    static std::vector<bool> Checks(const ExistFileDialogLogic& d) {
        return {d.m_bAuto, d.m_bOverwrite, d.m_bChangeExt, d.m_bNoAsk};
    }

    TempDir dir;
    SettingsStore settings{dir / "VELMARA.INI"};
    RecordingScreen screen;
};

TEST_F(ExistFileDialogLogicTest, FirstUseAndRememberedAnswer) {
    ExistFileDialogLogic first = Open();
    EXPECT_EQ(first.m_strName, "/out/INDEX.TXT");
    EXPECT_EQ(Checks(first), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(first.m_strNewExt, "TXT");

    first.OnChangeExtClicked(true);
    first.OnNewExtChanged("DOC");
    ASSERT_TRUE(first.OnOK());
    EXPECT_EQ(first.m_action, ExistingFileAction::kNewExtension);
    // The stored mode is 1 for a new extension, 2 for overwriting and 0 for numbering.
    EXPECT_EQ(settings.GetInt(setting::kVerifyMode), 1);
    EXPECT_EQ(settings.GetString(setting::kVerifyNewExt), "DOC");
    EXPECT_EQ(first.Answer().m_action, ExistingFileAction::kNewExtension);
    EXPECT_EQ(first.Answer().m_strNewExt, "DOC");

    const ExistFileDialogLogic again = Open();
    EXPECT_EQ(Checks(again), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(again.m_strNewExt, "DOC");
    EXPECT_TRUE(screen.events.empty());
}

TEST_F(ExistFileDialogLogicTest, PreselectionFromVerifyMode) {
    // Only 0 and 2 have a meaning of their own; other numbers, here 7 and -1, preselect the new
    // extension just as 1 does.
    const std::pair<int, std::vector<bool>> cases[] = {
        {0, {true, false, false, false}},  {2, {false, true, false, false}},
        {1, {false, false, true, false}},  {7, {false, false, true, false}},
        {-1, {false, false, true, false}},
    };
    for (const auto& [mode, checks] : cases) {
        settings.PutInt(setting::kVerifyMode, mode);
        EXPECT_EQ(Checks(Open()), checks) << mode;
    }
}

// The three actions behave as radio buttons although they are separate flags, and each step goes
// on from the state the previous one left.
TEST_F(ExistFileDialogLogicTest, RadioRules) {
    ExistFileDialogLogic d = Open();
    d.OnAutoClicked(false);  // the checked box clicked again stays checked
    EXPECT_EQ(Checks(d), (std::vector<bool>{true, false, false, false}));
    d.OnOverwriteClicked(true);
    EXPECT_EQ(Checks(d), (std::vector<bool>{false, true, false, false}));
    d.OnNoAskClicked(true);
    EXPECT_EQ(Checks(d), (std::vector<bool>{false, true, false, true}));
    d.OnChangeExtClicked(true);  // clears "do not ask again"
    EXPECT_EQ(Checks(d), (std::vector<bool>{false, false, true, false}));
    d.OnNoAskClicked(true);  // never together with the new extension
    EXPECT_EQ(Checks(d), (std::vector<bool>{false, false, true, false}));
    d.OnChangeExtClicked(false);
    EXPECT_EQ(Checks(d), (std::vector<bool>{false, false, true, false}));
    d.OnAutoClicked(true);
    d.OnNoAskClicked(true);
    EXPECT_EQ(Checks(d), (std::vector<bool>{true, false, false, true}));
    // Unlike the three actions, this box can be cleared by clicking it again.
    d.OnNoAskClicked(false);
    EXPECT_EQ(Checks(d), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ExistFileDialogLogicTest, HtmlRefusedAsTyped) {
    ExistFileDialogLogic d = Open();
    // Only the whole word is refused: its beginnings must pass, or nothing starting with H could
    // be typed, and longer words pass as well.
    for (const char* text : {"H", "HT", "HTM", "htm5", "html5"}) {
        d.OnNewExtChanged(text);
        EXPECT_EQ(d.m_strNewExt, text);
    }
    EXPECT_TRUE(screen.events.empty());
    // The comparison ignores case. A refusal empties the field, then beeps, then shows the
    // message, and the events are compared in that order.
    d.OnNewExtChanged("HtMl");
    EXPECT_EQ(d.m_strNewExt, "");
    EXPECT_EQ(screen.events, (decltype(screen.events){{"beep", ""},
                                                      {"message",
                                                       "Velmara for Win32|Incredible!! DO NOT USE "
                                                       "THIS EXTENSION!!"}}));
}

TEST_F(ExistFileDialogLogicTest, StoredHtmlIsRefusedOnOpening) {
    settings.PutString(setting::kVerifyNewExt, "html");
    // OnInitDialog, called by Open, puts the stored extension through the same refusal as typed
    // text.
    EXPECT_EQ(Open().m_strNewExt, "");
    EXPECT_EQ(screen.Of("beep").size(), 1u);
}

TEST_F(ExistFileDialogLogicTest, OkWithoutActionStaysOpen) {
    ExistFileDialogLogic d = Open();
    d.OnOverwriteClicked(true);
    // The click handlers leave one action checked, so the state without an action is set up by
    // writing the field directly.
    d.m_bOverwrite = false;  // an outside change of the check states
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(screen.events,
              (decltype(screen.events){{"beep", ""}, {"message", "Velmara for Win32|Error!!"}}));
    // The text default tells a key that was never written from one stored as 0: a refused OK must
    // store nothing.
    EXPECT_EQ(settings.GetString(section::kVerify, "Mode", "absent"), "absent");
    d.OnOverwriteClicked(true);
    // An empty extension does not hinder OK when the action is to overwrite; it is stored as it
    // is.
    d.OnNewExtChanged("");
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(settings.GetInt(setting::kVerifyMode), 2);
    EXPECT_EQ(settings.GetString(setting::kVerifyNewExt), "");
}

}  // namespace
}  // namespace velmara
