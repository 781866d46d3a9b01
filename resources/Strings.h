#pragma once
// The string table and the texts the window shows itself. UTF-8.

#include <string_view>

namespace velmara::res {

// The text of a string resource, or "" for an unknown id.
std::string_view LoadString(int id);

// Window title, document name and new-document name, separated by line feeds (string 2).
inline constexpr std::string_view kDocTemplateString =
    "HTMLタグ削除・置換ツール Velmara\nVelmara\nVelmara ﾄﾞｷｭﾒﾝﾄ";

// The application's title (string 57344) is Application::kTitle; both must agree.
inline constexpr std::string_view kAppTitle = "Velmara for Win32";

inline constexpr std::string_view kRunCaptionDelete = "削除開始";
inline constexpr std::string_view kRunCaptionReplace = "置換開始";
// The count line; %1 is the number of files in the file list.
inline constexpr std::string_view kSelectionCount = "%1 個のファイルが選択されています。";
inline constexpr std::string_view kSubDirQuestion =
    "サブディレクトリ名が処理対象になります。サブディレクトリ以下のファイルも処理しますか？";
inline constexpr std::string_view kSubDirCaption = "Velmara for Win16";
inline constexpr std::string_view kBusyClosing = "作業中です。しばらくお待ちください。";
inline constexpr std::string_view kHelpFailed = "Failed to launch help.";
// A read or write error cut a conversion short; %1 is the file, %2 the system's reason.
inline constexpr std::string_view kFileError =
    "%1\nの読み書き中にエラーが起きました(%2)。出力ファイルは途中までしか書かれていません。";
inline constexpr std::string_view kVersionText = "Velmara for Win16 ver.1.20J";

}  // namespace velmara::res
