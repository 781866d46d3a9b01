// velmara-detect [--repeat N] [--files-from LIST] FILE...: the input code of each file, found
// from its first 64 KB, one "FILE<TAB>CODE" line each; LIST names more files, one a line. With
// --repeat, the finding over all files in memory N times more, timed, as "detect: F files,
// B bytes looked at, S seconds per pass".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "codes/InputCode.h"

namespace {

std::string ReadPrefix(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string prefix(velmara::kInputCodePrefixBytes, '\0');
    in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    prefix.resize(static_cast<size_t>(in.gcount()));
    return prefix;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (arg == "--files-from" && i + 1 < argc) {
            std::ifstream list(argv[++i]);
            for (std::string line; std::getline(list, line);) files.push_back(line);
        } else {
            files.push_back(arg);
        }
    }
    std::vector<std::string> prefixes;
    size_t bytes = 0;
    for (const std::string& file : files) {
        prefixes.push_back(ReadPrefix(file.c_str()));
        bytes += prefixes.back().size();
        std::printf("%s\t%s\n", file.c_str(),
                    velmara::InputCodeName(velmara::DetectInputCode(prefixes.back())));
    }
    if (repeat > 0) {
        int sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeat; ++r)
            for (const std::string& prefix : prefixes)
                sink += static_cast<int>(velmara::DetectInputCode(prefix));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "detect: %zu files, %zu bytes looked at, %.9f seconds per pass (%d)\n",
                     prefixes.size(), bytes, took.count() / repeat, sink & 1);
    }
}
