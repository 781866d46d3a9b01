#pragma once
// The vocabulary of the corpus, in Shift-JIS: words of the kinds a Japanese web page of the
// late 1990s mixes, chosen so that kanji and kana whose second byte is 0x5C (表, ソ, 能, 十, 申,
// 予, 構) are frequent, since they are what a byte-wise tag or backslash scan gets wrong.

#include <string>
#include <vector>

namespace velmara {

struct JapaneseWords {
    std::vector<std::string> nouns;        // kanji and katakana nouns
    std::vector<std::string> particles;    // は, が, を, ...
    std::vector<std::string> endings;      // sentence endings with their 。
    std::vector<std::string> openers;      // また、 しかし、 ...
    std::vector<std::string> halfWidth;    // half-width katakana words (one byte each)
    std::vector<std::string> ascii;        // ASCII words and product names
    std::vector<std::string> accented;     // Latin words written with character references
    std::vector<std::string> builtinRefs;  // references every decoder knows
    std::vector<std::string> places;       // addresses for <ADDRESS> blocks
    std::string comma;                     // 、
    std::string period;                    // 。
    std::string openQuote, closeQuote;     // 「 」
    std::string dash;                      // ― (0x81 0x5C)
    std::string yen;                       // 円

    // Converts the lists once; throws std::runtime_error if a word has no Shift-JIS form.
    static JapaneseWords Load();
};

}  // namespace velmara
