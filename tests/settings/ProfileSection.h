#pragma once
// Reads the key names of one section straight from a profile file, so tests can see exactly
// which rows a table operation wrote.

#include <string>
#include <string_view>
#include <vector>

namespace velmara::test {

// The keys of `section` (matched exactly) in file order; none when the file is absent.
std::vector<std::string> SectionKeys(const std::string& path, std::string_view section);

}  // namespace velmara::test
