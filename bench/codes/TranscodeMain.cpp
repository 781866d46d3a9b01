// velmara-transcode FILE [REPEAT]: UTF-8 to Shift-JIS over FILE (UTF-8 text), by Utf8ToSjis in
// 64 KB buffers and by iconv(3) "UTF-8" to "CP932" in the same buffers, best of REPEAT (default
// 5) each, in one process; then Shift-JIS to UTF-8 the same way. Checks that both give the same
// bytes when every character of FILE is in code page 932.
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "codes/SjisToUtf8.h"
#include "codes/Utf8ToSjis.h"

namespace {

constexpr size_t kBuffer = 64 * 1024;

template <typename F>
double BestOf(int repeat, F run) {
    double best = 1e9;
    for (int r = 0; r < repeat; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The whole of `text` through iconv in buffers of kBuffer, as a reader would call it.
std::string Iconv(const char* to, const char* from, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        std::exit(1);
    }
    std::string out(text.size() * 2 + 16, '\0');
    char* o = out.data();
    size_t room = out.size();
    for (size_t at = 0; at < text.size();) {
        size_t n = std::min(kBuffer, text.size() - at);
        char* in = const_cast<char*>(text.data() + at);
        const size_t before = n;
        if (iconv(cd, &in, &n, &o, &room) == static_cast<size_t>(-1) && n == before) {
            std::fprintf(stderr, "iconv stopped at byte %zu\n", at);
            std::exit(1);
        }
        at += before - n;
    }
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

template <typename Converter>
std::string Ours(Converter&& converter, const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t at = 0; at < text.size(); at += kBuffer)
        converter.Convert(std::string_view(text).substr(at, kBuffer), out);
    converter.Finish(out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmara-transcode FILE [REPEAT]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string utf8 = ss.str();
    const int repeat = argc > 2 ? std::atoi(argv[2]) : 5;
    const double mb = static_cast<double>(utf8.size()) / 1e6;

    std::string ours, theirs;
    const double tOurs = BestOf(repeat, [&] { ours = Ours(velmara::Utf8ToSjis(), utf8); });
    const double tIconv = BestOf(repeat, [&] { theirs = Iconv("CP932", "UTF-8", utf8); });
    std::printf(
        "UTF-8 to Shift-JIS: Utf8ToSjis %.3f s (%.0f MB/s), iconv %.3f s (%.0f MB/s), "
        "iconv / ours %.2f, same bytes: %s\n",
        tOurs, mb / tOurs, tIconv, mb / tIconv, tIconv / tOurs, ours == theirs ? "yes" : "NO");

    const std::string sjis = ours;
    const double smb = static_cast<double>(sjis.size()) / 1e6;
    std::string back, theirsBack;
    const double tBack = BestOf(repeat, [&] { back = Ours(velmara::SjisToUtf8(), sjis); });
    const double tIconvBack = BestOf(repeat, [&] { theirsBack = Iconv("UTF-8", "CP932", sjis); });
    std::printf(
        "Shift-JIS to UTF-8: SjisToUtf8 %.3f s (%.0f MB/s), iconv %.3f s (%.0f MB/s), "
        "iconv / ours %.2f, same bytes: %s\n",
        tBack, smb / tBack, tIconvBack, smb / tIconvBack, tIconvBack / tBack,
        back == theirsBack ? "yes" : "NO");
    return ours == theirs && back == theirsBack ? 0 : 1;
}
