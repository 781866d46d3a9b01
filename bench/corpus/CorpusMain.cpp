// velmara-corpus: writes the benchmark corpus, the same bytes on every run and every machine.
//   velmara-corpus large FILE [MEGABYTES]        one file of that many MB (10^6 bytes), default 100
//   velmara-corpus tree DIR [FILES [DIRECTORIES]] a site of 2 to 8 KB pages, default 20000 in 200

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "JapaneseWords.h"
#include "PageWriter.h"
#include "Random.h"

namespace velmara {

namespace {

// Fixed seeds start the generator in the same state on each run; changing one changes the corpus
// made from it.
constexpr uint64_t kLargeSeed = 19980315;
constexpr uint64_t kTreeSeed = 19981231;
constexpr size_t kSmallestPage = 2048;
constexpr size_t kLargestPage = 8192;

const char* const kUsage =
    "Usage: velmara-corpus large FILE [MEGABYTES]\n"
    "       velmara-corpus tree DIR [FILES [DIRECTORIES]]\n";

// A type of its own lets main answer a bad command line with the usage text and exit code 2, and
// other failures with exit code 1. Its handler has to stand before the one for std::exception,
// which would also match it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

long ParseCount(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, so "12x" fails although from_chars reads 12 from
    // it. A number too large for long sets the error code, and both bounds are themselves allowed.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError("not a count from " + std::to_string(low) + " to " + std::to_string(high) +
                         ": " + text);
    return value;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered bytes may reach the disk only then.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteLarge(const std::string& path, long megabytes) {
    const JapaneseWords words = JapaneseWords::Load();
    Random random(kLargeSeed);
    PageWriter writer(words, random);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    const size_t total = static_cast<size_t>(megabytes) * 1000 * 1000;
    size_t written = 0;
    std::string page;
    while (written < total) {
        size_t bytes = static_cast<size_t>(random.Between(4000, 60000));
        // The last page is cut to what is still missing, but not below kSmallestPage. With 500
        // bytes to go a page of up to 2048 is requested, so the file may end somewhat above the
        // requested total.
        bytes = std::max(std::min(bytes, total - written), kSmallestPage);
        page.clear();
        writer.WritePage(bytes, page);
        // A short write leaves written below total, so the check after fclose reports it once the
        // file has been closed.
        if (std::fwrite(page.data(), 1, page.size(), file) != page.size()) break;
        written += page.size();
    }
    if (std::fclose(file) != 0 || written < total) throw std::runtime_error("cannot write " + path);
    std::printf("%s: %zu bytes\n", path.c_str(), written);
}

// DIRECTORIES directories: a first level of sections, each holding the same number of topics,
// with the files spread evenly over sections and topics alike.
std::vector<std::filesystem::path> TreeDirectories(const std::filesystem::path& root, long count) {
    // The sections count towards the requested number. For 200 directories there are 20 sections
    // and 180 topics, 9 in each section; below 20 there are sections and no topics.
    const long sections = count >= 20 ? 20 : count;
    std::vector<std::filesystem::path> directories;
    for (long s = 0; s < sections; ++s) {
        const std::filesystem::path section = root / ("sec" + std::to_string(10 + s));
        directories.push_back(section);
        // The comparison adds one topic to the first sections until the remainder is used up. For
        // 205 directories, 185 topics give 9 each and a tenth in the first 5 sections.
        const long topics = (count - sections) / sections + (s < (count - sections) % sections);
        for (long t = 0; t < topics; ++t) {
            char name[32];
            std::snprintf(name, sizeof name, "topic%02ld", t + 1);
            directories.push_back(section / name);
        }
    }
    return directories;
}

// Generator state carries over from page to page, so what a page contains depends on the pages
// written before it. Run keeps directoryCount between 1 and files, which rules out a division by
// zero and gives each directory at least an index.htm.
void WriteTree(const std::string& dir, long files, long directoryCount) {
    const JapaneseWords words = JapaneseWords::Load();
    Random random(kTreeSeed);
    PageWriter writer(words, random);
    const std::vector<std::filesystem::path> directories = TreeDirectories(dir, directoryCount);
    size_t total = 0, smallest = SIZE_MAX, largest = 0;
    std::string page;
    for (size_t d = 0; d < directories.size(); ++d) {
        std::filesystem::create_directories(directories[d]);
        const long inHere =
            files / directoryCount + (static_cast<long>(d) < files % directoryCount);
        for (long f = 0; f < inHere; ++f) {
            page.clear();
            // WritePage usually stops short of its target, so the lowest request lies 252 bytes
            // above kSmallestPage. The highest equals kLargestPage, because blocks are added only
            // while they fit.
            writer.WritePage(static_cast<size_t>(random.Between(2300, 8192)), page);
            const std::string name =
                f == 0 ? "index.htm" : "page" + std::to_string(100 + f) + ".htm";
            WriteFile(directories[d] / name, page);
            total += page.size();
            smallest = std::min(smallest, page.size());
            largest = std::max(largest, page.size());
        }
    }
    std::printf("%s: %ld files in %zu directories, %zu bytes, %zu to %zu bytes each\n", dir.c_str(),
                files, directories.size(), total, smallest, largest);
    // The check runs after the files are written, so a failure leaves the tree on disk.
    if (smallest < kSmallestPage || largest > kLargestPage)
        throw std::runtime_error("a page fell outside 2 to 8 KB");
}

int Run(const std::vector<std::string>& args) {
    if (args.size() >= 2 && args.size() <= 3 && args[0] == "large") {
        WriteLarge(args[1], args.size() > 2 ? ParseCount(args[2], 1, 100000) : 100);
    } else if (args.size() >= 2 && args.size() <= 4 && args[0] == "tree") {
        const long files = args.size() > 2 ? ParseCount(args[2], 1, 10000000) : 20000;
        // The number of files is parsed first because it is the upper limit for the number of
        // directories.
        const long directories = args.size() > 3 ? ParseCount(args[3], 1, files) : 200;
        WriteTree(args[1], files, directories);
    } else {
        throw UsageError("unknown command");
    }
    return 0;
}

}  // namespace

}  // namespace velmara

int main(int argc, char** argv) {
    try {
        return velmara::Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const velmara::UsageError& error) {
        std::fprintf(stderr, "velmara-corpus: %s\n%s", error.what(), velmara::kUsage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmara-corpus: %s\n", error.what());
        return 1;
    }
}
