#include "JapaneseCodes.h"

#include <cstring>

namespace velmara {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kEucKatakana = 0x8E;

bool Matches(const unsigned char* p, const unsigned char* end, char a, char b) {
    return end - p >= 3 && p[0] == kEsc && p[1] == a && p[2] == b;
}

}  // namespace

SjisPair JisPairToSjis(unsigned char j1, unsigned char j2) {
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return {0, 0};
    unsigned char second;
    if (j1 & 1)
        second = static_cast<unsigned char>(j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
    else
        second = static_cast<unsigned char>(j2 + 0x7E);
    const unsigned char first =
        static_cast<unsigned char>((j1 - 1) / 2 + (j1 < 0x5F ? 0x71 : 0xB1));
    return {first, second};
}

size_t EucToSjis(char* line, size_t length) {
    auto* const start = reinterpret_cast<unsigned char*>(line);
    const unsigned char* in = start;
    const unsigned char* const end = start + length;
    unsigned char* out = start;
    while (in < end) {
        const unsigned char c = *in;
        if (c < 0x80) {  // ASCII runs are the common case: copy them whole
            const unsigned char* run = in + 1;
            while (run < end && *run < 0x80) ++run;
            if (out != in) std::memmove(out, in, static_cast<size_t>(run - in));
            out += run - in;
            in = run;
        } else if (c == 0x80) {
            *out++ = *in++;
        } else if (in + 1 == end) {
            break;  // a lead byte without its second byte ends the line
        } else if (c == kEucKatakana) {
            *out++ = in[1];
            in += 2;
        } else {
            const SjisPair pair = JisPairToSjis(static_cast<unsigned char>(c - 0x80),
                                                static_cast<unsigned char>(in[1] - 0x80));
            if (pair.first == 0) break;  // not an EUC pair: the line ends here
            *out++ = pair.first;
            *out++ = pair.second;
            in += 2;
        }
    }
    return static_cast<size_t>(out - start);
}

size_t JisToSjis(char* line, size_t length) {
    auto* const start = reinterpret_cast<unsigned char*>(line);
    const unsigned char* in = start;
    const unsigned char* const end = start + length;
    unsigned char* out = start;
    while (in < end) {
        if (!(Matches(in, end, '$', '@') || Matches(in, end, '$', 'B'))) {
            *out++ = *in++;
            continue;
        }
        in += 3;
        // A double-byte run: pairs until the sequence back to single bytes.
        for (;;) {
            if (end - in < 2) return static_cast<size_t>(out - start);
            const SjisPair pair = JisPairToSjis(in[0], in[1]);
            if (pair.first == 0) return static_cast<size_t>(out - start);
            *out++ = pair.first;
            *out++ = pair.second;
            in += 2;
            if (Matches(in, end, '(', 'J') || Matches(in, end, '(', 'B')) {
                in += 3;
                break;
            }
        }
    }
    return static_cast<size_t>(out - start);
}

}  // namespace velmara
