#pragma once
// The numbers of the program's templates, controls, commands and strings.

namespace velmara::res {

// Templates and the resources of the main window (menu, accelerators, icon, title string).
inline constexpr int kMainFrame = 2;
inline constexpr int kFormTemplate = 2;
inline constexpr int kAboutTemplate = 100;
inline constexpr int kExistFileTemplate = 104;
inline constexpr int kOptionsTemplate = 103;
inline constexpr int kDirTemplate = 105;
inline constexpr int kReplaceStringTemplate = 106;
inline constexpr int kGroupSelectTemplate = 108;
inline constexpr int kDiacriticsTemplate = 109;
inline constexpr int kExtendedTemplate = 110;
inline constexpr int kPreviewTemplate = 111;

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

// Controls of the options dialog.
namespace options {
inline constexpr int kCancel = 2;
inline constexpr int kExtEdit = 117;
inline constexpr int kNumberCheck = 118;
inline constexpr int kAskCheck = 119;
inline constexpr int kOverwriteCheck = 120;
inline constexpr int kJisCheck = 127;
inline constexpr int kOutDirEdit = 128;
inline constexpr int kBrowseButton = 129;
inline constexpr int kEucCheck = 135;
inline constexpr int kDirStructureCheck = 136;
inline constexpr int kDeleteCheck = 141;
inline constexpr int kReplaceCheck = 142;
inline constexpr int kCurNameEdit = 149;
inline constexpr int kSelectButton = 150;
inline constexpr int kDelSpaceCheck = 155;
inline constexpr int kSubDirCheck = 156;
inline constexpr int kBinaryCheck = 158;
inline constexpr int kPartialCheck = 161;
inline constexpr int kIndentCheck = 162;
inline constexpr int kNumCheck = 163;
inline constexpr int kIndentColsLabel = 164;
inline constexpr int kIndentColsEdit = 165;
inline constexpr int kShortenCheck = 166;
inline constexpr int kBreakLimitEdit = 167;
inline constexpr int kBreakLimitLabel = 168;
inline constexpr int kMetaCheck = 177;
}  // namespace options

// Controls of the extended settings.
namespace extended {
inline constexpr int kCancel = 2;
inline constexpr int kInputCodeCombo = 1001;
inline constexpr int kOutputCodeCombo = 1002;
inline constexpr int kLineEndsCombo = 1003;
inline constexpr int kUnmappableCombo = 1004;
inline constexpr int kHtmlCheck = 1005;
inline constexpr int kKeepNamesCheck = 1006;
inline constexpr int kListMarkEdit = 1007;
// The HTML switch's tables and wrap.
inline constexpr int kTablesCombo = 1011;
inline constexpr int kWrapEdit = 1012;
}  // namespace extended

// Controls of the preview.
namespace preview {
inline constexpr int kClose = 2;
inline constexpr int kFileName = 1101;
inline constexpr int kInputCode = 1102;
inline constexpr int kOutputSize = 1103;
inline constexpr int kNote = 1104;
inline constexpr int kText = 1105;
}  // namespace preview

// Controls of the directory chooser.
namespace dirdlg {
inline constexpr int kCancel = 2;
inline constexpr int kFileList = 111;
inline constexpr int kSelDirEdit = 130;
inline constexpr int kSubDirList = 131;
inline constexpr int kDriveList = 132;
}  // namespace dirdlg

// Controls of the replacement-string editor.
namespace replace {
inline constexpr int kTagList = 137;
inline constexpr int kReplaceEdit = 138;
inline constexpr int kTagEdit = 139;
inline constexpr int kGroupList = 144;
inline constexpr int kGroupEdit = 145;
inline constexpr int kAddButton = 147;
inline constexpr int kDeleteButton = 148;
inline constexpr int kChangeButton = 153;
inline constexpr int kGroupName = 154;
}  // namespace replace

// Controls of the group chooser.
namespace groupsel {
inline constexpr int kCancel = 2;
inline constexpr int kNameEdit = 149;
inline constexpr int kNameList = 152;
}  // namespace groupsel

// Controls of the entity table editor.
namespace diacritics {
inline constexpr int kReplaceEdit = 138;
inline constexpr int kEntityList = 152;
inline constexpr int kEntityEdit = 169;
inline constexpr int kDefaultButton = 172;
inline constexpr int kFontButton = 173;
inline constexpr int kNameToCodeButton = 175;
inline constexpr int kCodeToNameButton = 176;
}  // namespace diacritics

// Menu and accelerator commands.
inline constexpr int kCmdOptions = 32768;
inline constexpr int kCmdReplaceStrings = 32770;
inline constexpr int kCmdStopWork = 32771;
inline constexpr int kCmdDiacritics = 32772;
inline constexpr int kCmdExtended = 32773;
inline constexpr int kCmdPreview = 32774;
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
