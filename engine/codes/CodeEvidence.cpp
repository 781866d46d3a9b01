#include "codes/CodeEvidence.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "ByteBlock.h"
#include "codes/Cp932.h"
#include "codes/JapaneseCodes.h"
#include "codes/Utf8Sequence.h"

namespace velmara {

namespace {

using Byte = unsigned char;

// The score of a two-byte code of code page 932; a code that holds no character is an error.
int PairScore(uint16_t code, CodeReading& reading) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    if (Cp932PairToUnicode(static_cast<Byte>(lead), static_cast<Byte>(trail)) == 0) {
        ++reading.errors;
        return -kCodeErrorCost;
    }
    if (lead >= 0xF0 && lead <= 0xF9) return -12;  // user-defined characters
    if (lead >= 0xED) return -4;                   // the IBM extension and its NEC copy
    const unsigned row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + (trail >= 0x9F ? 2 : 1);
    if (row >= 16 && row <= 47) return 6;  // the common kanji of JIS level 1
    if (row >= 48) return -2;              // level 2
    switch (row) {
        case 1:
            return 8;  // punctuation, the full-width space, brackets
        case 3:
            return 4;  // full-width digits and letters
        case 4:
            return 12;  // hiragana
        case 5:
            return 8;  // katakana
        case 6:
        case 7:
        case 8:
            return -4;  // Greek, Cyrillic, box drawing
        default:
            return 0;  // row 2's symbols, the NEC specials of row 13
    }
}

bool TakesVoicing(Byte kana) {  // ｳ, ｶ to ﾄ, ﾊ to ﾎ
    return kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
}

// A half-width katakana byte after `previous` (the byte of the katakana before it, or 0).
int KanaScore(Byte kana, Byte previous) {
    if (kana <= 0xA5) return 0;                         // ｡｢｣､･
    if (kana <= 0xAF) return 1;                         // ｦ and the small letters
    if (kana == 0xB0) return previous >= 0xA6 ? 4 : 0;  // ｰ
    if (kana <= 0xDD) return 2;
    if (kana == 0xDE) return TakesVoicing(previous) ? 4 : -2;  // ﾞ
    return previous >= 0xCA && previous <= 0xCE ? 4 : -2;      // ﾟ
}

// Steps over ASCII, sixteen bytes at a time.
const Byte* SkipAscii(const Byte* p, const Byte* end) {
    while (end - p >= static_cast<std::ptrdiff_t>(ByteBlock::kSize)) {
        const uint32_t high = ByteBlock(reinterpret_cast<const char*>(p)).HighBits();
        if (high != 0) return p + std::countr_zero(high);
        p += ByteBlock::kSize;
    }
    while (p < end && *p < 0x80) ++p;
    return p;
}

// Each reading moves its own position: a character across a stop is read whole, one that the
// prefix's end cuts is left unread.
struct SjisReader {
    const Byte* at;
    Byte previousKana = 0;
    // EUC-JP's half-width katakana, 0x8E and the letter, read as Shift-JIS are kanji of one row
    // (示, 実, 社 ...), and a run of them is as much a trace of EUC-JP as of text.
    bool afterEucKana = false;
    void ReadTo(const Byte* stop, const Byte* end, CodeReading& r) {
        while ((at = SkipAscii(at, stop)) < stop) {
            const Byte b = *at;
            if (IsHalfWidthKatakana(b)) {
                afterEucKana = false;
                r.score += KanaScore(b, previousKana);
                previousKana = b;
                ++at;
                continue;
            }
            previousKana = 0;
            if (!IsSjisLeadByte(b) || (at + 1 < end && !IsSjisTrailByte(at[1]))) {
                afterEucKana = false;
                ++r.errors;
                r.score -= kCodeErrorCost;
                ++at;
                continue;
            }
            if (at + 1 == end) {
                at = end;
                return;
            }
            const bool eucKana = b == 0x8E && IsHalfWidthKatakana(at[1]);
            const int score = PairScore(static_cast<uint16_t>(b << 8 | at[1]), r);
            r.score += eucKana && afterEucKana ? -2 : score;
            afterEucKana = eucKana;
            at += 2;
        }
    }
};

struct EucReader {
    const Byte* at;
    Byte previousKana = 0;
    void Error(CodeReading& r) {
        ++r.errors;
        r.score -= kCodeErrorCost;
        ++at;
    }
    void ReadTo(const Byte* stop, const Byte* end, CodeReading& r) {
        while ((at = SkipAscii(at, stop)) < stop) {
            const Byte b = *at;
            const size_t length = b == 0x8F ? 3 : 2;
            if (static_cast<size_t>(end - at) < length) {
                at = end;
                return;
            }
            if (b == 0x8E) {
                if (!IsHalfWidthKatakana(at[1])) {
                    Error(r);
                    continue;
                }
                r.score += KanaScore(at[1], previousKana);
                previousKana = at[1];
                at += 2;
                continue;
            }
            previousKana = 0;
            const Byte* const pair = b == 0x8F ? at + 1 : at;
            if (pair[0] < 0xA1 || pair[0] > 0xFE || pair[1] < 0xA1 || pair[1] > 0xFE) {
                Error(r);
                continue;
            }
            if (b == 0x8F) {
                r.score -= 4;  // JIS X 0212, rare
            } else {
                const SjisPair sjis = JisPairToSjis(pair[0] - 0x80, pair[1] - 0x80);
                r.score += PairScore(static_cast<uint16_t>(sjis.first << 8 | sjis.second), r);
            }
            at += length;
        }
    }
};

struct Utf8Reader {
    const Byte* at;
    const uint16_t* codes = Cp932CodesOfCharacters();
    Byte previousKana = 0;
    void ReadTo(const Byte* stop, const Byte* end, CodeReading& r) {
        while ((at = SkipAscii(at, stop)) < stop) {
            const Utf8Sequence seq = ReadUtf8(at, end);
            if (seq.kind == Utf8Sequence::kIncomplete) {
                at = end;
                return;
            }
            at += seq.length;
            if (seq.kind == Utf8Sequence::kInvalid) {
                ++r.errors;
                r.score -= kCodeErrorCost;
                previousKana = 0;
                continue;
            }
            // Valid UTF-8 beyond two bytes is rare in other codes.
            r.score += seq.length >= 3 ? 4 : 2;
            const uint16_t code = seq.codePoint <= 0xFFFF ? codes[seq.codePoint] : 0;
            if (code >= 0x100) {
                r.score += PairScore(code, r);
            } else if (IsHalfWidthKatakana(static_cast<Byte>(code)) && code != 0) {
                r.score += KanaScore(static_cast<Byte>(code), previousKana);
                previousKana = static_cast<Byte>(code);
                continue;
            } else if (seq.codePoint >= 0xA0 && seq.codePoint <= 0x17F) {
                r.score += 4;  // Latin letters with accents
            } else if (seq.length == 2) {
                r.score -= 4;  // Greek, Cyrillic and the rest outside code page 932
            }
            previousKana = 0;
        }
    }
};

bool HasEscape(const Byte* p, const Byte* end) {
    for (; (p = static_cast<const Byte*>(std::memchr(p, 0x1B, static_cast<size_t>(end - p))));
         ++p) {
        if (end - p < 3) return false;
        if ((p[1] == '$' && (p[2] == '@' || p[2] == 'B' || p[2] == '(')) ||
            (p[1] == '(' && p[2] == 'I'))
            return true;
    }
    return false;
}

}  // namespace

CodeEvidence WeighCodes(std::string_view prefix, int decisiveGap) {
    constexpr size_t kStep = 256;
    CodeEvidence e;
    const auto* const begin = reinterpret_cast<const Byte*>(prefix.data());
    const auto* const end = begin + prefix.size();
    SjisReader sjis{begin};
    EucReader euc{begin};
    Utf8Reader utf8{begin};
    for (const Byte* from = begin; from < end;) {
        const Byte* const stop = from + std::min<size_t>(kStep, static_cast<size_t>(end - from));
        if (!e.escapes) e.escapes = HasEscape(from, std::min(stop + 2, end));
        if (SkipAscii(from, stop) == stop) {  // nothing to read: no reading is inside a character
            sjis.at = std::max(sjis.at, stop);
            euc.at = std::max(euc.at, stop);
            utf8.at = std::max(utf8.at, stop);
            from = stop;
            continue;
        }
        e.eightBit = true;
        sjis.ReadTo(stop, end, e.sjis);
        euc.ReadTo(stop, end, e.euc);
        utf8.ReadTo(stop, end, e.utf8);
        from = stop;
        if (e.eightBit) {
            int scores[] = {e.sjis.score, e.euc.score, e.utf8.score};
            std::sort(scores, scores + 3);
            if (scores[2] - scores[1] >= decisiveGap) break;
        }
    }
    return e;
}

}  // namespace velmara
