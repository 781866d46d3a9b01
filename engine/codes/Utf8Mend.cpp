#include "codes/Utf8Mend.h"

#include <cstdint>
#include <cstring>

#include "codes/Utf8Sequence.h"

namespace velmara {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
constexpr size_t kReplacementLength = 3;

// The end of the valid characters from `p` on: at the first broken sequence, at a character
// that `end` cuts, or at `end`. ASCII goes eight bytes at a time.
const unsigned char* ValidRun(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Utf8Sequence seq = ReadUtf8(p, end);
        if (seq.kind != Utf8Sequence::kCharacter) return p;
        p += seq.length;
    }
    return end;
}

}  // namespace

void Utf8Mend::Convert(std::string_view input, std::string& out) {
    auto p = reinterpret_cast<const unsigned char*>(input.data());
    const auto end = p + input.size();
    if (!m_carry.Empty()) {
        const Utf8Carry::Completed c = m_carry.Complete(input);
        if (c.seq.kind == Utf8Sequence::kIncomplete) return;  // this buffer is too short
        if (c.seq.kind == Utf8Sequence::kInvalid)
            out.append(kReplacement, kReplacementLength);
        else
            out.append(reinterpret_cast<const char*>(c.joined), c.seq.length);
        p += c.taken;
    }
    while (p < end) {
        const unsigned char* const valid = ValidRun(p, end);
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(valid - p));
        p = valid;
        if (p == end) break;
        const Utf8Sequence seq = ReadUtf8(p, end);
        if (seq.kind == Utf8Sequence::kIncomplete) {
            m_carry.Keep(p, end);
            break;
        }
        out.append(kReplacement, kReplacementLength);
        p += seq.length;
    }
}

void Utf8Mend::Finish(std::string& out) {
    if (m_carry.Drop()) out.append(kReplacement, kReplacementLength);
}

}  // namespace velmara
