#pragma once
// Every section and fixed key of the profile, with the default its usual reader passes.
// A reader that needs another default (the options dialog shows "txt" where output naming uses
// "TXT") passes it explicitly with the same key. Group sections, tags and the references of the
// entity table are names chosen by the user and so are not listed here.

#include <string_view>

#include "LayoutDefaults.h"

namespace velmara {

struct IntSetting {
    std::string_view section;
    std::string_view key;
    int def;
};

struct StringSetting {
    std::string_view section;
    std::string_view key;
    std::string_view def;
};

namespace section {
inline constexpr std::string_view kRegist = "Regist";
inline constexpr std::string_view kOptions = "Options";
inline constexpr std::string_view kSetting = "Setting";
inline constexpr std::string_view kInitial = "Initial";
inline constexpr std::string_view kExclude = "Exclude";
inline constexpr std::string_view kVerify = "Verify";
inline constexpr std::string_view kDiacritics = "#Diacritics#";
// The program's own settings beyond the classic reading; every key absent gives the classic
// behaviour.
inline constexpr std::string_view kExtended = "Extended";
// The built-in replacement group; user groups have sections named after them.
inline constexpr std::string_view kBuiltinGroup = "Replace";
}  // namespace section

namespace setting {
// "Regist": the options dialog's settings and the replacement-group state.
inline constexpr StringSetting kExt{section::kRegist, "Ext", "TXT"};
inline constexpr StringSetting kOutDir{section::kRegist, "OutDir", ""};
inline constexpr IntSetting kMode{section::kRegist, "Mode", 0};
inline constexpr IntSetting kNoExtChange{section::kRegist, "NoExtChange", 0};
inline constexpr IntSetting kCharCodeConv{section::kRegist, "CharCodeConv", 0};
inline constexpr IntSetting kEuc2Sjis{section::kRegist, "Euc2Sjis", 0};
inline constexpr IntSetting kDirStructure{section::kRegist, "DirStructure", 0};
inline constexpr IntSetting kDelete{section::kRegist, "Delete", 1};
inline constexpr IntSetting kReplace{section::kRegist, "Replace", 0};
inline constexpr IntSetting kDelSpace{section::kRegist, "DelSpace", 0};
inline constexpr IntSetting kSubDir{section::kRegist, "SubDir", 0};
inline constexpr IntSetting kBinary{section::kRegist, "Binary", 0};
inline constexpr IntSetting kPartial{section::kRegist, "Partial", 0};
inline constexpr IntSetting kSucceedingLFOn{section::kRegist, "bSucceedingLF", 0};
// Stored as the options dialog's edit text; runs read the number, the dialog the text.
inline constexpr IntSetting kSucceedingLF{section::kRegist, "nSucceedingLF",
                                          layout_default::kBlankLines};
inline constexpr StringSetting kCurName{section::kRegist, "CurName", "Replace"};
inline constexpr StringSetting kUserDefNames{section::kRegist, "UserDefNames", ""};
inline constexpr IntSetting kTimeRenDir{section::kRegist, "TIMERenDir", 0};

// "Options".
inline constexpr IntSetting kShreExt{section::kOptions, "ShreExt", 0};
inline constexpr IntSetting kIndent{section::kOptions, "Indent", 0};
inline constexpr IntSetting kNum{section::kOptions, "Num", 0};
inline constexpr StringSetting kIndentCols{section::kOptions, "IndentCols",
                                           layout_default::kIndentColumnsText};
inline constexpr IntSetting kMetaCode{section::kOptions, "MetaCode", 0};
inline constexpr IntSetting kEnableBeep{section::kOptions, "EnableBeep", 0};

// "Setting": the main form's state, saved at every run start.
inline constexpr StringSetting kPrevDir{section::kSetting, "PrevDir", ""};
inline constexpr IntSetting kTimeMode{section::kSetting, "TimeMode", 0};
inline constexpr IntSetting kConv2Norm{section::kSetting, "Conv2Norm", 0};

// "Initial": edited by hand only. The user patterns are "UserDef1" to "UserDef10".
inline constexpr StringSetting kFileName{section::kInitial, "FileName", "*.htm"};
inline constexpr std::string_view kUserPatternFormat = "UserDef%d";

// "Exclude": edited by hand only; five categories of an on/off flag and a list.
inline constexpr IntSetting kExec{section::kExclude, "Exec", 1};
inline constexpr StringSetting kExecExt{section::kExclude, "ExecExt",
                                        ".EXE|.COM|.DLL|.SYS|.DRV|.VBX|.OCX|"};
inline constexpr IntSetting kPict{section::kExclude, "Pict", 1};
inline constexpr StringSetting kPictExt{section::kExclude, "PictExt",
                                        ".BMP|.GIF|.JPG|.PCX|.TIF|.PCD|.ICO|"};
inline constexpr IntSetting kData{section::kExclude, "Data", 1};
inline constexpr StringSetting kDataExt{section::kExclude, "DataExt", ".AVI|.MOV|.WAV|.HLP|"};
inline constexpr IntSetting kArc{section::kExclude, "Arc", 1};
inline constexpr StringSetting kArcExt{section::kExclude, "ArcExt",
                                       ".LZH|.ZIP|.ARJ|.ARC|.SIT|.CPT|"};
inline constexpr IntSetting kUser{section::kExclude, "User", 1};
inline constexpr StringSetting kUserExt{section::kExclude, "UserExt", ""};

// "Verify": the existing-file dialog's last answer (0 numbering, 1 new extension, 2 overwrite).
inline constexpr IntSetting kVerifyMode{section::kVerify, "Mode", 0};
inline constexpr StringSetting kVerifyNewExt{section::kVerify, "NewExt", "TXT"};

// "#Diacritics#": makes the numbered references part of the editable entity table.
inline constexpr IntSetting kCode{section::kDiacritics, "Code", 0};

// "Extended": the codes of the input and the output, the line ends, the HTML switch, and the
// naming that keeps a source's name ("KeepNames" 1: only the last extension replaced, the case
// kept). An
// empty or absent "InputCode" leaves the code to "Euc2Sjis" and "CharCodeConv"; otherwise
// "auto", "sjis", "euc", "jis" or "utf8". "OutputCode" is "sjis" or "utf8", "LineEnds" "crlf"
// or "lf", "Unmappable" "geta", "question" or "reference".
inline constexpr StringSetting kInputCode{section::kExtended, "InputCode", ""};
inline constexpr StringSetting kOutputCode{section::kExtended, "OutputCode", "sjis"};
inline constexpr StringSetting kLineEnds{section::kExtended, "LineEnds", "crlf"};
inline constexpr StringSetting kUnmappable{section::kExtended, "Unmappable", "geta"};
inline constexpr IntSetting kHtml{section::kExtended, "Html", 0};
inline constexpr IntSetting kKeepNames{section::kExtended, "KeepNames", 0};
// With the HTML switch: the mark of an unordered list's items, Shift-JIS text; empty or absent
// is the default mark, layout_default::kListMark ("・").
inline constexpr StringSetting kListMark{section::kExtended, "ListMark", ""};

// "Extended", the HTML switch's tables and wrap (read only with "Html" 1): "Tables" "tab" writes
// a row's cells joined by TABs, "aligned" pads each column to its widest cell in display
// columns; "Wrap" 0 leaves lines as they are, N wraps them at N display columns with 禁則処理.
inline constexpr StringSetting kTables{section::kExtended, "Tables", "tab"};
inline constexpr IntSetting kWrap{section::kExtended, "Wrap", 0};

// Keys of every replacement group's section: the two lists of added tags.
inline constexpr std::string_view kGroupList0 = "UserDef0";
inline constexpr std::string_view kGroupList1 = "UserDef1";
}  // namespace setting

}  // namespace velmara
