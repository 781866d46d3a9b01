#pragma once
// The numbers of the program's templates, controls, commands and strings.

namespace velmara::res {

// Templates and the resources of the main window (menu, accelerators, icon, title string).
inline constexpr int kMainFrame = 2;
inline constexpr int kFormTemplate = 2;
inline constexpr int kAboutTemplate = 100;
inline constexpr int kExistFileTemplate = 104;

// A control that is never addressed (a caption or a frame).
inline constexpr int kNoId = -1;

// Controls of the main form.
inline constexpr int kRunButton = 101;
inline constexpr int kPatternCombo = 102;
inline constexpr int kDirList = 103;
inline constexpr int kDriveCombo = 104;
inline constexpr int kEnglishCheck = 105;
inline constexpr int kColumnsEdit = 106;
inline constexpr int kDirEdit = 107;
inline constexpr int kFileList = 111;
inline constexpr int kStatusLine1 = 114;
inline constexpr int kConv2NormCheck = 116;
inline constexpr int kTimeModeCheck = 134;
inline constexpr int kStatusLine2 = 157;
inline constexpr int kMmddyyCheck = 159;
inline constexpr int kYymmddLabel = 178;
inline constexpr int kShortExtCheck = 180;

// Controls of the About box.
inline constexpr int kOk = 1;
inline constexpr int kVersionLine = 174;

// Controls of the existing-file dialog.
inline constexpr int kNewExtEdit = 117;
inline constexpr int kAutoCheck = 118;
inline constexpr int kOverwriteCheck = 120;
inline constexpr int kChangeExtCheck = 123;
inline constexpr int kNoAskCheck = 124;
inline constexpr int kExistingName = 126;

// Menu and accelerator commands.
inline constexpr int kCmdOptions = 32768;
inline constexpr int kCmdReplaceStrings = 32770;
inline constexpr int kCmdStopWork = 32771;
inline constexpr int kCmdDiacritics = 32772;
inline constexpr int kCmdFileNew = 57600;
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdFileSaveAs = 57604;
inline constexpr int kCmdRecentFile = 57616;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdCut = 57635;
inline constexpr int kCmdPaste = 57637;
inline constexpr int kCmdUndo = 57643;
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdHelpIndex = 57666;
inline constexpr int kCmdNextPane = 57680;
inline constexpr int kCmdPrevPane = 57681;

// Strings.
inline constexpr int kStrAppTitle = 57344;

}  // namespace velmara::res
