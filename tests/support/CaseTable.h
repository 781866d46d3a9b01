#pragma once
// The tables of small cases in tests/data/html/cases: per case the profile values to write
// first, the input file, and the output with the HTML switch off (today's bytes) and on.
// The format is in tests/data/html/README.md.

#include <string>
#include <string_view>
#include <vector>

namespace velmara::test {

struct ProfileValue {
    std::string section;
    std::string key;
    std::string value;
};

struct TableCase {
    size_t line;  // in the table's file, for messages
    std::vector<ProfileValue> options;
    std::string input;  // the input file's bytes
    std::string off;    // the output file's bytes, CR LF line ends
    std::string on;
};

// The cases of the table at `path`; a line that does not parse fails the current test.
std::vector<TableCase> ReadCaseTable(const std::string& path);

// A field's bytes: \n (LF, or CR LF where `lineEnd` says so), \r, \t, \\ and \xHH; a Shift-JIS
// pair is copied whole, so its second byte 0x5C starts no escape. Throws std::invalid_argument
// on a broken escape.
std::string UnescapeField(std::string_view field, std::string_view lineEnd);

}  // namespace velmara::test
