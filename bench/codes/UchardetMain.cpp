// velmara-uchardet [--repeat N] FILE...: libuchardet's finding for each file's first 64 KB, in the
// same format as velmara-detect, to time the library without a process per file.
#include <uchardet/uchardet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kPrefix = 64 * 1024;

std::string ReadPrefix(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string prefix(kPrefix, '\0');
    in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    // A file shorter than the buffer, or one that cannot be opened, leaves gcount() below the full
    // size (0 for the latter). Cutting here keeps the zero padding away from the detector.
    prefix.resize(static_cast<size_t>(in.gcount()));
    return prefix;
}

// One detector serves every call, so the reset must come first or the preceding file's bytes would
// count towards this result. The end of data is signalled before the name is asked for, since
// short input may be settled only then.
std::string Detect(uchardet_t detector, const std::string& prefix) {
    uchardet_reset(detector);
    uchardet_handle_data(detector, prefix.data(), prefix.size());
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    return name && *name ? name : "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 0;
    int first = 1;
    // The option counts only as the first argument; elsewhere it is taken for a file name. argc >
    // 2 makes sure that argv[2] exists.
    if (argc > 2 && std::string(argv[1]) == "--repeat") {
        repeat = std::atoi(argv[2]);
        first = 3;
    }
    uchardet_t detector = uchardet_new();
    std::vector<std::string> prefixes;
    size_t bytes = 0;
    for (int i = first; i < argc; ++i) {
        prefixes.push_back(ReadPrefix(argv[i]));
        bytes += prefixes.back().size();
        std::printf("%s\t%s\n", argv[i], Detect(detector, prefixes.back()).c_str());
    }
    if (repeat > 0) {
        // The summed name lengths reach the output below, which keeps the timed calls from being
        // optimized away.
        size_t sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeat; ++r)
            for (const std::string& prefix : prefixes) sink += Detect(detector, prefix).size();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr,
                     "uchardet: %zu files, %zu bytes looked at, %.9f seconds per pass (%zu)\n",
                     prefixes.size(), bytes, took.count() / repeat, sink & 1);
    }
    uchardet_delete(detector);
}
