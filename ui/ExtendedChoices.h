#pragma once
// The choices of the extended settings' boxes: the label each shows (UTF-8) and the value the
// profile stores for it. The first of each list is the key's default.

#include <span>
#include <string_view>

namespace velmara {

struct Choice {
    std::string_view label;
    std::string_view value;
};

inline constexpr Choice kInputChoices[] = {
    {"ｵﾌﾟｼｮﾝに従う", ""}, {"自動判別", "auto"}, {"SHIFT-JIS", "sjis"},
    {"日本語EUC", "euc"}, {"JIS", "jis"},       {"UTF-8", "utf8"},
};
inline constexpr Choice kOutputChoices[] = {{"SHIFT-JIS", "sjis"}, {"UTF-8", "utf8"}};
inline constexpr Choice kLineEndChoices[] = {{"CR+LF", "crlf"}, {"LF", "lf"}};
inline constexpr Choice kUnmappableChoices[] = {
    {"〓", "geta"}, {"?", "question"}, {"&#NNNN;", "reference"}};

// The layouts of the HTML switch's tables.
inline constexpr Choice kTableChoices[] = {{"TAB区切り", "tab"}, {"桁揃え", "aligned"}};

// The output value that holds every character, so that the unmappable mark has no use.
inline constexpr std::string_view kUtf8Output = "utf8";

// The label of the input code that the stored value chooses instead of the options dialog's
// code boxes, or "" when those boxes decide ("" or a value not listed, read as "").
inline std::string_view InputCodeOverride(std::string_view stored) {
    for (const Choice& choice : std::span(kInputChoices).subspan(1))
        if (choice.value == stored) return choice.label;
    return {};
}

}  // namespace velmara
