// velmara-layout: the speed of the HTML switch's layout components over a text file.
//   velmara-layout sjis|utf8 FILE [COLUMNS]
// Each line of FILE is wrapped at COLUMNS (default 40) display columns with 禁則処理, then held
// as a row of an aligned table (its TABs cut the cells; a table of 1,000 rows at a time). Prints
// the MB (10^6 bytes) per second of each, over the best of five passes, and the lines written.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "layout/AlignedTable.h"
#include "layout/KinsokuWrap.h"

using namespace velmara;

namespace {

template <typename Pass>
double BestSeconds(Pass pass) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::string_view(argv[1]) != "sjis" && std::string_view(argv[1]) != "utf8")) {
        std::fputs("Usage: velmara-layout sjis|utf8 FILE [COLUMNS]\n", stderr);
        return 2;
    }
    const TextCode code =
        std::string_view(argv[1]) == "utf8" ? TextCode::kUtf8 : TextCode::kShiftJis;
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "velmara-layout: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream read;
    read << file.rdbuf();
    const std::string text = read.str();
    std::vector<std::string_view> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        begin = end + 1;
    }
    const int columns = argc > 3 ? std::atoi(argv[3]) : 40;

    std::string out;
    size_t written = 0;
    const KinsokuWrap wrap(columns, 0, code);
    const double wrapSeconds = BestSeconds([&] {
        out.clear();
        for (std::string_view line : lines) wrap.AppendWrapped(line, out);
        written = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
    });
    std::printf("wrap at %d: %.0f MB/s, %zu lines into %zu\n", columns,
                static_cast<double>(text.size()) / wrapSeconds / 1e6, lines.size(), written);

    AlignedTable table(code);
    const double tableSeconds = BestSeconds([&] {
        out.clear();
        size_t rows = 0;
        for (std::string_view line : lines) {
            table.AddTabRow(line, out);
            if (++rows % 1000 == 0) table.End(out);
        }
        table.End(out);
    });
    std::printf("aligned tables: %.0f MB/s\n",
                static_cast<double>(text.size()) / tableSeconds / 1e6);
    return 0;
}
