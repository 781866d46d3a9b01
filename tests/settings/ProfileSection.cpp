/*
 * Keeps a flag that each line starting with "[" sets or clears, and collects what precedes the
 * first "=" in the rows under the wanted header.
 */
#include "ProfileSection.h"

#include <fstream>

namespace velmara::test {

std::vector<std::string> SectionKeys(const std::string& path, std::string_view section) {
    std::vector<std::string> keys;
    const std::string header = std::string("[").append(section).append("]");
    std::ifstream in(path, std::ios::binary);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // Binary reading leaves the CR of a CRLF ending, which would make the header comparison
        // fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = line == header;
        } else if (inSection && line.find('=') != std::string::npos) {
            keys.push_back(line.substr(0, line.find('=')));
        }
    }
    return keys;
}

}  // namespace velmara::test
