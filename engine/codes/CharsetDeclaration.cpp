/*
 * Searches the start of an HTML page for the character code its meta tags declare.
 * DeclaredInputCode walks from one '<' to the next, passes over tags without a charset value, and
 * reduces the first value it meets to a lower-case name to look up in kAliases. That first value
 * settles the answer: a name outside the table gives nullopt, just as a prefix without a
 * declaration does.
 */
#include <algorithm>
#include <array>
#include <string>

#include "Ascii.h"
#include "codes/InputCode.h"

namespace velmara {

namespace {

// Whether `word` (lower case) stands in `text` at `at`, without regard to ASCII case.
bool StartsNoCase(std::string_view text, size_t at, std::string_view word) {
    // `at` must not exceed the text's size, or the unsigned subtraction wraps and the comparison
    // reads past the end.
    return text.size() - at >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char w, char t) { return AsciiLower(t) == w; });
}

// The position of `word` (lower case) in `text`, without regard to ASCII case.
size_t FindNoCase(std::string_view text, std::string_view word) {
    for (size_t at = 0; at + word.size() <= text.size(); ++at)
        if (StartsNoCase(text, at, word)) return at;
    return std::string_view::npos;
}

struct Alias {
    std::string_view name;
    InputCode code;
};
// Names stand in lower case because the lookup compares them exactly with a name already lowered.
constexpr std::array kAliases{
    Alias{"shift_jis", InputCode::Sjis},
    Alias{"shift-jis", InputCode::Sjis},
    Alias{"sjis", InputCode::Sjis},
    Alias{"x-sjis", InputCode::Sjis},
    Alias{"s-jis", InputCode::Sjis},
    Alias{"shiftjis", InputCode::Sjis},
    Alias{"windows-31j", InputCode::Sjis},
    Alias{"cp932", InputCode::Sjis},
    Alias{"ms932", InputCode::Sjis},
    Alias{"ms_kanji", InputCode::Sjis},
    Alias{"csshiftjis", InputCode::Sjis},
    Alias{"x-ms-cp932", InputCode::Sjis},
    Alias{"euc-jp", InputCode::Euc},
    Alias{"x-euc-jp", InputCode::Euc},
    Alias{"eucjp", InputCode::Euc},
    Alias{"euc_jp", InputCode::Euc},
    Alias{"eucjp-ms", InputCode::Euc},
    Alias{"euc-jp-ms", InputCode::Euc},
    Alias{"cseucpkdfmtjapanese", InputCode::Euc},
    Alias{"iso-2022-jp", InputCode::Jis},
    Alias{"csiso2022jp", InputCode::Jis},
    Alias{"iso2022jp", InputCode::Jis},
    Alias{"jis", InputCode::Jis},
    Alias{"utf-8", InputCode::Utf8},
    Alias{"utf8", InputCode::Utf8},
};

bool IsNameByte(char c) {
    return IsAsciiLetterOrDigit(c) || c == '-' || c == '_' || c == '.' || c == ':';
}

}  // namespace

std::optional<InputCode> DeclaredInputCode(std::string_view prefix) {
    // One walk over the tags, to the head's end.
    for (size_t at = prefix.find('<'); at != std::string_view::npos;
         at = prefix.find('<', at + 1)) {
        if (StartsNoCase(prefix, at, "</head") || StartsNoCase(prefix, at, "<body")) break;
        if (!StartsNoCase(prefix, at, "<meta")) continue;
        // A tag cut by the prefix's end is read as far as it goes, so a name cut short may match
        // no alias.
        const size_t close = prefix.find('>', at);
        const std::string_view tag = prefix.substr(
            at, close == std::string_view::npos ? std::string_view::npos : close - at);
        // <meta charset="..."> and content="text/html; charset=..." alike.
        size_t p = FindNoCase(tag, "charset");
        if (p == std::string_view::npos) continue;
        p += 7;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        // Only the tag's first `charset` is tried; without an equals sign after it, the walk goes
        // on to the next tag.
        if (p == tag.size() || tag[p] != '=') continue;
        ++p;
        // An opening quote is skipped here, while a closing one is no name byte and ends the name:
        // `charset = "EUC-JP"` gives euc-jp.
        while (p < tag.size() &&
               (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '"' || tag[p] == '\''))
            ++p;
        std::string name;
        while (p < tag.size() && IsNameByte(tag[p])) name += AsciiLower(tag[p++]);
        for (const Alias& alias : kAliases)
            if (alias.name == name) return alias.code;
        return std::nullopt;  // a declaration of a code this reader does not take
    }
    return std::nullopt;
}

}  // namespace velmara
