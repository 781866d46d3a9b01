#pragma once
// The texts a run shows, in Shift-JIS, each with its reading above it.

#include <string_view>

namespace velmara::text {

// 作業終了しました。
inline constexpr std::string_view kRunEnded =
    "\x8D\xEC\x8B\xC6\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// 検索中止: the run button while a run is going.
inline constexpr std::string_view kStopCaption = "\x8C\x9F\x8D\xF5\x92\x86\x8E\x7E";
// 置換開始 / 削除開始: the idle run button in replace and in delete mode.
inline constexpr std::string_view kReplaceCaption = "\x92\x75\x8A\xB7\x8A\x4A\x8E\x6E";
inline constexpr std::string_view kDeleteCaption = "\x8D\xED\x8F\x9C\x8A\x4A\x8E\x6E";
// 処理対象のサブディレクトリが指定されていません!!
inline constexpr std::string_view kNoSubdirectorySelected =
    "\x8F\x88\x97\x9D\x91\xCE\x8F\xDB\x82\xCC\x83\x54\x83\x75\x83\x66\x83\x42\x83\x8C\x83\x4E\x83"
    "\x67\x83\x8A\x82\xAA\x8E\x77\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"
    "!!";
// 処理するファイルがなかった(;_;)...
inline constexpr std::string_view kNothingToDo =
    "\x8F\x88\x97\x9D\x82\xB7\x82\xE9\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x82\xC8\x82\xA9\x82"
    "\xC1\x82\xBD(;_;)...";
// ファイル名一括取得中: shown while a recursive run gathers its files.
inline constexpr std::string_view kGathering =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x88\xEA\x8A\x87\x8E\xE6\x93\xBE\x92\x86";
// このファイル PATH\nはバイナリファイルの疑いがあります。処理をスキップしますか?
inline constexpr std::string_view kBinaryBefore =
    "\x82\xB1\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B ";
inline constexpr std::string_view kBinaryAfter =
    "\n\x82\xCD\x83\x6F\x83\x43\x83\x69\x83\x8A\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x8B\x5E\x82"
    "\xA2\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\x8F\x88\x97\x9D\x82\xF0\x83\x58\x83\x4C"
    "\x83\x62\x83\x76\x82\xB5\x82\xDC\x82\xB7\x82\xA9?";
// 出力先ファイルの作成に失敗しました。: all numbered names 000 to 999 are taken.
inline constexpr std::string_view kNumberingFailed =
    "\x8F\x6F\x97\xCD\x90\xE6\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E"
    "\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// 作業中です。もうしばらくお待ちください。m(__)m: a drop while a run is going.
inline constexpr std::string_view kBusy =
    "\x8D\xEC\x8B\xC6\x92\x86\x82\xC5\x82\xB7\x81\x42\x82\xE0\x82\xA4\x82\xB5\x82\xCE\x82\xE7\x82"
    "\xAD\x82\xA8\x91\xD2\x82\xBF\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42m(__)m";
inline constexpr std::string_view kHtmlRefused = "Incredible!! DO NOT USE THIS EXTENSION!!";
inline constexpr std::string_view kNoActionChecked = "Error!!";

// Captions of the binary question: the button run's file step, the drop's file step, the walk.
inline constexpr std::string_view kRunBinaryCaption = "Velmara for Win";
inline constexpr std::string_view kDropBinaryCaption = "Velmara for Win32";
inline constexpr std::string_view kWalkBinaryCaption = "Velmara for Win16";

}  // namespace velmara::text
