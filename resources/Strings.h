#pragma once
// The string table and the texts the window shows itself. UTF-8.

#include <string_view>

namespace velmara::res {

// The text of a string resource, or "" for an unknown id.
std::string_view LoadString(int id);

// Window title, document name and new-document name, separated by line feeds (string 2).
inline constexpr std::string_view kDocTemplateString =
    "HTMLタグ削除・置換ツール Velmara\nVelmara\nVelmara ﾄﾞｷｭﾒﾝﾄ";

// The application's title (string 57344) is Application::kTitle (ui/CVelmaraApp.cpp asserts it).
inline constexpr std::string_view kAppTitle = "Velmara for Win32";

// The count line; %1 is the number of files in the file list.
inline constexpr std::string_view kSelectionCount = "%1 個のファイルが選択されています。";
inline constexpr std::string_view kSubDirQuestion =
    "サブディレクトリ名が処理対象になります。サブディレクトリ以下のファイルも処理しますか？";
inline constexpr std::string_view kSubDirCaption = "Velmara for Win16";
inline constexpr std::string_view kBusyClosing = "作業中です。しばらくお待ちください。";
// The buttons of the message boxes, as the Japanese system labels them.
inline constexpr std::string_view kYesButton = "はい(&Y)";
inline constexpr std::string_view kNoButton = "いいえ(&N)";
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kHelpFailed = "Failed to launch help.";
// A read or write error cut a conversion short; %1 is the file, %2 the system's reason.
inline constexpr std::string_view kFileError =
    "%1\nの読み書き中にエラーが起きました(%2)。出力ファイルは途中までしか書かれていません。";
// Status line 2 at the end of a run in which files could not be read, written, opened or
// created, or directories listed; %1 is how many, %2 the first of them.
inline constexpr std::string_view kRunFailures = "%1 件、変換できませんでした。最初は [ %2 ]";
inline constexpr std::string_view kVersionText = "Velmara for Win16 ver.1.20J";

// The options dialog. Output directories are absolute Linux paths ending in "/".
inline constexpr std::string_view kExtRefusedWhileTyping = "その拡張子はご遠慮ください(^_^;)";
inline constexpr std::string_view kOutDirWindowsWay =
    "この書き方はサポートしておりませんので、ご注意ください。";
inline constexpr std::string_view kOutDirEmpty = "ドライブ名はアルファベットで始めて下さい";
inline constexpr std::string_view kOutDirRelative = "相対パスはサポートしていません";
inline constexpr std::string_view kOutDirNoFinalSlash =
    "ディレクトリ名の末尾は/でなくてはいけません。勝手に追加します";
inline constexpr std::string_view kExtEmpty = "拡張子はチャンと指定してね";
inline constexpr std::string_view kExtHtml = "その拡張子はだめだってば(^_^;) HTML形式にしないのに";
// The tooltip of the greyed EUC and JIS boxes; %1 is the extended settings' input code.
inline constexpr std::string_view kInputCodeOverride =
    "入力の文字ｺｰﾄﾞは「拡張設定」の「%1」に従います";
inline constexpr std::string_view kOnlyReplaceGroup = "Replace以外は選択できません!!";

// The replacement-string editor (the refusal of a tag that does not fit comes with AddTag).
inline constexpr std::string_view kNoTagGiven = "置換えられるタグが指定されていません!!";
inline constexpr std::string_view kGroupListed = "既に登録されています";
inline constexpr std::string_view kGroupNotListed = "登録されていません";

// The entity table editor.
inline constexpr std::string_view kReplacementTooLong =
    "すみません。長すぎます!もう少し短くして下さい。";

// Typed texts that the profile could not give back as typed; nothing is stored. %1 is the
// characters that Shift-JIS lacks.
inline constexpr std::string_view kNotInSjis = "「%1」はShift-JISにない文字なので保存できません。";
inline constexpr std::string_view kBadGroupName =
    "このグループ名は使えません。空の名前、「]」「|」や改行を含む名前、前後に空白のある名前は"
    "保存できません。";
// A group name that is one of the program's own sections, in any letter case.
inline constexpr std::string_view kProgramSectionGroupName =
    "このグループ名は使えません。設定の節の名前(Regist、Options、Setting、Initial、Exclude、"
    "Verify、#Diacritics#)は大文字小文字を問わずグループ名にできません。";
inline constexpr std::string_view kBadTag =
    "このタグは使えません。「|」「=」や改行を含むタグ、「[」か「;」で始まるタグ、前後に空白の"
    "あるタグは保存できません。";
inline constexpr std::string_view kBadReference =
    "この表現は使えません。「=」や改行を含む表現、「[」か「;」で始まる表現、前後に空白のある"
    "表現は保存できません。";

// The window's own word on the profile. A setting that could not be saved: %1 is the profile,
// %2 why, %3 the settings lost ("SECTION/KEY", separated by commas).
inline constexpr std::string_view kSettingsNotSaved =
    "設定を %1 に保存できませんでした。%2\n保存されなかった設定: %3";
inline constexpr std::string_view kNotSavedNotStorable = "設定ファイルの形式では書けない値です。";
inline constexpr std::string_view kNotSavedUnreadable =
    "設定ファイルが読めないため、書き換えません。";
inline constexpr std::string_view kNotSavedReadOnly = "設定ファイルが読み取り専用です。";
// %1 is the directory.
inline constexpr std::string_view kNotSavedDirectory =
    "ディレクトリ %1 に書き込めません(設定ファイルは、新しいファイルに書いてから置き換えるため、"
    "ファイルが書き込み可能でもディレクトリへの書き込み権が要ります)。";
inline constexpr std::string_view kNotSavedStoppedWriter =
    "別のプログラムが設定ファイルを書き込み中のまま止まっています。";
inline constexpr std::string_view kNotSavedFailed = "書き込みに失敗しました(ディスクの空きなど)。";
// A run met no profile for a moment: %1 is the profile, %2 what became of it.
inline constexpr std::string_view kProfileGap =
    "設定ファイル %1 が%2ため、直前に読んだ設定で作業を続けます。";
inline constexpr std::string_view kProfileGapMissing = "見つからない";
inline constexpr std::string_view kProfileGapEmpty = "空になった";
inline constexpr std::string_view kProfileGapUnreadable = "読めなくなった";

}  // namespace velmara::res
