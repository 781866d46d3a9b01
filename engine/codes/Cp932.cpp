/*
 * Reads characters from a table of two-byte codes and inverts that table once for the other
 * direction. The inversion goes in stages, single bytes, then pairs, then one-way entries, and the
 * order decides which code a character keeps.
 */
#include "codes/Cp932.h"

#include <vector>

#include "codes/Cp932Table.h"

namespace velmara {

namespace {

// Closes the gap between the lead ranges: 0x9F gives row 30 and 0xE0 row 31.
size_t LeadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31; }

// Lower wins among the codes of one character.
int Rank(unsigned char lead) {
    if (lead == 0xED || lead == 0xEE) return 3;
    if (lead >= 0xFA) return 2;
    if (lead == 0x87) return 1;
    return 0;
}

std::vector<uint16_t> BuildCodes() {
    std::vector<uint16_t> codes(0x10000, 0);
    for (unsigned c = 1; c < 0x80; ++c) codes[c] = static_cast<uint16_t>(c);
    for (unsigned b = 0xA1; b <= 0xDF; ++b) codes[0xFF61 + b - 0xA1] = static_cast<uint16_t>(b);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const uint16_t cp =
                kCp932Pairs[LeadRow(static_cast<unsigned char>(lead)) * kCp932Trails + trail -
                            0x40];
            if (cp == 0) continue;
            // Leads rise, so a 0xED code is stored first and a 0xFA code of the same character
            // replaces it; at equal rank the lower code stays.
            uint16_t& slot = codes[cp];
            if (slot == 0 || Rank(static_cast<unsigned char>(lead)) <
                                 Rank(static_cast<unsigned char>(slot >> 8)))
                slot = static_cast<uint16_t>(lead << 8 | trail);
        }
    }
    for (const Cp932OneWay& extra : kCp932OneWay) codes[extra.codePoint] = extra.code;
    return codes;
}

}  // namespace

char32_t Cp932PairToUnicode(unsigned char lead, unsigned char trail) {
    return kCp932Pairs[LeadRow(lead) * kCp932Trails + trail - 0x40];
}

const uint16_t* Cp932CodesOfCharacters() {
    static const std::vector<uint16_t> codes = BuildCodes();
    return codes.data();
}

}  // namespace velmara
