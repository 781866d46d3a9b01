/*
 * Builds the text of the progress line from one snapshot of the counters. The snapshot is first
 * turned into a list of parts, which are then joined with ", " for as long as they fit the width.
 * Nothing is kept between calls, and printing is left to the caller.
 */
#include "ProgressLine.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace velmara {

namespace {

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Bytes in decimal units: 999 B, 1.5 kB, 12.3 MB, 4.56 GB.
std::string Bytes(unsigned long long bytes) {
    const double b = static_cast<double>(bytes);
    if (bytes < 1000) return std::to_string(bytes) + " B";
    if (b < 1e6) return Format("%.1f kB", b / 1e3);
    if (b < 1e9) return Format("%.1f MB", b / 1e6);
    return Format("%.2f GB", b / 1e9);
}

// A rate with one decimal below 10 a second, whole above.
std::string Rate(double perSecond) {
    return Format(perSecond < 10 ? "%.1f files/s" : "%.0f files/s", perSecond);
}

// Whole seconds, rounded up: "0:07", "12:34", "1:02:03".
std::string Duration(double seconds) {
    // Rounding up keeps a remainder above zero from showing as "0:00": 6.2 seconds become "0:07".
    const auto whole = static_cast<unsigned long long>(std::ceil(seconds));
    const unsigned long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", h, m, s);
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", m, s);
    return text;
}

// The order matters: ProgressText drops parts from the end, so the count outlasts the others on a
// narrow terminal.
std::vector<std::string> Parts(const RunProgress& p) {
    if (p.gathering)
        return {"gathering: " + std::to_string(p.gathered) +
                (p.gathered == 1 ? " file" : " files")};
    std::string count = std::to_string(p.done) + "/" + std::to_string(p.total) + " files";
    // The division rounds down, so 199 of 200 shows 99% and 100% waits for the last file.
    if (p.total > 0) count += " (" + std::to_string(p.done * 100 / p.total) + "%)";
    std::vector<std::string> parts = {count, Bytes(p.bytes)};
    // Both values must be above zero for a rate that can be divided by. With 50 of 200 files done
    // in 10 seconds the rate is 5, and the remaining 150 give "0:30 left".
    if (p.done > 0 && p.seconds > 0) {
        const double rate = static_cast<double>(p.done) / p.seconds;
        parts.push_back(Rate(rate));
        if (p.done < p.total)
            parts.push_back(Duration(static_cast<double>(p.total - p.done) / rate) + " left");
    }
    return parts;
}

}  // namespace

std::string ProgressText(const RunProgress& progress, size_t columns) {
    // Without the test, 0 columns would wrap around to a huge width; now the line comes out empty.
    const size_t width = columns > 0 ? columns - 1 : 0;
    std::string line;
    for (const std::string& part : Parts(progress)) {
        const size_t length = line.empty() ? part.size() : line.size() + 2 + part.size();
        if (length > width) {
            if (line.empty()) line = part.substr(0, width);
            // Stops at the first part that does not fit, so a shorter one behind it cannot slip
            // in.
            break;
        }
        line += (line.empty() ? "" : ", ") + part;
    }
    return line;
}

}  // namespace velmara
