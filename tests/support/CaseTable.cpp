/*
 * Turns a table file into test cases: the text is cut into lines, a line into four TAB-separated
 * fields, and only then are the escapes of each field resolved, so an escaped TAB or line feed
 * never acts as a separator. The helpers report bad input by throwing std::invalid_argument.
 * ReadCaseTable catches that line by line and records a test failure with the path and line
 * number, so the remaining lines still load.
 */
#include "CaseTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "SjisText.h"
#include "TempDir.h"

namespace velmara::test {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept, so an empty text
// gives one empty part. For the last part `end` is npos, and substr cuts the oversized count to
// what is left.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The "=" is searched from the slash on, so a section may contain one and the value keeps any
// later ones: A=B/Key=x=y gives A=B, Key and x=y. ReadCaseTable splits the options at spaces
// before this runs, so a space inside an option has to be written \x20.
ProfileValue ParseOption(std::string_view option) {
    const std::string item = UnescapeField(option, "\n");
    const size_t slash = item.find('/');
    const size_t equals = item.find('=', slash == std::string::npos ? 0 : slash);
    if (slash == std::string::npos || equals == std::string::npos) {
        throw std::invalid_argument("an option is Section/Key=Value: " + item);
    }
    return {item.substr(0, slash), item.substr(slash + 1, equals - slash - 1),
            item.substr(equals + 1)};
}

}  // namespace

std::string UnescapeField(std::string_view field, std::string_view lineEnd) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < field.size()) {
            out += field.substr(i++, 2);
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size()) throw std::invalid_argument("a field ends in a backslash");
        switch (field[i]) {
            case 'n':
                out += lineEnd;
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            case 'x': {
                // With `i` on the x, both digits must lie inside the field; for \x5C the byte is 5
                // * 16 + 12 = 92.
                const int high = i + 2 < field.size() ? HexValue(field[i + 1]) : -1;
                const int low = high >= 0 ? HexValue(field[i + 2]) : -1;
                if (low < 0) throw std::invalid_argument("\\x needs two hexadecimal digits");
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                throw std::invalid_argument(std::string("no escape \\") + field[i]);
        }
    }
    return out;
}

std::vector<TableCase> ReadCaseTable(const std::string& path) {
    std::vector<TableCase> cases;
    const std::string text = ReadFile(path);
    const std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        try {
            const std::vector<std::string_view> fields = Split(line, '\t');
            if (fields.size() != 4) throw std::invalid_argument("a case has four fields");
            TableCase c{i + 1,
                        {},
                        UnescapeField(fields[1], "\n"),
                        UnescapeField(fields[2], "\r\n"),
                        UnescapeField(fields[3], "\r\n")};
            if (fields[0] != "-") {
                for (const std::string_view option : Split(fields[0], ' ')) {
                    c.options.push_back(ParseOption(option));
                }
            }
            // Reached only when the options have parsed too, so a bad line leaves no partial case
            // behind.
            cases.push_back(std::move(c));
        } catch (const std::invalid_argument& e) {
            ADD_FAILURE() << path << ":" << i + 1 << ": " << e.what();
        }
    }
    return cases;
}

}  // namespace velmara::test
