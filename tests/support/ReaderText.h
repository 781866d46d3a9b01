#pragma once
// Whether a converted page reads as its expected text, by the rule of tests/data/html/README.md:
// the lines a reader sees in order, each byte for byte, except that spaces at either end of a
// line or of a cell (the text between TABs) are not compared and a run of spaces counts as one;
// where the expected text has a blank line the output must have one too, and elsewhere the
// output may have blank lines of its own (the tag table gives each tag its own line feeds).

#include <string>
#include <string_view>

namespace velmara::test {

// An empty string when `output` reads as `expected`; else what differs first, for a test
// message. Both are Shift-JIS text with CR LF line ends.
std::string DifferenceAsReaderSees(std::string_view output, std::string_view expected);

}  // namespace velmara::test
